// The colours of a cell as the writers of scene ANSI and UTF-8 text put them in a
// file, and the rendition sequence's codes from one set of colours to the next:
// "0" first wherever bold or blink must go off, then "1" (bright foreground), "5"
// (blink), "3x", "4x" as they differ.
#pragma once

#include <string>

#include "format/load_screen.h"

// A cell's own colours; a never-written cell's are the defaults.
Style sceneColoursOf(const CanvasCell& cell);

// The glyph a cell is written as: a blank for a cell never written and for a code
// every reader acts on (isSceneControlCode).
uint8_t writtenGlyph(const CanvasCell& cell);

// A cell a file may leave out at a row's end, since it reads back as what it is
// written as: a blank in the default colours (a code written as one among them), or
// a cell never written.
bool isDefaultBlank(const CanvasCell& cell);

// Anything drawn, a code that is written as a blank among it.
bool holdsAnything(const CanvasCell& cell);

// The codes that take a terminal from now to want ("0;1;31"), "" when they are
// alike; now becomes want.
std::string renditionCodes(Style& now, const Style& want);
