#include "export/export_screen.h"

#include "console/console.h"
#include "editor/history.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/printable_text.h"
#include "editor/state.h"
#include "export/export_bytes.h"
#include "export/save_file.h"

namespace {

// A long system message could push the name out of a failure notice; the name keeps
// at least this much and the message's end is cut instead.
constexpr size_t MIN_NAME_ROOM = 24;

} // namespace

std::string exportFailureNotice(const std::string& name, const std::string& systemMessage,
                                bool backupFailed) {
    const std::string step =
        backupFailed ? std::string{"backing up to "} + NOTICE_OTHER_NAME + ": " : "";
    return fitNotice(std::string{"Could not save "} + NOTICE_NAME + ": " + step +
                         printableText(systemMessage),
                     name, backupPath(name), MIN_NAME_ROOM);
}

std::string exportSavedNotice(const std::string& name, size_t bytes, bool oldKept) {
    const std::string kept = oldKept ? std::string{"; the old one is "} + NOTICE_OTHER_NAME : "";
    return fitNotice(std::string{"Saved "} + NOTICE_NAME + " (" + withThousands(bytes) + " bytes)" +
                         kept,
                     name, backupPath(name));
}

void exportScreen() {
    const std::string& name = editorState.saveName;
    const std::string bytes = exportBytes();
    const SaveOutcome outcome = editorState.savedOnce ? SaveOutcome{saveFileWhole(name, bytes)}
                                                      : saveFileKeepingOld(name, bytes);
    if (!outcome.result) {
        showNotice(exportFailureNotice(name, outcome.result.message(), outcome.backupFailed));
        return;
    }
    editorState.savedOnce = true;
    showNotice(exportSavedNotice(name, bytes.size(), outcome.oldKept), NoticeKind::info);
    showEditingPosition();
    markSaved();
}
