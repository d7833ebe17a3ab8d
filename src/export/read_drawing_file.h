// The file named on the editor's command line, checked and read before the terminal
// is touched, so that a file that cannot be edited is refused with one line on
// stderr rather than after the title screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "editor/state.h"
#include "export/load_screen.h"

// A screen file of a full drawing of 23 rows is under 50 kB, one of the tallest
// drawing (5,000 rows, every cell written) under 12 MB, and ANSI art from
// elsewhere far less; anything larger is not a screen file.
inline constexpr size_t DRAWING_FILE_MAX = 1 << 24;

// What the editor edits: the name F2 saves to, as given, and the screen the file
// draws when it exists (when it does not, F2 creates it).
struct DrawingFile {
    std::string name = EXPORT_FILE_NAME;
    std::optional<LoadedScreen> screen;
};

struct DrawingFileCheck {
    DrawingFile file;
    // Why the file cannot be edited ("it is a directory"); empty when it can.
    std::string refusal;
};

// Refuses anything but a regular file of at most DRAWING_FILE_MAX bytes that can be
// read, and a name whose directory does not exist. A name that leads nowhere (no
// file, or a link to nothing) is a new drawing. Never waits: the file is read by
// loadScreenFile, which opens nothing but a regular file, and only up to its end
// mark.
DrawingFileCheck readDrawingFile(const std::string& name, WrapMode wrap = WrapMode::Dos);
