#include "export/open_drawing.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/notice.h"

namespace {

// "1 row", "2 rows", "1,200 columns".
std::string counted(uint64_t n, const char* one, const char* many) {
    return withThousands(static_cast<unsigned long long>(n)) + " " + (n == 1 ? one : many);
}

std::string counted(int n, const char* one, const char* many) {
    return counted(static_cast<uint64_t>(n), one, many);
}

// As typing records a cell: a blinking cell's foreground holds the colour plus 16.
CanvasCell canvasCell(const ScreenCell& cell, uint8_t screenBg) {
    if (!cell.written()) return CanvasCell{0, 7, screenBg, 0};
    assert(cell.fg <= 15 && cell.bg <= 7);
    const auto blink = static_cast<uint8_t>(cell.blink ? 1 : 0);
    return CanvasCell{cell.glyph, static_cast<uint8_t>(cell.fg + 16 * blink), cell.bg, blink};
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
    std::vector<std::string> outside, parts;
    if (l.rowsBelow > 0)
        outside.push_back(counted(l.rowsBelow, "row", "rows") + " below row " +
                          withThousands(MAX_CANVAS_ROWS));
    if (l.columnsBeyond > 0)
        outside.push_back(counted(l.columnsBeyond, "column", "columns") + " right of column 80");
    if (!outside.empty()) parts.push_back(joined(outside, " and ") + " left out");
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
    if (l.columnsBeyond > 0) gone.push_back(counted(l.columnsBeyond, "column", "columns"));
    if (l.unknownSequences > 0)
        gone.push_back(counted(l.unknownSequences, "sequence", "sequences"));
    if (l.afterEnd.otherBytes > 0) gone.push_back(counted(l.afterEnd.otherBytes, "byte", "bytes"));
    if (!gone.empty()) parts.push_back(joined(gone, ", ") + " left out");
    if (l.brightBackgrounds > 0) parts.push_back("backgrounds dimmed");
    if (l.approximatedColours > 0)
        parts.push_back(counted(l.approximatedColours, "colour", "colours") + " near");
    return joined(parts, "; ");
}

} // namespace

void putOnCanvas(const LoadedScreen& screen) {
    HistoryStep step; // undone, it leaves the empty canvas
    editorState.ansiResetPrefix = screen.prefix;
    const int headerBg = prefixBackground(screen.prefix);
    const auto screenBg = static_cast<uint8_t>(headerBg < 0 ? 0 : headerBg);
    canvas.resize(screen.rows());
    for (int row = 1; row <= screen.rows(); ++row) {
        for (int col = 1; col <= CANVAS_COLS; ++col)
            canvas.write(row, col, canvasCell(screen.at(row, col), screenBg));
    }
    markSaved();
}

std::string openDrawing(const DrawingFile& file) {
    editorState.saveName = file.name;
    if (!file.screen) return "";
    putOnCanvas(*file.screen);
    return openedNotice(file.name, file.screen->leftOut);
}

std::string openedNotice(const std::string& name, const LeftOut& leftOut) {
    if (!leftOut.any()) return "";
    constexpr size_t MIN_NAME_ROOM = 10;
    const std::string start = std::string{"Opened "} + NOTICE_NAME + ": ";
    std::string text = leftOutText(leftOut);
    if (start.size() - 1 + std::min(name.size(), MIN_NAME_ROOM) + text.size() > NOTICE_WIDTH)
        text = shortLeftOutText(leftOut);
    return fitNotice(start + text, name, {}, MIN_NAME_ROOM);
}
