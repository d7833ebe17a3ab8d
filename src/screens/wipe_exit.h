// The two control keys that end a drawing: Ctrl+W empties the canvas, Esc leaves
// the editor, first warning on the exit page when the drawing was not exported
// since it last changed.
#pragma once

class Context;
class Document;

// Ctrl+W: the canvas page and the shadow canvas emptied, the cursor home, the
// export's reset prefix back to its start value. The pen and the modes stay.
void wipeCanvas(Context& ctx);

// Esc: leaves at once when nothing is unsaved; otherwise shows the warning and
// leaves on "Y" or "y" only. Any other answer returns to the drawing as it was.
void confirmExit(Context& ctx);

// Clears all four pages and ends the program; the drawing is not saved.
[[noreturn]] void leaveEditor(Document& doc);
