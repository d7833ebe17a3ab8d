#include "files/open_drawing.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "console/printable_text.h"
#include "editor/document.h"
#include "editor/notice.h"
#include "files/document_record.h"
#include "files/keep_drawing.h"
#include "files/save_questions.h"
#include "format/save_file.h"

namespace {

// "1 row", "2 rows", "1,200 columns".
std::string counted(uint64_t n, const char* one, const char* many) {
    return withThousands(static_cast<unsigned long long>(n)) + " " + (n == 1 ? one : many);
}

std::string counted(int n, const char* one, const char* many) {
    return counted(static_cast<uint64_t>(n), one, many);
}

// A cell the file never wrote shows the screen's background.
CanvasCell canvasCell(const CanvasCell& cell, uint8_t screenBg) {
    if (!cell.written()) return CanvasCell{0, {7, screenBg, false}};
    assert(cell.style.fg() <= 15 && cell.style.bg() <= 7);
    return cell;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
    return out;
}

// The reader measures how far printing went past the tallest drawing, not how much
// of it: "2 rows below row 5,000" is what lay in rows 5,001 and 5,002. Sequences it had no use
// for were skipped whole; a bright background was shown in its normal form, and
// how many cells had one tells the user nothing more. Colours of 256 or 24 bits
// took the nearest of ours; the cells that differ are counted. Bytes after the end
// mark other than a SAUCE record are not read.
std::string leftOutText(const LeftOut& l) {
    std::vector<std::string> parts;
    if (l.rowsBelow > 0)
        parts.push_back(counted(l.rowsBelow, "row", "rows") + " below row " +
                        withThousands(MAX_CANVAS_ROWS) + " left out");
    if (l.unknownSequences > 0)
        parts.push_back(counted(l.unknownSequences, "sequence", "sequences") + " skipped");
    if (l.brightBackgrounds > 0) parts.push_back("bright backgrounds dimmed");
    if (l.approximatedColours > 0)
        parts.push_back(counted(l.approximatedColours, "cell", "cells") + " in the nearest colour");
    if (l.afterEnd.otherBytes > 0)
        parts.push_back(counted(l.afterEnd.otherBytes, "byte", "bytes") +
                        " after the end mark unread");
    return joined(parts, "; ");
}

// When the full words leave the name no room: the counts alone.
std::string shortLeftOutText(const LeftOut& l) {
    std::vector<std::string> gone, parts;
    if (l.rowsBelow > 0) gone.push_back(counted(l.rowsBelow, "row", "rows"));
    if (l.unknownSequences > 0)
        gone.push_back(counted(l.unknownSequences, "sequence", "sequences"));
    if (l.afterEnd.otherBytes > 0) gone.push_back(counted(l.afterEnd.otherBytes, "byte", "bytes"));
    if (!gone.empty()) parts.push_back(joined(gone, ", ") + " left out");
    if (l.brightBackgrounds > 0) parts.push_back("backgrounds dimmed");
    if (l.approximatedColours > 0)
        parts.push_back(counted(l.approximatedColours, "colour", "colours") + " near");
    return joined(parts, "; ");
}

// A name the emergency copy of base may have had: base.save or base.save.N, either
// shortened as the copy shortens it.
bool isKeptName(const std::string& entry, const std::string& base) {
    if (entry == fitName(base, KEPT_SUFFIX)) return true;
    const size_t dot = entry.find_last_of('.');
    if (dot == std::string::npos || dot + 1 == entry.size()) return false;
    const std::string n = entry.substr(dot + 1);
    if (n[0] == '0' || !std::all_of(n.begin(), n.end(), [](char ch) { return std::isdigit(ch); }))
        return false;
    return entry == fitName(base, std::string{KEPT_SUFFIX} + "." + n);
}

bool newer(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// "12:04" today, "2026-12-20 12:04" on another day.
std::string whenText(time_t t) {
    const time_t now = time(nullptr);
    tm at{}, today{};
    localtime_r(&t, &at);
    localtime_r(&now, &today);
    const bool sameDay = at.tm_year == today.tm_year && at.tm_yday == today.tm_yday;
    char text[32];
    strftime(text, sizeof text, sameDay ? "%H:%M" : "%Y-%m-%d %H:%M", &at);
    return text;
}

// "\"Moonlight\" by mira / blocktronics": code page 437 has no curly quotes, so
// the straight ones; the parts the record leaves blank are left out.
std::string recordText(const std::string& title, const std::string& who) {
    if (title.empty()) return who.empty() ? "" : "by " + who;
    return "\"" + title + "\"" + (who.empty() ? "" : " by " + who);
}

// Text in at most room columns, its end cut and marked "..." (code page 437 has no
// ellipsis); nothing where the mark alone would not fit.
std::string shortened(const std::string& text, size_t room) {
    constexpr std::string_view CUT_MARK = "...";
    if (text.size() <= room) return text;
    return room > CUT_MARK.size() ? text.substr(0, room - CUT_MARK.size()) + std::string{CUT_MARK}
                                  : "";
}

// The record's text in at most room columns: the title gives way first (down to a
// few words), then the names, then the rest of the title; a record with no room
// left is not named (Alt+I shows it whole).
std::string recordText(const Sauce& sauce, size_t room) {
    std::string title = printableCp437(sauce.title);
    std::string who = printableCp437(sauce.author);
    const std::string group = printableCp437(sauce.group);
    if (!group.empty()) who += (who.empty() ? "" : " / ") + group;
    std::string text = recordText(title, who);
    constexpr size_t TITLE_KEPT = 12, NAMES_KEPT = 8;
    const std::pair<std::string*, size_t> steps[] = {
        {&title, TITLE_KEPT}, {&who, NAMES_KEPT}, {&title, 0}, {&who, 0}};
    for (const auto& [part, least] : steps) {
        if (text.size() <= room) break;
        const size_t over = text.size() - room;
        const size_t keep = std::max(least, part->size() > over ? part->size() - over : 0);
        if (keep < part->size()) *part = shortened(*part, keep);
        text = recordText(title, who);
    }
    return text.size() <= room ? text : "";
}

// "160 columns wide, shown 80 wide": the record gives the art a width the editor
// does not read it at (it wraps at 80), or "".
std::string widthText(const Sauce* sauce) {
    const int width = sauce ? sauce->characterWidth() : 0;
    if (width == 0 || width == CANVAS_COLS) return "";
    return counted(width, "column", "columns") + " wide, shown 80 wide";
}

// What the opened file holds that the drawing does not keep, for F2 to ask about
// beside what the reader left out.
OpenedLosses losses(const DrawingFile& file) {
    const int width = file.sauce ? file.sauce->characterWidth() : 0;
    return {file.standIns, width == CANVAS_COLS ? 0 : width, file.iceCells};
}

// "U+06F0", "U+1F600".
std::string codePointName(char32_t ch) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
    return text;
}

// Which reading a file got and why, where the other was possible too: the reason
// for code page 437 is what the user needs to force the other and is never left
// out; why UTF-8 was taken goes first when there is no room (brief).
std::string readingText(const EncodingReading& r, bool brief) {
    const std::string at = withThousands(static_cast<unsigned long long>(r.at) + 1);
    switch (r.reason) {
    case ReadingReason::None:
        return "";
    case ReadingReason::NotUtf8: {
        char byte[8];
        std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned>(r.character));
        return std::string{"read as code page 437: byte "} + byte + " at " + at + " is not UTF-8";
    }
    case ReadingReason::NoGlyph:
        return "read as code page 437: " + codePointName(r.character) + " at byte " + at +
               " has no glyph";
    case ReadingReason::ByteOrderMark:
        return brief ? "read as UTF-8" : "read as UTF-8: it starts with a byte order mark";
    case ReadingReason::BoxDrawing:
        return brief ? "read as UTF-8" : "read as UTF-8: box drawing in UTF-8";
    case ReadingReason::Blocks:
        return brief ? "read as UTF-8" : "read as UTF-8: block characters in UTF-8";
    case ReadingReason::AllGlyphs:
        return brief ? "read as UTF-8" : "read as UTF-8: every character has a glyph";
    }
    return "";
}

// A directory others may write into (the temporary directory always counts): a
// copy there may be anybody's, so only the user's own is named, and a symbolic link
// is not followed to one.
bool sharedDirectory(int dirFd, const std::string& dir) {
    struct stat st {};
    if (dir == temporaryDirectory() || fstat(dirFd, &st) != 0) return true;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || st.st_uid != geteuid();
}

std::string pathIn(const std::string& dir, const std::string& name) {
    return !dir.empty() && dir.back() == '/' ? dir + name : dir + "/" + name;
}

// "~/art/house.scr.save" for a path in $HOME: the same place, shorter.
std::string homeShortened(const std::string& path) {
    const std::string home = homeDirectory();
    if (home.empty() || home == "/" || !path.starts_with(home) || path.size() <= home.size() ||
        path[home.size()] != '/')
        return path;
    return "~" + path.substr(home.size());
}

} // namespace

KeptCopy newestKeptCopy(const std::string& saveName) {
    const std::string target = resolvedTarget(saveName);
    const std::string base = baseOf(target);
    struct stat fileSt {};
    const bool fileExists = stat(target.c_str(), &fileSt) == 0;
    KeptCopy found;
    timespec foundTime{};
    std::vector<std::string> seen;
    for (const std::string& dir : keptDrawingDirectories(saveName)) {
        if (dir.empty() || std::find(seen.begin(), seen.end(), dir) != seen.end()) continue;
        seen.push_back(dir);
        DIR* d = opendir(dir.c_str());
        if (d == nullptr) continue;
        const bool shared = sharedDirectory(dirfd(d), dir);
        while (const dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (!isKeptName(name, base)) continue;
            struct stat st {};
            if (fstatat(dirfd(d), name.c_str(), &st, shared ? AT_SYMLINK_NOFOLLOW : 0) != 0 ||
                !S_ISREG(st.st_mode))
                continue;
            if (shared && st.st_uid != geteuid()) continue;
            if (fileExists && !newer(st.st_mtim, fileSt.st_mtim)) continue;
            if (!found.path.empty() && !newer(st.st_mtim, foundTime)) continue;
            // Beside a file named without a directory, the copy is named so too.
            const bool besideAsGiven = seen.size() == 1 && target.find('/') == std::string::npos;
            found = KeptCopy{besideAsGiven ? name : pathIn(dir, name), st.st_mtim.tv_sec};
            foundTime = st.st_mtim;
        }
        closedir(d);
    }
    return found;
}

std::string keptCopyNotice(const KeptCopy& copy) {
    if (copy.path.empty()) return "";
    const std::string when = whenText(copy.modified);
    // Where the copy is matters most: the words get shorter before the path does,
    // and a path in $HOME may start with "~" before it is cut at all.
    const std::string patterns[] = {
        "Unsaved drawing from " + when + " kept in " + NOTICE_NAME,
        "Unsaved drawing (" + when + "): " + NOTICE_NAME,
        std::string{"Unsaved drawing: "} + NOTICE_NAME,
    };
    for (const std::string& path : {copy.path, homeShortened(copy.path)}) {
        for (const std::string& pattern : patterns) {
            if (pattern.size() - 1 + noticeName(path, NOTICE_WIDTH).size() <= NOTICE_WIDTH)
                return fitNotice(pattern, path);
        }
    }
    return fitNotice(patterns[2], homeShortened(copy.path));
}

// The opened drawing is the history's start: no undo takes it back to a blank that
// F2 would then write over the file.
void putOnCanvas(Document& doc, const LoadedScreen& screen) {
    HistoryStart start(doc);
    doc.ansiResetPrefix = screen.prefix;
    const int headerBg = prefixBackground(screen.prefix);
    const auto screenBg = static_cast<uint8_t>(headerBg < 0 ? 0 : headerBg);
    doc.canvas.resize(screen.rows());
    // A file that printed nothing tells no height: it has a new drawing's.
    doc.ownRows = screen.ownRows > 0 ? screen.ownRows : CANVAS_ROWS;
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col)
            doc.canvas.write(row, col, canvasCell(screen.at(row, col), screenBg));
    }
}

std::string openDrawing(Document& doc, const DrawingFile& file) {
    doc.saveName = file.name;
    if (file.screen) {
        openDocument(doc, file.format, file.sauce,
                     file.iceCells > 0 ||
                         (file.sauce && file.screen->leftOut.brightBackgrounds > 0));
        doc.reading = {file.encodingReading.encoding, file.wrap};
    } else {
        openDocument(doc, formatForName(file.name), std::nullopt, false);
    }
    if (file.onDisk)
        guardOpenedFile(doc, *file.onDisk, file.screen ? file.screen->leftOut : LeftOut{},
                        losses(file));
    else
        doc.saveGuard = SaveGuard{};
    // An unsaved drawing of an earlier run matters more than what this file left
    // out: F2 names that again before it saves over the file.
    const std::string kept = keptCopyNotice(newestKeptCopy(file.name));
    if (!file.screen) return kept;
    putOnCanvas(doc, *file.screen);
    const OpenedFacts facts{file.sauce ? &*file.sauce : nullptr, file.standIns, file.iceCells,
                            file.encodingReading};
    return kept.empty() ? openedNotice(file.name, file.screen->leftOut, facts) : kept;
}

std::string openedNotice(const std::string& name, const LeftOut& leftOut,
                         const OpenedFacts& facts) {
    const std::string width = widthText(facts.sauce);
    std::vector<std::string> after;
    if (facts.standIns > 0)
        after.push_back(counted(facts.standIns, "character", "characters") + " shown as " +
                        UTF8_STAND_IN);
    if (facts.iceCells > 0)
        after.push_back(counted(facts.iceCells, "iCE background", "iCE backgrounds") + " dimmed");
    const std::string record = facts.sauce ? recordText(*facts.sauce, SIZE_MAX) : "";
    const bool reading = facts.reading.reason != ReadingReason::None;
    if (!leftOut.any() && record.empty() && width.empty() && after.empty() && !reading) return "";
    constexpr size_t MIN_NAME_ROOM = 10;
    const std::string start = std::string{"Opened "} + NOTICE_NAME + ": ";
    auto whole = [&](const std::string& recordPart, bool brief, const std::string& lost) {
        const std::string readingPart = reading ? readingText(facts.reading, brief) : "";
        std::vector<std::string> parts;
        for (const std::string* part : {&recordPart, &width, &readingPart, &lost})
            if (!part->empty()) parts.push_back(*part);
        parts.insert(parts.end(), after.begin(), after.end());
        return start + joined(parts, "; ");
    };
    // Room beyond what the text takes, with the name at its least.
    const size_t nameRoom = std::min(name.size(), MIN_NAME_ROOM);
    auto spare = [&](const std::string& text) {
        const size_t used = text.size() - 1 + nameRoom;
        return used <= NOTICE_WIDTH ? NOTICE_WIDTH - used : 0;
    };
    auto fits = [&](const std::string& text) { return text.size() - 1 + nameRoom <= NOTICE_WIDTH; };
    std::string text = whole(record, false, leftOutText(leftOut));
    if (!fits(text)) text = whole(record, true, leftOutText(leftOut));
    if (!fits(text)) {
        // The counts alone, and the record in what room they leave it: the title
        // is cut, never what was left out nor why the file got its reading.
        const std::string lost = shortLeftOutText(leftOut);
        const std::string bare = whole("", true, lost);
        const size_t separator = bare.size() > start.size() ? 2 : 0;
        const size_t room = spare(bare) > separator ? spare(bare) - separator : 0;
        text = whole(facts.sauce ? recordText(*facts.sauce, room) : "", true, lost);
    }
    // Where even that leaves the name less than its least, the name gives way.
    return fitNotice(text, name, {}, fits(text) ? MIN_NAME_ROOM : 0);
}
