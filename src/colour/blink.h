// F7 and F8: the pen's blink switch and its indicator in the status row.
#pragma once

void blinkOn();  // F7
void blinkOff(); // F8
