#include "console/terminfo_strings.h"

#include <functional>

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

std::string terminfoStrings(const char* name, const std::string& p1, const std::string& p2) {
    const char* cap = lookUp(name);
    if (cap == nullptr) return {};
    const char* s = tiparm(cap, p1.c_str(), p2.c_str());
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

std::function<std::string(int)> counted(const char* name) {
    if (terminfoRaw(name).empty()) return {};
    return [name](int n) { return terminfoString(name, n); };
}

// n times a one-line capability, for an entry with il1 or dl1 but no count.
std::function<std::string(int)> countedOrRepeated(const char* name, const char* one) {
    if (auto f = counted(name)) return f;
    std::string each = terminfoString(one);
    if (each.empty()) return {};
    return [each](int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += each;
        return out;
    };
}

// Whether the entry switches character sets by ISO 2022 designations (ESC ( or
// ESC ), as VT100s and their kin do), so that ESC ( B is understood.
bool designatesCharacterSets() {
    for (const char* name : {"enacs", "smacs", "rmacs"}) {
        std::string s = terminfoRaw(name);
        if (s.find("\x1b(") != std::string::npos || s.find("\x1b)") != std::string::npos)
            return true;
    }
    return false;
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

void readRunAndScrollStrings(TerminalStrings& s) {
    // rep takes the character as a parameter, one byte; the writer writes the glyph
    // itself (it may be UTF-8), so only what follows the character is kept.
    if (!terminfoRaw("rep").empty()) {
        s.repeatLast = [](int n) {
            const char* cap = lookUp("rep");
            const char* r = cap == nullptr ? nullptr : tiparm(cap, int('x'), n + 1);
            std::string out = usable(r) ? padded(r) : std::string();
            return out.size() > 1 && out[0] == 'x' ? out.substr(1) : std::string();
        };
    }
    s.eraseChars = counted("ech");
    s.clearToStart = terminfoString("el1");
    s.clearToBottom = terminfoString("ed");
    if (!terminfoRaw("csr").empty())
        s.scrollRegion = [](int top, int bottom) {
            return terminfoString("csr", top - 1, bottom - 1);
        };
    s.scrollUp = terminfoString("ind");
    s.scrollDown = terminfoString("ri");
    s.scrollUpBy = counted("indn");
    s.scrollDownBy = counted("rin");
    s.insertLines = countedOrRepeated("il", "il1");
    s.deleteLines = countedOrRepeated("dl", "dl1");

    // An earlier program may have left autowrap off (rmam), insert mode on (smir)
    // or line drawing in G0 (ESC ( 0, as a cat of a binary file does). An entry with
    // a scroll region of the VT100's form speaks the VT100's DECAWM even where it
    // names no smam (screen's and tmux's).
    std::string autowrap = terminfoString("smam");
    if (autowrap.empty() && terminfoFlag("am") && terminfoRaw("csr") == "\x1b[%i%p1%d;%p2%dr")
        autowrap = "\x1b[?7h";
    s.resetModes = autowrap + terminfoString("rmir");
    if (s.resetRendition.find("\x1b(B") == std::string::npos && designatesCharacterSets())
        s.resetModes += "\x1b(B";

    // Sync, an extended capability: 1 begins a frame, 2 ends it.
    if (!terminfoRaw("Sync").empty()) {
        s.syncBegin = terminfoString("Sync", 1);
        s.syncEnd = terminfoString("Sync", 2);
    }
}
