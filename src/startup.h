// Brings the editor up and runs it; the program ends inside the exit command.
#pragma once

#include "console/terminal.h"
#include "files/read_drawing_file.h"

class Context;

// The editor runs on ctx, a new drawing's context that the caller owns and that
// lives as long as the editor runs: the console's hooks hold it. The file is the one
// the command line named, already read (readDrawingFile); by default an empty
// drawing that F2 saves as TESSERAN.SCR in the current directory.
[[noreturn]] void startEditor(Context& ctx, Terminal& terminal,
                              const DrawingFile& file = DrawingFile{});
