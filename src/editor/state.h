// The editor's two global records. EditorState holds the editing position, the pen,
// the modes, the view and overlay the screen is composed with, and the flags of the
// help and key protocols; the drawing itself (ShadowCanvas, canvas.h) holds every
// cell, in numbers, and is written by the canvas alone.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "cell/cell.h"
#include "cell/grid.h"
#include "editor/screen_view.h"
#include "format/ansi_codes.h"
#include "format/file_format.h"

inline constexpr int STATUS_ROW = 25;

// Page roles.
inline constexpr int canvasPage = 0;
inline constexpr int helpPage = 1;
inline constexpr int menuPage = 2;
inline constexpr int warningPage = 3;
// Screens of their own beyond the first four.
inline constexpr int titlePage = 4;
inline constexpr int glyphTablePage = 5;
inline constexpr int recordFormPage = 6; // the SAUCE record's form (Alt+I)
// The help's second page: every key beyond the first. It is drawn once at start-up,
// so no other screen may borrow it.
inline constexpr int moreKeysPage = 7;

// Where F2 saves when the command line names no file: the current directory.
inline constexpr const char* EXPORT_FILE_NAME = "TESSERAN.SCR";

// The colours and the blink switch the next character is drawn with, kept as one
// value so that the blink shown and the blink recorded cannot part.
struct Pen {
    int colour = 7;     // 0-15
    int background = 0; // 0-7
    int blink = 0;      // 0 or 1
    bool operator==(const Pen&) const = default;
};

struct EditorState {
    int cursorCol = 1; // 1-80
    int cursorRow = 1; // a row of the drawing, 1 to canvas.rows()
    // Which rows of the drawing the screen shows, and what a tool shows over them.
    View view;
    Overlay overlay;
    Pen pen;
    // The pen as setColors takes it: the colour, plus 16 while blink is on.
    int penFg() const { return blinkingForeground(penStyle()); }
    int penBg() const { return pen.background; }
    // As blinkMap records it.
    int penBlink() const { return pen.blink; }
    // The style the pen draws in.
    Style penStyle() const {
        return {uint8_t(pen.colour), uint8_t(pen.background), pen.blink != 0};
    }
    int glyphSet = 1; // 1-4
    int insertMode = 0;
    int helpShown = 0;
    int helpBusy = 0;
    int helpPending = 0;
    // 1 while drawing or prefix differ from what was last saved or opened (always
    // before the first); written by the history alone (history.h).
    int modified = 1;
    // What a mouse stroke paints: the last glyph typeKey wrote, a full block before
    // the first.
    uint8_t brush = 219;
    std::string ansiResetPrefix = std::string{ESC} + "[0";
    // The format F2 writes to saveName; the SAUCE record (COMNT block and record) the
    // file was opened with, as read ("" for none), which a save keeps; and whether
    // bright backgrounds came in as normal ones, so that the record's iCE flag goes.
    FileFormat fileFormat = FileFormat::Screen;
    std::string recordRead;
    bool clearIce = false;
    // The title, author, group and comments of the file's SAUCE record as the export
    // encodes them (files/document_record.h); part of the document like the prefix:
    // the history keeps its changes and modified sees them.
    std::string recordFields;
    // The drawing's own height, which scene ANSI keeps however tall the canvas shows
    // it: a new drawing's 23, an opened file's rows (as far as it printed, or as its
    // record says), or what Alt+R set. Part of the document like the prefix.
    int ownRows = CANVAS_ROWS;
    // The file F2 writes: the command line's FILE as given, or EXPORT_FILE_NAME.
    std::string saveName = EXPORT_FILE_NAME;
    // Only a run's first successful save keeps the file it replaces.
    bool savedOnce = false;
    // Row 24 (notice.h). A message (a save's outcome, what an opened file left out)
    // stands there until the next key after the canvas page was on view with it.
    bool noticeShown = false;
    bool noticeSeen = false;      // the canvas page was on view since it was shown
    unsigned long noticeKeys = 0; // keys taken when it was shown, or first seen
    int noticeColour = 7;
    std::string noticeText;
    // Notices that came with the one shown, each to be shown at a key of its own.
    std::deque<std::pair<std::string, int>> noticesWaiting; // text, colour
    bool promptShown = false;                               // a prompt or question owns the row
    std::string promptText;
    std::string toolStatus; // a tool's status line, shown when nothing else is
};

extern EditorState editorState;

struct DecodedAttr {
    int blink;
    int background;
    int foreground;
    bool operator==(const DecodedAttr&) const = default;
};

DecodedAttr decodeAttr(int attribute);

// Both records back to their start values, with an empty history, and the canvas
// page composed from them (start-up, and the test fixtures, after attachConsole).
void resetEditorState();
