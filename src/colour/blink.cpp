#include "colour/blink.h"

#include "editor/context.h"
#include "editor/status_line.h"

// Sets the pen's blink switch and its status field together; five blanks overwrite the word when
// off.
void blinkOn(Context& ctx) {
    ctx.session.state.pen.blink = 1;
    writeStatusField(ctx, BLINK_COL, 23, "BLINK");
}

void blinkOff(Context& ctx) {
    ctx.session.state.pen.blink = 0;
    writeStatusField(ctx, BLINK_COL, 7, "     ");
}
