#include "export/export_screen.h"

#include <algorithm>

#include "console/console.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/state.h"
#include "export/export_bytes.h"
#include "export/save_file.h"

namespace {

// Stand-ins in a notice pattern for the save name and its backup's name.
constexpr char NAME = '\x01';
constexpr char BACKUP = '\x02';

// A long system message could push the name out of a failure notice; the name keeps
// at least this much and the message's end is cut instead.
constexpr size_t MIN_NAME_ROOM = 24;

// Fills the pattern's stand-ins with the names, each shortened to the room the rest
// of the text leaves (but at least minRoom), and cuts the whole to the notice's width.
std::string fillNames(const std::string& pattern, const std::string& name, size_t minRoom) {
    const auto names = size_t(std::count(pattern.begin(), pattern.end(), NAME));
    const auto backups = size_t(std::count(pattern.begin(), pattern.end(), BACKUP));
    const size_t fixed = pattern.size() - names - backups;
    const size_t free = NOTICE_WIDTH > fixed ? NOTICE_WIDTH - fixed : 0;
    const size_t room = std::max(minRoom, free / std::max<size_t>(names + backups, 1));
    std::string text;
    for (char ch : pattern) {
        if (ch == NAME)
            text += noticeName(name, room);
        else if (ch == BACKUP)
            text += noticeName(backupPath(name), room);
        else
            text += ch;
    }
    return text.substr(0, NOTICE_WIDTH);
}

} // namespace

std::string exportFailureNotice(const std::string& name, const std::string& systemMessage,
                                bool backupFailed) {
    const std::string step = backupFailed ? std::string{"backing up to "} + BACKUP + ": " : "";
    return fillNames(std::string{"Could not save "} + NAME + ": " + step +
                         printableText(systemMessage),
                     name, MIN_NAME_ROOM);
}

std::string exportSavedNotice(const std::string& name, size_t bytes, bool oldKept) {
    const std::string kept = oldKept ? std::string{"; the old one is "} + BACKUP : "";
    return fillNames(std::string{"Saved "} + NAME + " (" + withThousands(bytes) + " bytes)" + kept,
                     name, 0);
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
    editorState.modified = 0;
}
