#include "export/open_drawing.h"

#include <cassert>

#include "editor/canvas.h"
#include "editor/history.h"
#include "editor/notice.h"

namespace {

// "1 row", "2 rows".
std::string counted(int n, const char* one, const char* many) {
    return withThousands(static_cast<unsigned long long>(n)) + " " + (n == 1 ? one : many);
}

// Each cell through the canvas's one write, as typing records it: a blinking cell's
// foreground holds the colour plus 16.
void writeLoadedCells(const std::vector<LoadedCell>& cells) {
    for (const LoadedCell& cell : cells) {
        assert(cell.fg <= 15 && cell.bg <= 7 && cell.blink <= 1);
        assert(cell.glyph != 0); // the shadow canvas's mark of a cell never written
        const auto fg = static_cast<uint8_t>(cell.fg + 16 * cell.blink);
        canvas.write(cell.row, cell.col, CanvasCell{cell.glyph, fg, cell.bg, cell.blink});
    }
}

} // namespace

LoadedDrawing loadDrawingStub(std::string_view bytes) {
    LoadedDrawing drawing;
    // ESC "[0" and parameters, "m", ESC "[2J".
    const std::string_view start = drawing.resetPrefix;
    if (bytes.substr(0, start.size()) != start) return drawing;
    const size_t m = bytes.find('m');
    if (m == std::string_view::npos) return drawing;
    const std::string_view params = bytes.substr(start.size(), m - start.size());
    if (params.find_first_not_of("0123456789;") != std::string_view::npos) return drawing;
    if (bytes.substr(m + 1, 4) != std::string{ESC} + "[2J") return drawing;
    drawing.resetPrefix = std::string{bytes.substr(0, m)};
    return drawing;
}

void putOnCanvas(const LoadedDrawing& drawing) {
    HistoryStep step; // undone, it leaves the empty canvas
    editorState.ansiResetPrefix = drawing.resetPrefix;
    writeLoadedCells(drawing.cells);
    markSaved();
}

std::string openDrawing(const DrawingFile& file) {
    editorState.saveName = file.name;
    if (!file.bytes) return "";
    // The loader plugs in here.
    const LoadedDrawing drawing = loadDrawingStub(*file.bytes);
    putOnCanvas(drawing);
    return openedNotice(file.name, drawing.leftOut);
}

std::string openedNotice(const std::string& name, const LeftOut& leftOut) {
    std::string outside;
    if (leftOut.rowsBelow > 0)
        outside = counted(leftOut.rowsBelow, "row", "rows") + " below row 23";
    if (leftOut.cellsRight > 0) {
        if (!outside.empty()) outside += " and ";
        outside += counted(leftOut.cellsRight, "cell", "cells") + " right of column 80";
    }
    std::string parts;
    if (!outside.empty()) parts = outside + " left out";
    if (leftOut.skipped > 0) {
        if (!parts.empty()) parts += "; ";
        parts += counted(leftOut.skipped, "sequence", "sequences") + " skipped";
    }
    if (parts.empty()) return "";
    return fitNotice(std::string{"Opened "} + NOTICE_NAME + ": " + parts, name);
}
