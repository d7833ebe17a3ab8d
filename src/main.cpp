// The editor's entry: the command line, the terminal check, and the one place that
// picks the terminal backend.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "console/ncurses_terminal.h"
#include "startup.h"

namespace {

constexpr const char* USAGE = "usage: tesseran [--help | --version]";

void printHelp() {
    std::printf("%s\n\n"
                "Tesseran draws an 80 x 23 colour screen of text and code page 437 glyphs and\n"
                "exports it with F2 as TESSERAN.SCR in the current directory, a file of ANSI\n"
                "escape sequences that redraws the picture on an ANSI terminal.\n\n"
                "Keys: F1 help, F2 export, F3-F6 glyph set 1-4, F7/F8 blink on/off,\n"
                "F9/F10 pen foreground/background, Alt+1 ... Alt+0 stand for F1 ... F10,\n"
                "Tab insert mode, Ctrl+D or Backspace delete left, Ctrl+B/Ctrl+F recolour\n"
                "the whole screen, Ctrl+R scatter a glyph, Ctrl+W wipe, Esc exit.\n\n"
                "It needs a terminal of at least 80 x 25. See tesseran(1).\n",
                USAGE);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            printHelp();
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::printf("tesseran %s\n", TESSERAN_VERSION);
            return 0;
        }
        std::fprintf(stderr, "tesseran: unexpected argument '%s'; %s\n", argv[1], USAGE);
        return 2;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "tesseran: needs a terminal: run it in a terminal window\n");
        return 1;
    }
    auto terminal = openNcursesTerminal();
    if (!terminal) return 1;
    startEditor(*terminal);
}
