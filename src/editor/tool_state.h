// What the drawing tools (src/tools/) keep between keys: plain data the session
// holds, so that a new session starts every tool afresh and nothing of one drawing
// stays behind for the next. What the fields mean is the tools' own.
#pragma once

#include <map>
#include <utility>

#include "cell/box_arms.h"
#include "cell/cell.h"

// The line tool (tools/line_tool.h).
struct LineToolState {
    Line style = Line::Single;
    // A line's end shows the straight line of its direction, which has two arms; the
    // line drawn on from there (a box closing on its first corner) must meet the one
    // arm it has. The ends the tool wrote, by (row, column), with the cell that shows
    // them: an end counts only while its cell still holds it.
    struct End {
        CanvasCell shown;
        Arms arms;
    };
    std::map<std::pair<int, int>, End> ends;
};

// A pixel of the pixel tool: column 1-80, pixel row 1 to twice the drawing's rows
// (odd rows are the upper halves).
struct PixelPos {
    int x;
    int y;
    bool operator==(const PixelPos&) const = default;
};

// The pixel tool (tools/pixel_tool.h): its cursor, and a left drag, whose step is
// open from the press to the release (or the next key).
struct PixelToolState {
    PixelPos cursor{1, 1};
    struct Stroke {
        bool on = false;
        PixelPos last{1, 1};
        bool cellsOnly = false; // the terminal reports cells: both halves are painted
        bool gaveWay = false;   // a bright pixel gave way: said when the stroke ends
    };
    Stroke stroke;
};
