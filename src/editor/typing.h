// Putting characters on the canvas: typing, insert mode and delete-left.
#pragma once

#include "console/key.h"

// Types the key at the editing position (the main loop's step for every key that
// is not a command's).
void typeKey(Key key);

// Insert mode: shifts the row right from the editing position.
void insertShift();

// Ctrl+D and Backspace.
void deleteLeft();

// Tab / Ctrl+I.
void toggleInsert();
