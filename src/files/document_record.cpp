/*
 * Turns a drawing into the bytes a save writes and carries its SAUCE record from opening to
 * saving. openDocument stores the record twice in the document: its raw bytes, and its text fields
 * encoded as one string. recordToWrite later parses the raw bytes and lays the decoded fields over
 * them, and drawingBytes hands the result to the scene ANSI writer; the other two formats take no
 * record.
 */
#include "files/document_record.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "format/export_bytes.h"
#include "format/scene_ansi.h"
#include "format/utf8_text.h"

namespace {

// Each field as its length, a colon and its bytes: the fields may hold any byte.
void putField(std::string& out, std::string_view field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
}

// Takes one field off the front of text: "3:Sea0:" gives "Sea" and leaves "0:". Without a colon
// the rest is dropped, so every call on a non-empty text shortens it and the loop in
// decodeRecordFields ends.
std::string takeField(std::string_view& text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        text = {};
        return {};
    }
    size_t length = 0;
    for (const char ch : text.substr(0, colon))
        length = length * 10 + size_t(std::isdigit(uint8_t(ch)) ? ch - '0' : 0);
    // A length past the end gives just the bytes that are there.
    const std::string field{text.substr(colon + 1, length)};
    text.remove_prefix(std::min(text.size(), colon + 1 + length));
    return field;
}

} // namespace

bool drawingFits(const Document& doc, FileFormat format) {
    return format != FileFormat::Screen || doc.canvas.rows() <= CANVAS_ROWS;
}

const char* formatName(FileFormat format) {
    switch (format) {
    case FileFormat::Screen:
        return "screen file";
    case FileFormat::Scene:
        return "ANSI with SAUCE";
    case FileFormat::Utf8Text:
        return "UTF-8 text";
    }
    return "";
}

const char* formatWords(FileFormat format) {
    return format == FileFormat::Screen ? "" : formatName(format);
}

std::string encodeRecordFields(const RecordFields& fields) {
    // Fields that are all empty encode as "", not "0:0:0:", so a record without text equals no
    // record.
    if (fields == RecordFields{}) return {};
    std::string out;
    for (const std::string* f : {&fields.title, &fields.author, &fields.group}) putField(out, *f);
    // Comments carry no count: decoding takes whatever follows the third field, so they must stay
    // last.
    for (const std::string& line : fields.comments) putField(out, line);
    return out;
}

RecordFields decodeRecordFields(std::string_view text) {
    RecordFields fields;
    if (text.empty()) return fields;
    fields.title = takeField(text);
    fields.author = takeField(text);
    fields.group = takeField(text);
    while (!text.empty()) fields.comments.push_back(takeField(text));
    return fields;
}

RecordFields fieldsOf(const Sauce& sauce) {
    return {sauce.title, sauce.author, sauce.group, sauce.comments};
}

Sauce recordToWrite(const Document& doc) {
    Sauce sauce;
    if (std::optional<Sauce> opened = parseSauce(doc.recordRead))
        sauce = std::move(*opened);
    else
        sauce.date = sauceDate(std::time(nullptr));
    const RecordFields fields = decodeRecordFields(doc.recordFields);
    // Empty fields overwrite too, so a title the user cleared does not come back from the opened
    // record.
    sauce.title = fields.title;
    sauce.author = fields.author;
    sauce.group = fields.group;
    sauce.comments = fields.comments;
    return sauce;
}

std::string exportBytes(const Document& doc) {
    return exportBytes(doc.canvas.shadow(), doc.ansiResetPrefix);
}

bool drawingFitsScreenFile(const Document& doc) {
    return drawingFitsScreenFile(doc.canvas.shadow());
}

DrawingBytes drawingBytes(const Document& doc, FileFormat format) {
    return drawingBytes(doc, format, doc.canvas.shadow());
}

DrawingBytes drawingBytes(const Document& doc, FileFormat format, const CellGrid& grid) {
    if (format == FileFormat::Screen) return {exportBytes(grid, doc.ansiResetPrefix), 0};
    // The height comes from the document even when grid is a stamped copy.
    const SceneCells cells(grid, doc.ownRows);
    if (format == FileFormat::Utf8Text) {
        const Utf8Text text = utf8TextBytes(cells);
        return {text.bytes, text.blankedControls};
    }
    const SceneAnsi scene = sceneAnsiBytes(cells, recordToWrite(doc), doc.clearIce);
    return {scene.bytes, scene.blankedControls};
}

void openDocument(Document& doc, FileFormat format, const std::optional<Sauce>& record,
                  bool clearIce) {
    doc.fileFormat = format;
    // The comment block goes before the record, the order SAUCE has in a file.
    doc.recordRead = record ? record->readComments + record->readRecord : "";
    doc.clearIce = clearIce;
    doc.recordFields = record ? encodeRecordFields(fieldsOf(*record)) : "";
}
