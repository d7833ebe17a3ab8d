// The command line of tesseran-view: what it prints and the exit status, for a
// list of arguments (without the program name). The file is read here; writing
// the result out is the caller's one step.
//
//   tesseran-view FILE              plays the screen on this terminal
//   tesseran-view --baud N FILE     the same at a modem's speed (300-115,200)
//   tesseran-view --check FILE      lists cells that other viewers will not draw
//   tesseran-view --png OUT FILE    renders the file through libansilove
//   tesseran-view --utf-8 FILE      a UTF-8 copy of the file, for today's terminals
//   --encoding cp437|utf-8          the reading of the file's glyphs, for any of them
//   tesseran-view --help | --version
#pragma once

#include <string>
#include <vector>

#include "viewer/paced_play.h"
#include "viewer/screen_player.h"

struct ViewerRun {
    int status = 0;  // 0 done, 1 the file could not be read or rendered, 2 bad usage
    std::string out; // for standard output
    std::string err; // one line for standard error, or nothing
    // With --baud: the rate, and the file for a PacedPlayer (out is empty).
    int baud = 0;
    std::string pacedFile;
};

// A file of up to VIEW_WHOLE_FILE_MAX is read whole, to tell UTF-8 art from code
// page 437 (--encoding says which instead); a larger one is played as a stream up
// to its end mark in code page 437, so memory stays one screen's whatever the
// size, and --baud, --utf-8 and --encoding utf-8 refuse it. Anything but a
// regular file is refused.
inline constexpr uint64_t VIEW_WHOLE_FILE_MAX = 64 << 20;
ViewerRun runViewer(const std::vector<std::string>& args,
                    TerminalColours colours = TerminalColours::Eight);
