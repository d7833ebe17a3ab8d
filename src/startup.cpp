#include "startup.h"

#include "console/console.h"
#include "editor/main_loop.h"
#include "editor/state.h"

void startEditor(Terminal& terminal) {
    attachConsole(terminal);
    resetEditorState();
    mainLoop({});
}
