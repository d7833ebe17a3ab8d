#include <cstdio>
#include <unistd.h>

#include "console/ncurses_terminal.h"
#include "startup.h"

int main() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "tesseran: needs a terminal: run it in a terminal window\n");
        return 1;
    }
    auto terminal = openNcursesTerminal();
    if (!terminal) return 1;
    startEditor(*terminal);
}
