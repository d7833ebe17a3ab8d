// Alt+S, "save as": row 24 asks for a name, the current one offered for editing
// (Left/Right/Home/End, Backspace/Delete; Enter saves, Esc cancels), and the drawing
// is saved in the format the name calls for (document_record.h), as F2 saves. A
// drawing taller than a screen file under a screen-file name is asked again for
// another name. Owns the keys while it asks (ModalKeys): arrows edit the name and
// F-keys wait until it ends.
#pragma once

#include <optional>
#include <string>

// The handler of Alt+S, and F2's for a drawing its file's format cannot hold.
void saveAs();

// The name typed on row 24 after prompt, offered as start; nothing after Esc.
std::optional<std::string> askForName(const std::string& prompt, const std::string& start);
