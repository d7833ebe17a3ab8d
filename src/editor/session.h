// The session: one user's way of working on a document. The editing position, the
// pen and brush, the view and overlay, the glyph set, insert mode and the help flags
// (EditorState); the notices and prompt of row 24; the clipboard; the tool that is on
// and what every tool keeps between keys; and what the status row last showed of the
// editing position. None of it is part of the drawing: undo leaves it alone, and F2
// writes none of it.
//
// A new session is a new value, every field at its start: nothing of an earlier
// drawing's tools, clipboard or notices carries over.
#pragma once

#include <string>

#include "editor/block_tool.h"
#include "editor/canvas_mouse.h"
#include "editor/clipboard.h"
#include "editor/notice.h"
#include "editor/state.h"
#include "editor/tool_state.h"
#include "editor/tools.h"

struct Session {
    EditorState state;
    Notices notices;
    CellBlock clipboard;
    // The tool that is on, and each tool's own state.
    ToolOn tool;
    BlockTool block;
    LineToolState line;
    PixelToolState pixel;
    MouseStroke stroke;
    // The editing position's row as the status row shows it (status_line.h).
    std::string shownDrawingRow;
};
