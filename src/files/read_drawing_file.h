// The file named on the editor's command line, checked and read before the terminal
// is touched, so that a file that cannot be edited is refused with one line on
// stderr rather than after the title screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "editor/document.h"
#include "files/document_record.h"
#include "format/load_screen.h"
#include "format/save_file.h"
#include "format/text_encoding.h"

// A screen file of a full drawing of 23 rows is under 50 kB whatever was drawn
// (the export bounds its header too), one of the tallest drawing (5,000 rows,
// every cell written) under 12 MB, and ANSI art from elsewhere some more. The reader streams,
// so the limit only keeps the start from reading a huge file (a sparse one of a
// terabyte) for ever; it is far above anything F2 writes, so a saved drawing
// always opens again.
inline constexpr size_t DRAWING_FILE_MAX = size_t(64) << 20;

// What the editor edits: the name F2 saves to, as given, and the screen the file
// draws when it exists (when it does not, F2 creates it).
struct DrawingFile {
    DrawingFile() = default;
    DrawingFile(std::string name_, std::optional<LoadedScreen> screen_,
                std::optional<FileIdentity> onDisk_ = std::nullopt)
        : name(std::move(name_)), screen(std::move(screen_)), onDisk(onDisk_) {}
    std::string name = EXPORT_FILE_NAME;
    std::optional<LoadedScreen> screen;
    // What stood at the name just before it was read (absent for a new drawing):
    // F2 asks before it replaces a file another program changed since. Unknown
    // for a drawing that was not read from the name.
    std::optional<FileIdentity> onDisk;
    // For a file read: its format (a file opened in the screen format stays one,
    // one read as UTF-8 is UTF-8 text), its SAUCE record, which reading its
    // characters got and why, the characters of UTF-8 art shown as stand-ins, and
    // the cells whose bright backgrounds (a record's iCE colours) came in as normal
    // ones.
    FileFormat format = FileFormat::Screen;
    std::optional<Sauce> sauce;
    EncodingReading encodingReading;
    WrapMode wrap = WrapMode::Dos; // the wrap the file was read with
    int standIns = 0;
    int iceCells = 0;
};

// How the command line asks a file to be read: the wrap at column 80 (by default
// the DOS console's for code page 437, xterm's for UTF-8 art) and its characters.
struct DrawingReading {
    std::optional<WrapMode> wrap;
    EncodingChoice encoding = EncodingChoice::Detect;
};

// A file's whole bytes as the editor takes them: our own screen files always as
// code page 437, other files as the reading says or as chooseEncoding finds.
DrawingFile drawingFromBytes(const std::string& name, std::string_view bytes,
                             const DrawingReading& reading);

struct DrawingFileCheck {
    DrawingFile file;
    // Why the file cannot be edited ("it is a directory"); empty when it can.
    std::string refusal;
};

// Refuses anything but a regular file of at most DRAWING_FILE_MAX bytes that can be
// read, and a name whose directory does not exist. A name that leads nowhere (no
// file, or a link to nothing) is a new drawing. Never waits: the file is read by
// readWholeScreenFile, which opens nothing but a regular file.
DrawingFileCheck readDrawingFile(const std::string& name, const DrawingReading& reading = {});
inline DrawingFileCheck readDrawingFile(const std::string& name, WrapMode wrap) {
    return readDrawingFile(name, DrawingReading{wrap});
}
