#include "files/export_screen.h"

#include "console/console.h"
#include "console/printable_text.h"
#include "editor/context.h"
#include "editor/main_loop.h"
#include "editor/notice.h"
#include "files/save_as.h"
#include "files/save_questions.h"
#include "format/save_file.h"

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
                              const std::string& backupName, FileFormat format,
                              int blankedControls) {
    const std::string words = formatWords(format);
    const std::string as = words.empty() ? "" : " as " + words;
    const std::string kept = oldKept ? std::string{"; the old one is "} + NOTICE_OTHER_NAME : "";
    const std::string blanked =
        blankedControls > 0
            ? "; " + withThousands(static_cast<unsigned long long>(blankedControls)) +
                  (blankedControls == 1 ? " control code" : " control codes") + " as blanks"
            : "";
    return fitNotice(std::string{"Saved "} + NOTICE_NAME + as + " (" + withThousands(bytes) +
                         " bytes)" + kept + blanked,
                     name, backupName.empty() ? backupPath(name) : backupName);
}

bool saveDrawing(Context& ctx, const std::string& name, FileFormat format, bool anotherFile) {
    Document& doc = ctx.document;
    bool keepOther = false;
    if (!confirmSave(ctx, name, keepOther, anotherFile)) return false;
    const DrawingBytes out = drawingBytes(doc, format);
    SaveOutcome outcome;
    if (doc.savedOnce && !keepOther && !anotherFile)
        outcome.result = saveFileWhole(name, out.bytes);
    else
        outcome = saveFileKeepingOld(name, out.bytes);
    if (!outcome.result) {
        showNotice(ctx, exportFailureNotice(name, outcome.result.message(), outcome.backupFailed));
        return false;
    }
    doc.savedOnce = true;
    doc.saveName = name;
    doc.fileFormat = format;
    guardSavedFile(doc, name);
    showNotice(ctx,
               exportSavedNotice(name, out.bytes.size(), outcome.oldKept, outcome.backupName,
                                 format, out.blankedControls),
               NoticeKind::info);
    showEditingPosition(ctx);
    doc.history.markSaved();
    return true;
}

void exportScreen(Context& ctx) {
    const Document& doc = ctx.document;
    // A screen file holds 23 rows: a taller drawing is not cut to fit, nor written
    // in another format behind the same name; it goes under a name of its own.
    if (!drawingFits(doc, doc.fileFormat)) {
        if (visiblePage() != canvasPage)
            showNotice(ctx,
                       "Not saved: a screen file holds 23 rows. F2 here asks for another name");
        else
            saveAs(ctx);
        return;
    }
    saveDrawing(ctx, doc.saveName, doc.fileFormat, false);
}
