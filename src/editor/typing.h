// Putting characters on the canvas: typing, insert mode and delete-left.
#pragma once

#include <cstdint>

#include "console/key.h"

class Context;

// Types the key at the editing position (the main loop's step for every key that
// is not a command's).
void typeKey(Context& ctx, Key key);

// Writes the glyph at the editing position in the pen's colours as one step (insert
// mode shifting the row first), makes it the brush and moves on, as typing does.
void typeGlyph(Context& ctx, uint8_t glyph);

// Insert mode: shifts the row right from the editing position.
void insertShift(Context& ctx);

// Ctrl+D and Backspace.
void deleteLeft(Context& ctx);

// Tab / Ctrl+I.
void toggleInsert(Context& ctx);
