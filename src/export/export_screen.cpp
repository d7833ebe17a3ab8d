#include "export/export_screen.h"

#include "console/console.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "editor/state.h"
#include "export/export_bytes.h"
#include "export/save_file.h"

namespace {

constexpr size_t NOTICE_WIDTH = 79;

} // namespace

std::string exportFailureNotice(const std::string& systemMessage) {
    std::string text = std::string{"Could not save "} + EXPORT_FILE_NAME + ": " + systemMessage;
    // A translated system message may hold UTF-8, which the page would show as
    // code page 437 glyphs; a control code would act instead of showing.
    for (char& ch : text) {
        if (uint8_t(ch) < 32 || uint8_t(ch) > 126) ch = '?';
    }
    if (text.size() > NOTICE_WIDTH) text.resize(NOTICE_WIDTH);
    return text;
}

void exportScreen() {
    const auto failure = saveFileWhole(EXPORT_FILE_NAME, exportBytes());
    if (failure) {
        showNotice(exportFailureNotice(*failure));
        return;
    }
    // A notice of an earlier failure would now tell a wrong story.
    clearNotice();
    showEditingPosition();
    editorState.modified = 0;
}
