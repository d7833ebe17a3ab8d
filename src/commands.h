// The main loop's control and extended keys and the key-event registrations. They name commands
// of every part of the editor, so they are filled in here, above them all.
#pragma once

#include <span>

#include "editor/main_loop.h"

MainLoopKeys mainLoopKeys();

// F1-F10 and the arrows, from now on acting at once everywhere on ctx, which must
// live as long as the console keeps the handlers (until the next attachConsole).
void registerKeyEvents(Context& ctx);
