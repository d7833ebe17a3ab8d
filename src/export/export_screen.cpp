#include "export/export_screen.h"

#include "console/console.h"
#include "editor/history.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/printable_text.h"
#include "editor/state.h"
#include "export/export_bytes.h"
#include "export/save_file.h"
#include "export/save_questions.h"

namespace {

// The names shrink to make room for the reason, but not below this: a reason too
// long for the rest (no system message is) is cut at its end instead.
constexpr size_t MIN_NAME_ROOM = 12;

} // namespace

std::string exportFailureNotice(const std::string& name, const std::string& systemMessage,
                                bool backupFailed) {
    // The reason is what the user acts on: it stays whole, and the names take what
    // room is left.
    const std::string step =
        backupFailed ? std::string{"backing up to "} + NOTICE_OTHER_NAME + ": " : "";
    return fitNotice(std::string{"Could not save "} + NOTICE_NAME + ": " + step +
                         printableText(systemMessage),
                     name, backupPath(resolvedTarget(name)), MIN_NAME_ROOM);
}

std::string exportSavedNotice(const std::string& name, size_t bytes, bool oldKept,
                              const std::string& backupName) {
    const std::string kept = oldKept ? std::string{"; the old one is "} + NOTICE_OTHER_NAME : "";
    return fitNotice(std::string{"Saved "} + NOTICE_NAME + " (" + withThousands(bytes) + " bytes)" +
                         kept,
                     name, backupName.empty() ? backupPath(name) : backupName);
}

void exportScreen() {
    const std::string& name = editorState.saveName;
    bool keepOther = false;
    if (!confirmSave(name, keepOther)) return;
    const std::string bytes = exportBytes();
    SaveOutcome outcome;
    if (editorState.savedOnce && !keepOther)
        outcome.result = saveFileWhole(name, bytes);
    else
        outcome = saveFileKeepingOld(name, bytes);
    if (!outcome.result) {
        showNotice(exportFailureNotice(name, outcome.result.message(), outcome.backupFailed));
        return;
    }
    editorState.savedOnce = true;
    guardSavedFile(name);
    showNotice(exportSavedNotice(name, bytes.size(), outcome.oldKept, outcome.backupName),
               NoticeKind::info);
    showEditingPosition();
    markSaved();
}
