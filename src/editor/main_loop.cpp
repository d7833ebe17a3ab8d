#include "editor/main_loop.h"

#include "console/console.h"
#include "editor/state.h"

void mainLoop(std::span<const ControlKey>) {
    for (;;) waitForInput();
}
