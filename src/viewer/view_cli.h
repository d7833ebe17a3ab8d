// The command line of tesseran-view: what it prints and the exit status, for a
// list of arguments (without the program name). The file is read here; writing
// the result out is the caller's one step.
//
//   tesseran-view [--wrap dos|vt] FILE  plays the file on this terminal, whole
//   tesseran-view --check FILE          lists cells that other viewers will not draw
//   tesseran-view --vga-palette FILE    plays it in the VGA palette
//   tesseran-view --help | --version
#pragma once

#include <string>
#include <vector>

#include "viewer/screen_player.h"

struct ViewerRun {
    int status = 0;          // 0 done, 1 the file could not be read, 2 bad usage
    std::string out;         // for standard output
    std::string err;         // one line for standard error, or nothing
    bool vgaPalette = false; // out is played in the VGA palette (terminal_colours.h)
};

// The file is read as a stream, so the memory used is one tall drawing's whatever
// the file's size; anything but a regular file is refused. The played bytes go to
// write as they come when it is given, into out otherwise.
ViewerRun runViewer(const std::vector<std::string>& args,
                    TerminalColours colours = TerminalColours::Eight,
                    const ScreenPlayer::Output& write = {});
