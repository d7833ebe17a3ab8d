/*
 * Sets the pen's blink state, then repaints its status field to match.
 */
#include "colour/blink.h"

#include "editor/state.h"
#include "editor/status_line.h"

void blinkOn() {
    editorState.pen.blink = 1;
    writeStatusField(BLINK_COL, 23, "BLINK");
}

void blinkOff() {
    editorState.pen.blink = 0;
    // Five spaces, one per letter, erase BLINK.
    writeStatusField(BLINK_COL, 7, "     ");
}
