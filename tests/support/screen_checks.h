// Reading the pages and the drawing back, and setting a drawing up, for every test.
// Rows and columns come in that order and are 1-based, as in the program.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "console/console.h"
#include "editor/document.h"

// Any page's cells: a console page, or a frame the terminal was shown.
inline Cell cellAt(const PageCells& cells, int row, int col) {
    return cells[std::size_t((row - 1) * SCREEN_COLS + col - 1)];
}

// The characters of count cells of a row from col, as bytes.
inline std::string textAt(const PageCells& cells, int row, int col = 1, int count = SCREEN_COLS) {
    std::string s;
    for (int c = col; c < col + count; ++c) s.push_back(char(cellAt(cells, row, c).ch));
    return s;
}

inline Cell pageCell(int page, int row, int col) {
    return cellAt(pageCells(page), row, col);
}

inline std::string pageText(int page, int row, int col = 1, int count = SCREEN_COLS) {
    return textAt(pageCells(page), row, col, count);
}

inline int pageAttr(int page, int row, int col) {
    return pageCell(page, row, col).attr;
}

// Every cell a blank in 7 on 0, as a cleared page.
inline bool pageBlank(int page) {
    for (const Cell& cell : pageCells(page))
        if (cell != Cell{32, 7}) return false;
    return true;
}

inline std::ostream& operator<<(std::ostream& os, const Cell& c) {
    return os << "{" << int(c.ch) << ", attr " << int(c.attr) << "}";
}

inline std::ostream& operator<<(std::ostream& os, const ScreenPos& p) {
    return os << "(row " << p.row << ", column " << p.col << ")";
}

// A shadow entry in the order the tests' tables write it.
struct Shadow {
    int fg, bg, glyph, blink;
    bool operator==(const Shadow&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Shadow& s) {
    return os << "{fg " << s.fg << ", bg " << s.bg << ", glyph " << s.glyph << ", blink " << s.blink
              << "}";
}

inline Shadow shadowAt(const Document& doc, int row, int col) {
    const ShadowCanvas& shadow = doc.canvas.shadow();
    return {shadow.fgMap(row, col), shadow.bgMap(row, col), shadow.glyphMap(row, col),
            shadow.blinkMap(row, col)};
}

// Puts a cell into the drawing the way every command does, through canvas.write.
// A cell blinks or not, whatever fg's 16 says: blink decides, as it does in the files.
inline void writeShadow(Document& doc, int row, int col, Shadow s) {
    doc.canvas.write(
        row, col, CanvasCell{uint8_t(s.glyph), {uint8_t(s.fg & 15), uint8_t(s.bg), s.blink != 0}});
}

// Puts text into the drawing from (row, col) in the given colours, one cell a
// character, through canvas.write.
inline void drawText(Document& doc, int row, int col, std::string_view text, int fg = 7,
                     int bg = 0) {
    for (char ch : text)
        doc.canvas.write(row, col++, CanvasCell{uint8_t(ch), {uint8_t(fg), uint8_t(bg), false}});
}

// Every cell as an empty drawing has it: foreground 7, background 0, nothing
// written, steady.
inline void expectShadowEmpty(const Document& doc) {
    for (int r = 1; r <= CANVAS_ROWS; ++r)
        for (int c = 1; c <= CANVAS_COLS; ++c)
            ASSERT_EQ(shadowAt(doc, r, c), (Shadow{7, 0, 0, 0})) << "row " << r << ", column " << c;
}
