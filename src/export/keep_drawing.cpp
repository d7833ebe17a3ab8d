/*
 * Exports a modified drawing and saves it under a free name, returning a line on the outcome, or
 * nothing when there is nothing to keep.
 */
#include "export/keep_drawing.h"

#include "editor/canvas.h"
#include "editor/printable_text.h"
#include "editor/state.h"
#include "export/export_bytes.h"
#include "export/save_file.h"

namespace {

// The blank export holds no cell record, so a changed prefix alone counts as drawn.
bool nothingDrawn(const std::string& bytes) {
    return bytes == exportBytes(ShadowCanvas{}, EditorState{}.ansiResetPrefix);
}

} // namespace

std::string keepUnsavedDrawing() {
    if (editorState.modified == 0) return {};
    const std::string bytes = exportBytes();
    if (nothingDrawn(bytes)) return {};
    const std::string name = editorState.saveName + KEPT_SUFFIX;
    std::string keptAs;
    if (const IoResult result = saveFileUnderFreeName(name, bytes, keptAs); !result)
        return "tesseran: could not keep the unsaved drawing in " + oneLineText(name) + ": " +
               result.message();
    // Names keptAs, since the free name may differ from name.
    return "tesseran: unsaved drawing kept in " + oneLineText(keptAs);
}
