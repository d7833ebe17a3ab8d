// The file behind the drawing: which of the two formats F2 writes (the screen file,
// or the archives' scene ANSI with its SAUCE record), the record the file was
// opened with, and the bytes a save writes. Which format follows the file: a file
// opened in the screen format, and a new name ending in ".scr" (TESSERAN.SCR
// among them), take the screen file; every other file opened or named takes
// scene ANSI. A drawing taller than 23 rows has no screen file.
//
// The record's text fields (title, author, group, comments) are part of the
// document: they live in editorState.recordFields, encoded here, so that the
// history keeps their changes and modified sees them. Every other byte of an
// opened record is kept as read (sauce.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/sauce.h"

enum class FileFormat { Screen, Scene };

struct DrawingDocument {
    FileFormat format = FileFormat::Screen;
    std::optional<Sauce> opened; // the record the file was opened with
    bool clearIce = false;       // bright backgrounds came in as normal ones
};

extern DrawingDocument drawingDocument;

// The format a name calls for when no file of that name was opened.
FileFormat formatForName(std::string_view name);

// Whether a drawing of its height can be saved in format.
bool drawingFits(FileFormat format);

// "ANSI with SAUCE" for scene ANSI; the screen file has no words of its own.
const char* formatWords(FileFormat format);

// The fields a user edits, and their form in editorState.recordFields.
struct RecordFields {
    std::string title, author, group;
    std::vector<std::string> comments;
    bool operator==(const RecordFields&) const = default;
};
std::string encodeRecordFields(const RecordFields& fields);
RecordFields decodeRecordFields(std::string_view text);
RecordFields fieldsOf(const Sauce& sauce);

// The record a save writes: the opened one (or a new one dated now) with the
// fields of editorState.recordFields.
Sauce recordToWrite();

struct DrawingBytes {
    std::string bytes;
    int blankedControls = 0; // cells of codes scene ANSI cannot hold, written as blanks
};

// The file as F2 writes it in format, from the drawing, its prefix and its record.
DrawingBytes drawingBytes(FileFormat format);

// The document's start: nothing opened, the format of saveName.
void resetDrawingDocument(const std::string& saveName);
