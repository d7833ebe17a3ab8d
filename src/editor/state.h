// The editing record: EditorState holds the editing position, the pen, the modes,
// the view and overlay the screen is composed with, and the flags of the help and key
// protocols. It is a value the session holds (session.h), one for every user of a
// drawing; the drawing itself and what belongs to its file are the document's
// (document.h).
#pragma once

#include <cstdint>

#include "cell/cell.h"
#include "cell/grid.h"
#include "editor/screen_view.h"

inline constexpr int STATUS_ROW = 25;

// Page roles.
inline constexpr int canvasPage = 0;
inline constexpr int helpPage = 1;
inline constexpr int menuPage = 2;
inline constexpr int warningPage = 3;
// Screens of their own beyond the first four.
inline constexpr int titlePage = 4;
inline constexpr int glyphTablePage = 5;
inline constexpr int recordFormPage = 6; // the SAUCE record's form (Alt+I)
// The help's second page: every key beyond the first. It is drawn once at start-up,
// so no other screen may borrow it.
inline constexpr int moreKeysPage = 7;

// The colours and the blink switch the next character is drawn with, kept as one
// value so that the blink shown and the blink recorded cannot part.
struct Pen {
    int colour = 7;     // 0-15
    int background = 0; // 0-7
    int blink = 0;      // 0 or 1
    bool operator==(const Pen&) const = default;
};

struct EditorState {
    int cursorCol = 1; // 1-80
    int cursorRow = 1; // a row of the drawing, 1 to its rows
    // Which rows of the drawing the screen shows, and what a tool shows over them.
    View view;
    Overlay overlay;
    Pen pen;
    // The pen as setColors takes it: the colour, plus 16 while blink is on.
    int penFg() const { return blinkingForeground(penStyle()); }
    int penBg() const { return pen.background; }
    // As blinkMap records it.
    int penBlink() const { return pen.blink; }
    // The style the pen draws in.
    Style penStyle() const {
        return {uint8_t(pen.colour), uint8_t(pen.background), pen.blink != 0};
    }
    // The cell the pen draws glyph as: in its colours, blinking while blink is on.
    CanvasCell penCell(uint8_t glyph) const { return {glyph, penStyle()}; }
    int glyphSet = 1; // 1-4
    int insertMode = 0;
    int helpShown = 0;
    int helpBusy = 0;
    int helpPending = 0;
    // What a mouse stroke paints: the last glyph typeKey wrote, a full block before
    // the first.
    uint8_t brush = 219;
};

struct DecodedAttr {
    int blink;
    int background;
    int foreground;
    bool operator==(const DecodedAttr&) const = default;
};

DecodedAttr decodeAttr(int attribute);
