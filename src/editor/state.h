// The editor's two global records. EditorState holds the editing position, the pen,
// the modes and the flags of the help and key protocols; ShadowCanvas holds, for
// every cell of the drawing area, what the editor last wrote there, in numbers. The
// export writes the file from the shadow canvas alone, so every command that writes
// a canvas cell records it here in the same step.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int CANVAS_COLS = 80;
inline constexpr int CANVAS_ROWS = 23;
inline constexpr int STATUS_ROW = 25;

// Page roles.
inline constexpr int canvasPage = 0;
inline constexpr int helpPage = 1;
inline constexpr int menuPage = 2;
inline constexpr int warningPage = 3;

inline constexpr char ESC = 27;

// Where F2 saves when the command line names no file: the current directory.
inline constexpr const char* EXPORT_FILE_NAME = "TESSERAN.SCR";

struct EditorState {
    int cursorCol = 1; // 1-80
    int cursorRow = 1; // 1-23
    int penFg = 7;     // 0-15, plus 16 while blink is on
    int penBg = 0;     // 0-7
    int penBlink = 0;
    int glyphSet = 1; // 1-4
    int insertMode = 0;
    int helpShown = 0;
    int helpBusy = 0;
    int helpPending = 0;
    int modified = 1;
    std::string pendingKey;
    std::string ansiResetPrefix = std::string{ESC} + "[0";
    // The file F2 writes: the command line's FILE as given, or EXPORT_FILE_NAME.
    std::string saveName = EXPORT_FILE_NAME;
    // Only a run's first successful save keeps the file it replaces.
    bool savedOnce = false;
    // A message (a save's outcome, what an opened file left out) stands on row 24
    // until the next key.
    bool noticeShown = false;
    unsigned long noticeKeys = 0; // keys taken when it was shown
};

// Indexed [column][row], both 1-based; index 0 is never used.
struct ShadowCanvas {
    uint8_t fgMap[CANVAS_COLS + 1][CANVAS_ROWS + 1];
    uint8_t bgMap[CANVAS_COLS + 1][CANVAS_ROWS + 1];
    uint8_t glyphMap[CANVAS_COLS + 1][CANVAS_ROWS + 1];
    uint8_t blinkMap[CANVAS_COLS + 1][CANVAS_ROWS + 1];
};

extern EditorState editorState;
extern ShadowCanvas shadowCanvas;

struct DecodedAttr {
    int blink;
    int background;
    int foreground;
    bool operator==(const DecodedAttr&) const = default;
};

DecodedAttr decodeAttr(int attribute);

// Every cell back to foreground 7, background 0, nothing written, steady.
void resetShadow();

// Both records back to their start values (start-up, and the test fixtures).
void resetEditorState();
