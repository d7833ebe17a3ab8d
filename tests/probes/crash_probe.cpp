// A program that takes the terminal as the editor does and then fails at the first
// key by a fault of its own: "stack" (the default) overflows its stack, "abort"
// calls abort(). The crash handler must still give the terminal back, and must take
// abort's SIGABRT, which the process sends itself, as the crash it is.
#include <cstdlib>
#include <string_view>

#include "console/terminfo_terminal.h"

namespace {

// Each call keeps a frame alive past the next call, so no compiler can turn the
// recursion into a loop; it ends only when the stack does.
[[gnu::noinline]] int deeper(volatile char* previous) {
    volatile char frame[1024];
    frame[0] = previous[0];
    if (frame[0] == 2) return 0; // never: the first frame holds 1
    return deeper(frame) + frame[1];
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view fault = argc > 1 ? argv[1] : "stack";
    auto terminal = openTerminfoTerminal(false);
    if (!terminal) return 1;
    PageCells page{};
    page[0] = Cell{'S', 7};
    terminal->present(page, CursorView{});
    while (!terminal->waitInput(-1, {})) {
    }
    if (fault == "abort") std::abort();
    volatile char first[1] = {1};
    return deeper(first);
}
