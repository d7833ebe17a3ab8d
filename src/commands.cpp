#include "commands.h"

#include "console/console.h"
#include "editor/typing.h"

namespace {

// In the order the main loop tests them.
const ControlKey CONTROL_KEYS[] = {
    {4, deleteLeft},    // Ctrl+D
    {8, deleteLeft},    // Backspace
    {9, toggleInsert},  // Tab, Ctrl+I
    {13, newLine},      // Enter
};

}  // namespace

std::span<const ControlKey> controlKeys() { return CONTROL_KEYS; }

void registerKeyEvents() {
    onKeyEvent(11, cursorUp);
    onKeyEvent(12, cursorLeft);
    onKeyEvent(13, cursorRight);
    onKeyEvent(14, cursorDown);
}
