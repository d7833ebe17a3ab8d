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

std::string terminfoString(const char* name, int p1, int p2, int p3, int p4) {
    const char* cap = lookUp(name);
    if (cap == nullptr) return {};
    const char* s = tiparm(cap, p1, p2, p3, p4);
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

namespace {

// The VGA text mode's colours as 0xRRGGBB, in terminal colour order (red 1, blue
// 4): the PC's brown is colour 3, its bright red colour 9.
constexpr unsigned VGA_COLOURS[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

// initc takes 0-1000; rounded up, so that the terminal's v * 255 / 1000, cut
// down, comes back to the byte (0x55 is 334, not 333).
int perMille(unsigned byte) {
    return int((byte * 1000 + 254) / 255);
}

} // namespace

std::string vgaPaletteBytes() {
    if (!terminfoFlag("ccc")) return {};
    std::string out;
    for (int n = 0; n < 16; ++n) {
        const unsigned rgb = VGA_COLOURS[n];
        const std::string one = terminfoString("initc", n, perMille(rgb >> 16),
                                               perMille((rgb >> 8) & 0xFF), perMille(rgb & 0xFF));
        if (one.empty()) return {};
        out += one;
    }
    return out;
}

std::string terminalPaletteBytes() {
    const std::string own = terminfoString("oc");
    return own.empty() ? std::string("\x1b]104\x07") : own;
}
