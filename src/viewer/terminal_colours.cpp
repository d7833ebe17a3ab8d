#include "viewer/terminal_colours.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

TerminalColours terminalColours() {
    int err = 0;
    // Reads the terminfo entry only: nothing is written to the terminal.
    if (setupterm(nullptr, STDOUT_FILENO, &err) != OK) return TerminalColours::Eight;
    const int colours = tigetnum(const_cast<char*>("colors"));
    const int pairs = tigetnum(const_cast<char*>("pairs"));
    del_curterm(cur_term);
    return colours >= 16 && pairs >= 16 * 8 ? TerminalColours::Sixteen : TerminalColours::Eight;
}
