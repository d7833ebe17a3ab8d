#include "files/keep_drawing.h"

#include <sys/stat.h>

#include "console/printable_text.h"
#include "editor/document.h"
#include "files/document_record.h"
#include "format/export_bytes.h"
#include "format/save_file.h"

namespace {

bool nothingDrawn(const Document& doc, const ShadowCanvas& cells) {
    return exportBytes(cells, doc.ansiResetPrefix) ==
           exportBytes(ShadowCanvas{}, std::string(START_RESET_PREFIX));
}

// ", the floating block stamped at row 3, column 12": the copy is not the drawing
// alone.
std::string floatWords(const std::optional<PlacedBlock>& floating) {
    if (!floating) return "";
    return ", the floating block stamped at row " + std::to_string(floating->at.row) + ", column " +
           std::to_string(floating->at.col);
}

// The copy is in the format F2 would write; a drawing too tall for its screen file
// is kept whole, as scene ANSI.
FileFormat keptFormat(const Document& doc) {
    return drawingFits(doc, doc.fileFormat) ? doc.fileFormat : FileFormat::Scene;
}

// The copy is no more open than the file it stands in for: a drawing others may not
// read stays so in $HOME or the temporary directory too.
mode_t keptMode(const std::string& target) {
    struct stat st {};
    return stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_mode & 07777 : 07777;
}

} // namespace

std::vector<std::string> keptDrawingDirectories(const std::string& saveName) {
    return {directoryOf(resolvedTarget(saveName)), homeDirectory(), temporaryDirectory()};
}

std::string keepUnsavedDrawing(const Document& doc, const std::optional<PlacedBlock>& floating) {
    const Canvas& canvas = doc.canvas;
    std::optional<ShadowCanvas> stamped;
    if (floating) stamped = stampedCopy(canvas.shadow(), *floating);
    const ShadowCanvas& shown = stamped ? *stamped : canvas.shadow();
    if (doc.modified == 0 && shown == canvas.shadow()) return {};
    if (nothingDrawn(doc, shown) && canvas.rows() == CANVAS_ROWS && doc.recordFields.empty())
        return {};
    const std::string bytes = drawingBytes(doc, keptFormat(doc), shown).bytes;
    const std::string target = resolvedTarget(doc.saveName);
    const std::string base = baseOf(target);
    // Beside the file first, with its name as given when that has no directory.
    const std::string besideDir = target.find('/') == std::string::npos ? "" : directoryOf(target);
    std::string keptAs;
    const mode_t mode = keptMode(target);
    const IoResult beside =
        saveFileUnderFreeName(besideDir, base, KEPT_SUFFIX, bytes, keptAs, mode);
    if (beside)
        return "tesseran: unsaved drawing kept in " + oneLineText(keptAs) + floatWords(floating);
    const std::string wanted =
        (besideDir.empty() ? "" : besideDir + "/") + fitName(base, KEPT_SUFFIX);
    if (directoryRefusedFile(beside.error())) {
        for (const std::string& dir : {homeDirectory(), temporaryDirectory()}) {
            if (!dir.empty() && saveFileUnderFreeName(dir, base, KEPT_SUFFIX, bytes, keptAs, mode))
                return "tesseran: unsaved drawing kept in " + oneLineText(keptAs) +
                       floatWords(floating) + " (not in " + oneLineText(wanted) + ": " +
                       beside.message() + ")";
        }
    }
    return "tesseran: could not keep the unsaved drawing in " + oneLineText(wanted) + ": " +
           beside.message();
}
