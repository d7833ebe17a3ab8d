#include "colour/blink.h"

#include "editor/state.h"
#include "editor/status_line.h"

void blinkOn() {
    editorState.penBlink = 1;
    if (editorState.penFg < 16) editorState.penFg += 16;
    writeStatusField(BLINK_COL, 23, "BLINK");
}

void blinkOff() {
    editorState.penBlink = 0;
    if (editorState.penFg > 15) editorState.penFg -= 16;
    writeStatusField(BLINK_COL, 7, "     ");
}
