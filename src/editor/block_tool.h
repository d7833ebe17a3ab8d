// Blocks: a rectangle of the drawing marked (Alt+A, Shift+arrows, a right-button
// drag) and acted on as a whole, and a float: a block of cells held over the drawing
// (M, Alt+V, a paste) and stamped into it.
//
// The marked block runs from its anchor to the editing position, its moving
// corner: the arrows, PgUp/PgDn and Home/End move that corner, clamped at the
// drawing's edges, and the view follows it. A float's top-left corner is the
// editing position. Both are shown in the overlay only, so the drawing, the export
// and modified do not see them; every change they make is one step of the history.
#pragma once

#include <optional>

#include "console/key.h"
#include "editor/block_edits.h"
#include "editor/clipboard.h"

class Context;
struct Session;

// What the tool keeps between keys, the session's. It rebuilds the overlay and
// the status line from it after every key.
struct BlockTool {
    enum class Mode { none, block, floating };
    Mode mode = Mode::none;
    ScreenPos anchor{1, 1};
    // The float.
    CellBlock cells;
    bool transparent = false;
    std::optional<BlockRect> cutFrom; // a moved block's source, cut at the first stamp
    // A right press on the canvas, until it is released or dragged.
    std::optional<ScreenPos> rightPress;
};

// The main loop's first stop for every key and mouse report: true when the tool
// took it. Without a block or float only the right button and a paste are taken.
bool blockToolKey(Context& ctx, const Key& key);

// The arrows' handlers ask first: true when a block or float took the step (Shift
// with an arrow starts a block).
bool blockToolArrow(Context& ctx, int dRow, int dCol);

// Alt+A: a block of one cell at the editing position.
void startBlock(Context& ctx);
// Alt+V: the clipboard as a float at the editing position.
void pasteClipboard(Context& ctx);
// Lifts cells as a float at the editing position (a paste's lines).
void startFloat(Context& ctx, CellBlock cells);

// Ends the block or drops the float, the drawing as it is (a line or pixel tool
// starting: one tool at a time).
void endBlockTool(Context& ctx);

// Whether a block is marked or a float is up.
bool blockToolActive(const Session& session);

// The float where it is shown, when one is up: what an ending keeps stamped on a
// copy of the drawing.
std::optional<PlacedBlock> floatOnView(const Session& session);
