// UTF-8 text: a drawing for today's terminals and text editors, as `cat` shows it
// in xterm and as the editor reads UTF-8 art.
//
//   Each row from column 1 up to its last cell that is not a default blank (a
//   never-written cell before it as a default blank), each cell in its colours, a
//   rendition sequence only where they change (as scene ANSI writes them, the first
//   one starting with "0" so that the terminal's colours before do not count), the
//   glyph as the UTF-8 form of its code page 437 glyph; CR LF after every row, a
//   coloured background reset before it, so that the text editor's lines are the
//   rows and a terminal that scrolls does not paint the new row; rows down to the
//   last one that is not all default blanks; ESC[0m at the end if the colours are
//   not the defaults.
//
// No end mark and no SAUCE record: the editor reads a file with a record as code
// page 437. A drawing whose text is ASCII alone starts with a byte order mark, so
// that it opens again as UTF-8 (with xterm's wrap, which the CR LF after a full row
// needs). Codes every reader acts on (9, 10, 13, 26, 27) cannot be cells here:
// they are written as blanks in their colours, and counted.
#pragma once

#include <string>

#include "format/scene_ansi.h"

struct Utf8Text {
    std::string bytes;
    int blankedControls = 0;
};

Utf8Text utf8TextBytes(const SceneCells& cells);
