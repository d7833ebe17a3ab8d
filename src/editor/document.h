// The document: a drawing and what belongs to its file. The drawing (the canvas
// over its grid), its history, its own height, its whole-screen colours
// (ansiResetPrefix), its SAUCE record, whether it changed since it was saved or
// opened (modified), the format F2 writes and the name it writes to with what F2
// knows of the file there, how its file was read, and its colour mode.
//
// A new drawing is a new Document, every field at its start value; the history
// begins empty with it. The canvas reports every write to this document's history,
// so its steps keep the drawing and the text fields the history names (the prefix,
// ownRows, recordFields) together.
//
// Who writes what: the cells and the height only the canvas (canvas.h); modified
// only the history (history.h); the record's fields the record form and the history;
// fileFormat, recordRead and clearIce opening (openDocument) and saving; saveName,
// savedOnce and saveGuard opening and saving (files/).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/canvas.h"
#include "editor/history.h"
#include "format/file_format.h"
#include "format/save_file.h"
#include "format/screen_reader.h"
#include "format/text_encoding.h"

// Where F2 saves when the command line names no file: the current directory.
inline constexpr const char* EXPORT_FILE_NAME = "TESSERAN.SCR";

// A new drawing's ansiResetPrefix: the escape character and "[0".
inline constexpr std::string_view START_RESET_PREFIX = "\x1b[0";

// How the cells' colours are read: blink mode, 8 backgrounds and the attribute's
// bit 7 the blink.
enum class DrawingColourMode : uint8_t { Blink };

// How the file's characters and wrap were read (a new drawing's: code page 437, the
// DOS console's wrap).
struct DocumentReading {
    TextEncoding encoding = TextEncoding::Cp437;
    WrapMode wrap = WrapMode::Dos;
};

// What the opened file held that the drawing does not keep, beside what the reader
// left out: the characters of UTF-8 art shown as stand-ins, and what its SAUCE
// record says of the art: its width in columns where that is not 80, and the cells
// whose iCE backgrounds (blink standing for bright) came in dimmed.
struct OpenedLosses {
    int standIns = 0;
    int width = 0;
    int iceCells = 0;
};

// What F2 knows of the file at the save name before it replaces it
// (files/save_questions.h asks from it).
struct SaveGuard {
    // What stood at the save name when it was opened or last saved; taken (known)
    // only when a file was opened or saved.
    bool known = false;
    FileIdentity onDisk;
    bool savedOnce = false; // the identity is a save's, not the opening's
    // What the opened file held that the canvas does not, until a save over it.
    LeftOut leftOut;
    OpenedLosses losses;
    bool readOnlyAccepted = false;
};

class Document {
  public:
    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Its steps, budget and the copy of what was last saved or opened.
    History history;
    // The drawing: rows() rows of 80 cells, written through it alone.
    Canvas canvas;

    // Head of the exported file's first escape sequence; Ctrl+B and Ctrl+F append
    // the whole-screen colours, the wipe sets it back. Part of every history step.
    std::string ansiResetPrefix{START_RESET_PREFIX};
    // 1 while the drawing, its height, the prefix, its own height or the record's
    // fields differ from what was last saved or opened (always before the first);
    // written by the history alone.
    int modified = 1;
    // The drawing's own height, which scene ANSI keeps however tall the canvas shows
    // it: a new drawing's 23, an opened file's rows (as far as it printed, or as its
    // record says), or what Alt+R set. Part of every history step.
    int ownRows = CANVAS_ROWS;
    // The format F2 writes to saveName; the SAUCE record (COMNT block and record) the
    // file was opened with, as read ("" for none), which a save keeps; and whether
    // bright backgrounds came in as normal ones, so that the record's iCE flag goes.
    FileFormat fileFormat = FileFormat::Screen;
    std::string recordRead;
    bool clearIce = false;
    // The title, author, group and comments of the record as the export encodes them
    // (files/document_record.h). Part of every history step.
    std::string recordFields;
    // The file F2 writes: the command line's FILE as given, or EXPORT_FILE_NAME.
    std::string saveName = EXPORT_FILE_NAME;
    // Only a run's first successful save keeps the file it replaces.
    bool savedOnce = false;
    SaveGuard saveGuard;
    DocumentReading reading;
    DrawingColourMode colourMode = DrawingColourMode::Blink;
};
