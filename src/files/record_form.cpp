/*
 * Runs a modal form over the record's text and puts an accepted answer back into the document. The
 * fields are decoded into a row of line editors, edited in a key loop, and rebuilt from the edited
 * lines by position alone, so the order in formFields and the indexes in fieldsFromForm must
 * change together. The document stays untouched until the form has closed, and is written only
 * when the answer differs from what the form began with.
 */
#include "files/record_form.h"

#include "console/console.h"
#include "editor/context.h"
#include "editor/line_edit.h"
#include "editor/main_loop.h"
#include "format/ansi_codes.h"
#include "format/sauce.h"

namespace {

// The labels start at column 3 and the longest, "Comments", ends at column 10; a comment line of
// 64 then fills columns 12 to 75.
constexpr int FIELD_COL = 12;
constexpr int FIRST_FIELD_ROW = 5;
constexpr int COMMENT_ROW = 10;
constexpr uint8_t TAB = 9, ENTER = 13;

struct FormField {
    const char* label;
    int row;
    LineEdit line;
};

std::vector<FormField> formFields(const RecordFields& f) {
    std::vector<FormField> fields = {
        {"Title", FIRST_FIELD_ROW, LineEdit(f.title, SAUCE_TITLE_SIZE)},
        {"Author", FIRST_FIELD_ROW + 1, LineEdit(f.author, SAUCE_AUTHOR_SIZE)},
        {"Group", FIRST_FIELD_ROW + 2, LineEdit(f.group, SAUCE_GROUP_SIZE)},
    };
    // A record with fewer comment lines gets empty ones, so there are 3 + 8 = 11 fields whatever
    // the record holds.
    for (int i = 0; i < FORM_COMMENT_LINES; ++i) {
        const std::string line = size_t(i) < f.comments.size() ? f.comments[size_t(i)] : "";
        fields.push_back(
            {i == 0 ? "Comments" : "", COMMENT_ROW + i, LineEdit(line, SAUCE_COMMENT_SIZE)});
    }
    return fields;
}

void putAt(int row, int col, int fg, int bg, std::string_view text) {
    setColors(fg, bg);
    moveCursor(row, col);
    putText(text);
}

// Paints the field to its full limit, with blanks after the text, so that a deleted character
// leaves nothing behind.
void drawField(const FormField& field) {
    setColors(15, 1);
    moveCursor(field.row, FIELD_COL);
    for (size_t i = 0; i < field.line.limit; ++i)
        putGlyph(i < field.line.text.size() ? uint8_t(field.line.text[i]) : ' ');
}

void drawForm(const std::vector<FormField>& fields, FileFormat format) {
    setColors(7, 0);
    clearScreen();
    putAt(2, 3, 15, 0, "SAUCE record: what the art archives show of the drawing");
    for (const FormField& f : fields) {
        putAt(f.row, 3, 7, 0, f.label);
        drawField(f);
    }
    if (format != FileFormat::Scene) {
        putAt(20, 3, 14, 0,
              format == FileFormat::Screen
                  ? "A screen file has no room for this record: it is written when the"
                  : "UTF-8 text has no room for this record: it is written when the");
        putAt(21, 3, 14, 0, "drawing is saved as ANSI with SAUCE (Alt+S, Tab chooses the format).");
    }
    putAt(23, 3, 7, 0, "Tab or Down: next field   Up: field before   Enter: accept   Esc: cancel");
}

// The form's answer, or nothing after Esc.
std::optional<RecordFields> runForm(const RecordFields& start, FileFormat format) {
    std::vector<FormField> fields = formFields(start);
    ModalKeys modal(F_KEY_EVENTS, ARROW_EVENTS);
    // The form is drawn while the old page still shows, and the second setPages brings it up
    // complete.
    setPages(recordFormPage, visiblePage());
    drawForm(fields, format);
    setPages(recordFormPage, recordFormPage);
    size_t at = 0;
    for (;;) {
        FormField& f = fields[at];
        moveCursor(f.row, FIELD_COL + int(f.line.cursor));
        const Key key = waitKey();
        if (key.code == ESC) return std::nullopt;
        if (key.code == ENTER) break;
        if (key.code == TAB || (key.code == 0 && key.scan == scan::DOWN)) {
            at = (at + 1) % fields.size();
        } else if (key.code == 0 && key.scan == scan::UP) {
            // The size is added first because size_t cannot go below zero: from field 0, (0 + 11 -
            // 1) % 11 gives 10, the last comment line.
            at = (at + fields.size() - 1) % fields.size();
        } else if (f.line.apply(key)) {
            drawField(f);
        }
    }
    std::vector<std::string> lines;
    for (const FormField& f : fields) lines.push_back(f.line.text);
    // Comment lines past the eighth have no field, so they are carried over from the start: of
    // ten, the last two.
    const std::vector<std::string> kept =
        start.comments.size() > size_t(FORM_COMMENT_LINES)
            ? std::vector<std::string>(start.comments.begin() + FORM_COMMENT_LINES,
                                       start.comments.end())
            : std::vector<std::string>{};
    return fieldsFromForm(lines, kept);
}

} // namespace

RecordFields fieldsFromForm(const std::vector<std::string>& lines,
                            const std::vector<std::string>& kept) {
    RecordFields f;
    f.title = lines.at(0);
    f.author = lines.at(1);
    f.group = lines.at(2);
    f.comments.assign(lines.begin() + 3, lines.end());
    // Trimmed only after kept is joined on, so blank form lines in front of kept text stay and
    // hold its place.
    f.comments.insert(f.comments.end(), kept.begin(), kept.end());
    while (!f.comments.empty() && f.comments.back().empty()) f.comments.pop_back();
    return f;
}

void editRecord(Context& ctx) {
    Document& doc = ctx.document;
    const RecordFields start = decodeRecordFields(doc.recordFields);
    std::optional<RecordFields> answer;
    {
        DrawElsewhere keep;
        answer = runForm(start, doc.fileFormat);
    }
    setPages(canvasPage, canvasPage);
    ctx.session.state.helpShown = 0;
    // The form changed the colours, so the pen's are set again.
    setStyle(ctx.session.state.penStyle());
    if (answer && *answer != start) {
        HistoryStep step(doc); // undo takes the record back
        doc.recordFields = encodeRecordFields(*answer);
    }
    showEditingPosition(ctx);
}
