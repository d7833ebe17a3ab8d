// F7 and F8: the pen's blink switch and its indicator in the status row.
#pragma once

class Context;

void blinkOn(Context& ctx);  // F7
void blinkOff(Context& ctx); // F8
