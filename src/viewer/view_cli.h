// The command line of tesseran-view: what it prints and the exit status, for a
// list of arguments (without the program name). The file is read here; writing
// the result out is the caller's one step.
//
//   tesseran-view FILE              plays the file on this terminal, whole
//   tesseran-view --baud N FILE     the same at a modem's speed (300-115,200)
//   tesseran-view --check FILE      lists cells that other viewers will not draw
//   tesseran-view --png OUT FILE    renders the file through libansilove
//   tesseran-view --utf-8 FILE      what it plays as UTF-8 lines, for today's terminals
//   tesseran-view --vga-palette FILE  plays it in the VGA palette
//   --encoding cp437|utf-8          the reading of the file's glyphs
//   --wrap dos|vt                   the reading of column 80
//   tesseran-view --help | --version
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/screen_player.h"

struct ViewerRun {
    int status = 0;          // 0 done, 1 the file could not be read or rendered, 2 bad usage
    std::string out;         // for standard output
    std::string err;         // one line for standard error, or nothing
    bool vgaPalette = false; // out is played in the VGA palette (terminal_colours.h)
    // With --baud: the rate, and the file as the reader takes it (code page 437)
    // with the wrap to read it by, for a PacedPlayer; out is empty.
    int baud = 0;
    std::string pacedFile = {};
    WrapMode wrap = WrapMode::Dos;
};

// A file of up to VIEW_WHOLE_FILE_MAX is read whole, to tell UTF-8 art from code
// page 437 (--encoding says which instead). UTF-8 art, made for today's terminals,
// wraps as xterm does, code page 437 art as the DOS console (--wrap says otherwise).
// A larger file, or any with --encoding cp437, is played as a stream, so the
// memory used is one tall drawing's whatever the size; --baud and --encoding
// utf-8 refuse a larger one. Anything but a regular file is refused.
// The played bytes go to write as they come when it is given, into out otherwise.
inline constexpr uint64_t VIEW_WHOLE_FILE_MAX = 64 << 20;
ViewerRun runViewer(const std::vector<std::string>& args,
                    TerminalColours colours = TerminalColours::Eight,
                    const ScreenPlayer::Output& write = {});
