// The main loop and the editing-position moves it and the arrow keys make.
#pragma once

#include <cstdint>
#include <span>

#include "console/key.h"

class Context;

// What a key runs: a command acts on the context it is given, the document and the
// session of the one editing.
using Command = void (*)(Context&);

// A control key of the main loop and the command it runs.
struct ControlKey {
    char code;
    Command action;
};

// A key without a character code (Alt with a letter, Home, PgDn), by its PC scan
// code, held with at least the keymod bits of mods (Ctrl+Home before Home).
struct ExtendedKey {
    uint8_t scan;
    Command action;
    uint8_t mods = 0;
};

struct MainLoopKeys {
    std::span<const ControlKey> control;
    std::span<const ExtendedKey> extended;
    // A tool that is asked first about every key and mouse report (the block tool):
    // a key it takes goes no further.
    bool (*tool)(Context& ctx, const Key& key) = nullptr;
};

// Waits for keys for ever: the block tool, then the drawing tool that is on
// (tools.h), is offered each key and mouse report first; else a control or
// extended key of the tables runs its
// command (the first entry that matches), a mouse report goes to mouseOnCanvas,
// every other key is typed. The table alone decides: a command need not consume
// its key, and keys travel between routines as return values. The program ends
// only inside a command (the exit).
[[noreturn]] void mainLoop(Context& ctx, const MainLoopKeys& keys);

// Enter: column 1 of the next row, the last row wrapping to row 1.
void newLine(Context& ctx);

// Puts the canvas page's cursor on the editing position. A key event can arrive
// while another page is active (the exit warning waits on its own page): that
// page's cursor stays where it is.
void showEditingPosition(Context& ctx);

// The editor's normal console state on the canvas page: the pen's colours current
// and the cursor on the editing position, as typing expects them. With another
// page active (a key event while the exit warning waits) that page keeps its
// colours and cursor, and only the canvas page's cursor mark moves.
void backToPen(Context& ctx);

// The arrow keys' handlers: one step, wrapping at the drawing's edges.
void cursorUp(Context& ctx);
void cursorLeft(Context& ctx);
void cursorRight(Context& ctx);
void cursorDown(Context& ctx);

// One screen (VIEW_ROWS rows) up or down, view and editing position together, as
// far as the drawing goes; the column stays.
void pageUp(Context& ctx);
void pageDown(Context& ctx);
// Column 1 or 80 of the row; the first or last row of the drawing, in the column.
void lineStart(Context& ctx);
void lineEnd(Context& ctx);
void firstRow(Context& ctx);
void lastRow(Context& ctx);
