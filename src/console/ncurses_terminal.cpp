#include "console/ncurses_terminal.h"

std::unique_ptr<Terminal> openNcursesTerminal() { return nullptr; }
