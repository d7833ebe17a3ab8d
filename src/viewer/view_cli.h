// The command line of tesseran-view: what it prints and the exit status, for a
// list of arguments (without the program name). The file is read here; writing
// the result out is the caller's one step.
//
//   tesseran-view FILE          plays the screen on this terminal
//   tesseran-view --check FILE  lists cells that other viewers will not draw
//   tesseran-view --help | --version
#pragma once

#include <string>
#include <vector>

struct ViewerRun {
    int status = 0;  // 0 done, 1 the file could not be read, 2 bad usage
    std::string out; // for standard output
    std::string err; // one line for standard error, or nothing
};

ViewerRun runViewer(const std::vector<std::string>& args);

// Reads a whole file; false and the system's message when it cannot.
bool readScreenFile(const std::string& path, std::string& bytes, std::string& error);
