// What the block's keys do to the drawing: each call is one step of the document's
// history, written through its canvas.
#pragma once

#include "cell/cell.h"
#include "editor/canvas.h"
#include "editor/clipboard.h"

class Context;
class Document;

// Corners inside the drawing, from top-left to bottom-right.
struct BlockRect {
    ScreenPos from;
    ScreenPos to;
    int rows() const { return to.row - from.row + 1; }
    int cols() const { return to.col - from.col + 1; }
    bool operator==(const BlockRect&) const = default;
};

// The cells become never written (a cut, an erase, a moved block's source).
void eraseCells(Document& doc, const BlockRect& r);
// The brush glyph in the pen's colours.
void fillCells(Context& ctx, const BlockRect& r);
// The pen's colours and blink; the glyphs stay, and a cell never written stays so.
void paintCells(Context& ctx, const BlockRect& r);
// Reversed left-right (columns) or top-bottom (rows), each glyph mirrored.
void flipCells(Document& doc, const BlockRect& r, bool leftRight);
// A single line around the block's edge cells, joined with the box lines there, in
// the pen's colours.
void drawBox(Context& ctx, const BlockRect& r);

// Whether a see-through stamp leaves the drawing's cell instead: never written, or
// a space.
bool seeThrough(const CanvasCell& cell);
// The cells with their top-left corner at `at`; what falls outside the drawing is
// left out, and with seeThroughOn so are the see-through cells.
void stampCells(Document& doc, const CellBlock& cells, ScreenPos at, bool seeThroughOn);

// A float where it is shown: its cells with their top-left corner at `at`.
struct PlacedBlock {
    CellBlock cells;
    ScreenPos at;
    bool seeThroughOn = false;
};

// A copy of the drawing with the block stamped on it as stampCells stamps: what the
// screen shows while a float is up. The drawing and its history stay as they are.
ShadowCanvas stampedCopy(const ShadowCanvas& drawing, const PlacedBlock& block);
