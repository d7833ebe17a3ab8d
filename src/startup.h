// Brings the editor up and runs it; the program ends inside the exit command.
#pragma once

#include "console/terminal.h"

[[noreturn]] void startEditor(Terminal& terminal);
