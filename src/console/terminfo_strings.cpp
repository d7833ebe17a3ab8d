#include "console/terminfo_strings.h"

#include <curses.h>
#include <term.h>

namespace {

// tputs hands its output to a plain function, one byte at a time.
std::string* g_collected = nullptr;

int collect(int ch) {
    g_collected->push_back(char(ch));
    return ch;
}

bool usable(const char* s) {
    return s != nullptr && s != reinterpret_cast<const char*>(-1);
}

const char* lookUp(const char* name) {
    const char* s = tigetstr(name);
    return usable(s) ? s : nullptr;
}

std::string padded(const char* s) {
    std::string out;
    if (s == nullptr) return out;
    g_collected = &out;
    tputs(s, 1, collect);
    g_collected = nullptr;
    return out;
}

} // namespace

bool loadTerminfo(int fd) {
    int err = 0;
    return setupterm(nullptr, fd, &err) == OK;
}

std::string terminfoString(const char* name) {
    return padded(lookUp(name));
}

std::string terminfoString(const char* name, int p1) {
    const char* cap = lookUp(name);
    if (cap == nullptr) return {};
    const char* s = tiparm(cap, p1);
    return usable(s) ? padded(s) : std::string();
}

std::string terminfoString(const char* name, int p1, int p2) {
    const char* cap = lookUp(name);
    if (cap == nullptr) return {};
    const char* s = tiparm(cap, p1, p2);
    return usable(s) ? padded(s) : std::string();
}

std::string terminfoRaw(const char* name) {
    const char* s = lookUp(name);
    return s == nullptr ? std::string() : std::string(s);
}

bool terminfoFlag(const char* name) {
    return tigetflag(name) > 0;
}

int terminfoNumber(const char* name) {
    int n = tigetnum(name);
    return n >= 0 ? n : -1;
}
