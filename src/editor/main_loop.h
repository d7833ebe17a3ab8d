// The main loop and the editing-position moves it and the arrow keys make.
#pragma once

#include <span>

// A control key of the main loop and the command it runs.
struct ControlKey {
    char code;
    void (*action)();
};

// Waits for keys for ever: a control key of the table runs its command, every
// other key is typed. pendingKey holds the key while its command runs; every
// command empties it. The program ends only inside a command (the exit).
[[noreturn]] void mainLoop(std::span<const ControlKey> controlKeys);

// Enter: column 1 of the next row, row 23 wrapping to row 1.
void newLine();

// Puts the canvas page's cursor on the editing position. A key event can arrive
// while another page is active (the exit warning waits on its own page): that
// page's cursor stays where it is.
void showEditingPosition();

// The editor's normal console state on the canvas page: the pen's colours current
// and the cursor on the editing position, as typing expects them. With another
// page active (a key event while the exit warning waits) that page keeps its
// colours and cursor, and only the canvas page's cursor mark moves.
void backToPen();

// The arrow keys' handlers: one step, wrapping at the canvas edges.
void cursorUp();
void cursorLeft();
void cursorRight();
void cursorDown();
