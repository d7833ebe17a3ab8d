// The file behind the drawing: which of the three formats F2 writes (the screen
// file, the archives' scene ANSI with its SAUCE record, or UTF-8 text), the record
// the file was opened with, and the bytes a save writes. Which format follows the
// file: a file opened in the screen format, and a new name ending in ".scr"
// (TESSERAN.SCR among them), take the screen file; a file read as UTF-8 takes UTF-8
// text; every other file opened or named takes scene ANSI. A save under another
// name (Alt+S) may choose any of them. A drawing taller than 23 rows has no screen
// file.
//
// All of it is the document's (fileFormat, recordRead, clearIce, recordFields).
// The record's text fields (title, author, group, comments) are part of the
// document: recordFields, encoded here, so that the history keeps their changes
// and modified sees them. Every other byte of an opened record is kept as read
// (sauce.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cell/grid.h"
#include "editor/document.h"
#include "format/file_format.h"
#include "format/sauce.h"

// Whether a drawing of its height can be saved in format.
bool drawingFits(const Document& doc, FileFormat format);

// "screen file", "ANSI with SAUCE", "UTF-8 text": as the save-as prompt names them.
const char* formatName(FileFormat format);

// What the save notice says of the format: the screen file has no words of its own.
const char* formatWords(FileFormat format);

// The fields a user edits, and their form in the document's recordFields.
struct RecordFields {
    std::string title, author, group;
    std::vector<std::string> comments;
    bool operator==(const RecordFields&) const = default;
};
std::string encodeRecordFields(const RecordFields& fields);
RecordFields decodeRecordFields(std::string_view text);
RecordFields fieldsOf(const Sauce& sauce);

// The record a save writes: the opened one (or a new one dated now) with the
// fields of the document's recordFields.
Sauce recordToWrite(const Document& doc);

struct DrawingBytes {
    std::string bytes;
    int blankedControls = 0; // cells of codes scene ANSI cannot hold, written as blanks
};

// The screen file of the drawing and its prefix, as F2 writes it (exportBytes), and
// whether the drawing is one screen (drawingFitsScreenFile).
std::string exportBytes(const Document& doc);
bool drawingFitsScreenFile(const Document& doc);

// The file as F2 writes it in format, from the drawing, its prefix and its record.
DrawingBytes drawingBytes(const Document& doc, FileFormat format);
// The same with cells in place of the drawing's (a copy of it with a float stamped).
DrawingBytes drawingBytes(const Document& doc, FileFormat format, const CellGrid& cells);

// The file as opened: its format and record (none, or as read).
void openDocument(Document& doc, FileFormat format, const std::optional<Sauce>& record,
                  bool clearIce);
