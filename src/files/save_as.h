// Alt+S, "save as": row 24 asks for a name and shows the format it saves in, the
// current name offered for editing (Left/Right/Home/End, Backspace/Delete; Enter
// saves, Esc cancels), and the drawing is saved as F2 saves. Tab goes through the
// formats: ANSI with SAUCE, UTF-8 text, and the screen file where the drawing fits
// one. Until Tab is pressed the format follows the name: the current one for the
// current name, the screen file for a name ending in ".scr", else the current one
// (ANSI with SAUCE in place of a screen file). A drawing taller than a screen file
// with the screen file chosen is asked again. The format saved in is the one later
// F2s write. Owns the keys while it asks (ModalKeys): arrows edit the name and
// F-keys wait until it ends.
#pragma once

#include <optional>
#include <string>

#include "format/file_format.h"

class Context;
class Document;

// The handler of Alt+S, and F2's for a drawing its file's format cannot hold.
void saveAs(Context& ctx);

// What the prompt ends with: a name and the format chosen, or nothing after Esc.
struct SaveTarget {
    std::string name;
    FileFormat format;
};
std::optional<SaveTarget> askForTarget(Context& ctx, const std::string& start, FileFormat current);

// The format a name calls for while Tab has not been pressed.
FileFormat formatFollowingName(const Document& doc, const std::string& name, FileFormat current);
