// The drawing: rows 1-23 of the canvas page and the shadow canvas beside them. The
// page is what the user sees, the shadow canvas what the export writes, and the two
// must agree cell for cell; Canvas holds them together and is the one writer of
// both. Every command that changes a cell of the drawing calls canvas.write (or
// clear), and both report each change to the history (history.h): undo has one
// place to listen. A command groups its writes into one undo step with a
// HistoryStep; a write outside any step is a step of its own.
//
// What the two hold for a cell, once written: the page shows the glyph (a blank
// while glyphMap is 0) in the attribute setColors(fg, bg) gives; the shadow canvas
// keeps the numbers. Everything is indexed (row, column), both 1-based.
#pragma once

#include <cstdint>

#include "editor/state.h"

// Indexed [row][column], both 1-based; index 0 is never used.
struct ShadowCanvas {
    uint8_t fgMap[CANVAS_ROWS + 1][CANVAS_COLS + 1];
    uint8_t bgMap[CANVAS_ROWS + 1][CANVAS_COLS + 1];
    uint8_t glyphMap[CANVAS_ROWS + 1][CANVAS_COLS + 1];
    uint8_t blinkMap[CANVAS_ROWS + 1][CANVAS_COLS + 1];
};

// One cell of the drawing, as the shadow canvas records it.
struct CanvasCell {
    uint8_t glyph = 0; // 0-255; 0: nothing written since the canvas was cleared
    uint8_t fg = 7;    // 0-31: the colour, plus 16 when drawn blinking (as setColors)
    uint8_t bg = 0;    // 0-7
    uint8_t blink = 0; // the blink switch recorded for the export, 0 or 1
    bool operator==(const CanvasCell&) const = default;
};

// What one write did: the cell before and after it.
struct CanvasChange {
    ScreenPos pos;
    CanvasCell before;
    CanvasCell after;
};

// The cell the pen draws glyph as: its colours, and its blink for the export.
CanvasCell penCell(uint8_t glyph);

class Canvas {
  public:
    const ShadowCanvas& shadow() const { return shadow_; }

    // The cell as the shadow canvas holds it.
    CanvasCell cell(int row, int col) const;

    // Draws the cell on the canvas page, whichever page is active, and records it in
    // the shadow canvas. The glyph is drawn as itself, never acted on as a control
    // code. The active page, the colours and the cursor are left as they were.
    CanvasChange write(int row, int col, CanvasCell cell);

    // The whole canvas page blank in 7 on 0 (rows 24 and 25 too: their owners draw
    // them again) and every shadow entry empty, as one step of the history (or part
    // of the open one). Leaves colours and cursor alone.
    void clear();

    // The shadow canvas alone back to empty: start-up, before the page holds a
    // drawing. Not recorded: it goes with a fresh history (resetEditorState).
    void resetShadow();

  private:
    ShadowCanvas shadow_;
};

extern Canvas canvas;

// The shadow canvas, for reading (the export, the tests); only canvas writes it.
extern const ShadowCanvas& shadowCanvas;
