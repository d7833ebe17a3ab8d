// The drawing: one grid of cells, 80 columns wide and rows() rows tall, the only
// copy of it in its document (document.h). The screen shows it through the view and
// the overlay (screen_view.h); the export writes it; insert, delete and the
// recolourings read it. Canvas is its one writer: every command that changes a cell
// calls canvas.write (or clear, or resize), and each change is reported to the
// document's history (history.h), so undo has one place to listen. A command groups
// its writes into one undo step with a HistoryStep; a write outside any step is a
// step of its own.
//
// Everything is indexed (row, column), both 1-based: row 1 is the drawing's top row,
// whichever row of the screen shows it.
#pragma once

#include <cstdint>

#include "cell/cell.h"
#include "cell/grid.h"

class History;

// The most rows a drawing may have.
inline constexpr int MAX_CANVAS_ROWS = 5000;

// The drawing's grid: CANVAS_COLS wide, rows() rows, every cell empty when made.
// The four maps name the fields of a cell as the export and the tests
// read them: glyphMap the glyph, bgMap the background, blinkMap the blink (0 or 1)
// and fgMap the foreground in setColors' form, the colour plus 16 for a cell that
// blinks.
class ShadowCanvas : public CellGrid {
  public:
    explicit ShadowCanvas(int rows = CANVAS_ROWS);

    uint8_t fgMap(int row, int col) const {
        return uint8_t(blinkingForeground(cell(row, col).style));
    }
    uint8_t bgMap(int row, int col) const { return cell(row, col).style.bg(); }
    uint8_t glyphMap(int row, int col) const { return cell(row, col).glyph; }
    uint8_t blinkMap(int row, int col) const { return cell(row, col).style.blink() ? 1 : 0; }

    bool operator==(const ShadowCanvas&) const = default;

    // The drawing's own grid is given out only const (Canvas::shadow), so set and at
    // change copies of it: the emergency copy of what the screen shows with a float
    // up.
};

// What one write did: the cell before and after it.
struct CanvasChange {
    ScreenPos pos;
    CanvasCell before;
    CanvasCell after;
};

class Canvas {
  public:
    // Every cell empty, CANVAS_ROWS tall; its changes go to history.
    explicit Canvas(History& history) : history_(history) {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    const ShadowCanvas& shadow() const { return grid_; }
    int rows() const { return grid_.rows(); }

    CanvasCell cell(int row, int col) const { return grid_.cell(row, col); }

    // Sets one cell. What a cell holds is shown as its glyph, never acted on as a
    // control code; the screen shows it at the next frame.
    CanvasChange write(int row, int col, CanvasCell cell);

    // Every cell empty, as one step of the history (or part of the open one). The
    // canvas page's rows 24 and 25 are blanked too, in 7 on 0 (their owners draw them
    // again): the screen a leaving editor shows is empty. Leaves the active page,
    // colours and cursor alone.
    void clear();

    // The drawing becomes rows tall (1 to MAX_CANVAS_ROWS): rows are added empty at
    // the bottom, or taken away from it, as one step of the history (or part of the
    // open one), so undo brings the height and the cells back.
    void resize(int rows);

    // The cell, or an empty one for a row the drawing does not have (the history
    // compares with cells a resize took away).
    CanvasCell cellOrEmpty(int row, int col) const {
        return row <= rows() ? cell(row, col) : CanvasCell{};
    }

  private:
    History& history_;
    ShadowCanvas grid_;
};
