// The emergency copy: when a signal or the loss of the terminal ends the editor
// while the drawing has changes not saved, the drawing is written, as F2 would
// write it, beside the file F2 saves with ".save" added (".save.1", ".save.2", ...
// when that is taken: an earlier copy is never replaced; a name too long for that
// is shortened, see fitName). When that directory takes no new file (full, not
// writable, gone), the copy goes to $HOME, and failing that to the temporary
// directory. Registered with onEnding at start-up, so it runs on the program's own
// path, never in a signal handler.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/block_edits.h"

class Document;

inline constexpr const char* KEPT_SUFFIX = ".save";

// Writes the copy when there is something to keep: modified is set and the drawing
// is not the empty screen of start-up (an editor ended before anything was drawn
// leaves nothing). With a float up, the copy is what the screen showed: the drawing
// with the float stamped where it floated (the drawing itself stays as it is), and
// a float that changes what is shown is something to keep. Returns the line for
// standard error that names the copy (and, when it is not beside the file, why;
// with a float, where it was stamped), or says why none could be written; "" when
// nothing needed keeping.
std::string keepUnsavedDrawing(const Document& doc,
                               const std::optional<PlacedBlock>& floating = std::nullopt);

// Where a copy of saveName may have been kept, in the order they are tried.
std::vector<std::string> keptDrawingDirectories(const std::string& saveName);
