#include "files/save_questions.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/console.h"
#include "editor/context.h"
#include "editor/notice.h"
#include "files/document_record.h"
#include "format/ansi_codes.h"
#include "format/text_encoding.h"

namespace {

constexpr int QUESTION_ROW = 24;
constexpr unsigned ALL_KEY_EVENTS = ~0u;

const std::string NAME(1, NOTICE_NAME);

bool readOnly(const std::string& name) {
    struct stat st {};
    if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Root may write anything: a file nobody may write is read-only all the same.
    return (st.st_mode & 0222) == 0 || faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0;
}

std::string listed(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return out;
}

// What the opened notice counted, as what a save would lose: in full words, or in
// nouns alone when the full words leave the question no room.
std::vector<std::string> lostParts(const LeftOut& l, const OpenedLosses& losses, bool full,
                                   bool keepsRecord) {
    std::vector<std::string> parts;
    if (losses.standIns > 0)
        parts.push_back(full ? withThousands(static_cast<unsigned long long>(losses.standIns)) +
                                   (losses.standIns == 1 ? " character" : " characters") +
                                   " shown as " + UTF8_STAND_IN
                             : "characters");
    if (l.rowsBelow > 0) parts.emplace_back(full ? "rows below row 5,000" : "rows");
    if (l.unknownSequences > 0)
        parts.emplace_back(full ? "sequences the editor skips" : "sequences");
    if (losses.iceCells > 0) parts.emplace_back(full ? "iCE backgrounds" : "iCE");
    if (l.brightBackgrounds > 0) parts.emplace_back("bright backgrounds");
    if (l.approximatedColours > 0)
        parts.emplace_back(full ? "colours the editor approximates" : "colours");
    if (l.afterEnd.sauce && !keepsRecord) parts.emplace_back(full ? "a SAUCE record" : "SAUCE");
    if (l.afterEnd.otherBytes > 0)
        parts.emplace_back(full ? "bytes after the end mark" : "bytes after the end");
    return parts;
}

bool fitsWithName(const std::string& question, const std::string& name) {
    return question.size() - 1 + noticeName(name, NOTICE_WIDTH).size() <= NOTICE_WIDTH;
}

// One question that names all of it within row 24, the name shortened last.
SaveQuestion leftOutQuestion(const std::string& name, const LeftOut& leftOut,
                             const OpenedLosses& losses, bool keepsRecord) {
    const std::string reason =
        NAME + " had " + listed(lostParts(leftOut, losses, true, keepsRecord));
    const std::string question = reason + "; they would be lost. Save over it? y/n";
    if (fitsWithName(question, name)) return {reason, question};
    // The nouns alone; when even they leave no room, the first of them and "more".
    const std::vector<std::string> nouns = lostParts(leftOut, losses, false, keepsRecord);
    std::string short_;
    for (size_t kept = nouns.size(); kept >= 1; --kept) {
        std::string list;
        for (size_t i = 0; i < kept; ++i) list += (i == 0 ? "" : ", ") + nouns[i];
        if (kept < nouns.size()) list += ", more";
        short_ = NAME + ": " + list + " would be lost. Save? y/n";
        if (fitsWithName(short_, name)) break;
    }
    return {reason, short_};
}

// Nothing is lost, but the art's rows are laid out anew: a 160-column picture
// wrapped at 80 is another picture. Row 24 has room for the whole question only
// with a short name; "Save?" makes room for more of it.
SaveQuestion widthQuestion(const std::string& name, int width) {
    const std::string reason = NAME + " is " + std::to_string(width) + " columns wide";
    const std::string change = reason + "; saving it 80 wide changes its layout. ";
    const std::string question = change + "Save over it? y/n";
    return {reason, fitsWithName(question, name) ? question : change + "Save? y/n"};
}

// Row 24 holds the question with the cursor after it until an answer comes.
bool askOnRow24(Context& ctx, const std::string& question) {
    showNotice(ctx, question, NoticeKind::warning);
    const unsigned deferred = deferKeyEvents(ALL_KEY_EVENTS);
    bool yes = false;
    {
        DrawElsewhere keep;
        setPages(canvasPage, visiblePage());
        moveCursor(QUESTION_ROW, static_cast<int>(std::min<size_t>(question.size() + 2, 79)));
        for (;;) {
            const Key key = waitKey();
            if (key.isMouse()) continue;
            if (key.code == 'y' || key.code == 'Y') {
                yes = true;
                break;
            }
            if (key.code == 'n' || key.code == 'N' || key.code == ESC) break;
        }
    }
    dropPendingKeyEvents();
    deferKeyEvents(deferred);
    return yes;
}

} // namespace

void guardOpenedFile(Document& doc, const FileIdentity& onDisk, const LeftOut& leftOut,
                     const OpenedLosses& losses) {
    SaveGuard& guard = doc.saveGuard;
    guard = SaveGuard{};
    guard.known = true;
    guard.onDisk = onDisk;
    guard.leftOut = leftOut;
    guard.losses = losses;
}

void guardSavedFile(Document& doc, const std::string& name) {
    SaveGuard& guard = doc.saveGuard;
    guard.known = true;
    guard.onDisk = identityOf(name);
    guard.savedOnce = true;
    guard.leftOut = LeftOut{};
    guard.losses = OpenedLosses{};
}

std::vector<SaveQuestion> questionsBeforeSaving(const Document& doc, const std::string& name,
                                                bool anotherFile) {
    const SaveGuard& guard = doc.saveGuard;
    std::vector<SaveQuestion> questions;
    // A file gone since holds nothing a save could lose.
    const FileIdentity now = identityOf(name);
    if (anotherFile && now.exists) {
        const std::string reason = NAME + " exists";
        questions.push_back({reason, reason + "; save over it? y/n", true});
    } else if (!anotherFile && guard.known && now.exists && now != guard.onDisk) {
        const std::string reason =
            NAME + " changed on disk since it was " + (guard.savedOnce ? "saved" : "opened");
        questions.push_back({reason, reason + "; save over it? y/n", true});
    }
    if (!guard.readOnlyAccepted && readOnly(name)) {
        const std::string reason = NAME + " is read-only";
        questions.push_back({reason, reason + "; save over it? y/n"});
    }
    // Scene ANSI keeps a SAUCE record; the screen file has no room for one.
    const bool keepsRecord = doc.fileFormat == FileFormat::Scene;
    const LeftOut& l = guard.leftOut;
    const OpenedLosses& losses = guard.losses;
    // Another name replaces nothing of the opened file: nothing of it is lost.
    if (anotherFile) return questions;
    if (losses.width != 0) questions.push_back(widthQuestion(name, losses.width));
    if (l.any() || losses.standIns > 0 || losses.iceCells > 0 || (l.afterEnd.sauce && !keepsRecord))
        questions.push_back(leftOutQuestion(name, l, losses, keepsRecord));
    return questions;
}

bool confirmSave(Context& ctx, const std::string& name, bool& keepOther, bool anotherFile) {
    const std::vector<SaveQuestion> questions =
        questionsBeforeSaving(ctx.document, name, anotherFile);
    keepOther = false;
    if (questions.empty()) return true;
    if (visiblePage() != canvasPage) {
        showNotice(ctx, fitNotice("Not saved: " + questions.front().reason + ". F2 here asks first",
                                  name));
        return false;
    }
    for (const SaveQuestion& q : questions) {
        if (!askOnRow24(ctx, fitNotice(q.question, name))) {
            showNotice(ctx, fitNotice("Not saved: " + NAME + " is as it was", name),
                       NoticeKind::info);
            return false;
        }
    }
    ctx.document.saveGuard.readOnlyAccepted = true;
    keepOther = questions.front().changedOnDisk;
    return true;
}
