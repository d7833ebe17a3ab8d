// What a terminal offers the search of the shortest sequence (shortest_sequence.h),
// each form as the bytes it takes: the motions, tabs, renditions, runs, erases and
// scrolls of its terminfo entry, and whether its rep repeats a glyph of more than
// one byte. An empty string or function is a form the terminal lacks. Also the two
// pieces every search needs: the cheapest rendition change and the cheapest motion
// between two cells, each built from these forms alone.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/vt_screen.h"

struct SearchCaps {
    int rows = 25, cols = 80;
    int scrollRows = 23; // rows 1 to scrollRows move as a region; the rest stay

    // Motions. cup is always there (1-based); the others may be missing.
    std::function<std::string(int row, int col)> cup;
    std::string home, cr, ht, cbt, cuf1, cub1, cuu1, cud1;
    std::function<std::string(int n)> cuf, cub, cuu, cud;
    std::function<std::string(int col)> hpa;
    std::function<std::string(int row)> vpa;
    int tabWidth = 8; // ht's stops, as the entry's `it` says; 0 for none known
    bool autoMargins = true, lateWrap = true;

    // Renditions: each attribute's SGR parameter ("31", "1"), joined into one
    // CSI ... m; a reset alone is resetAlone (the CSI part of sgr0), merged it is 0.
    std::array<std::string, 16> fg{}, bg{};
    std::string bold, blink, reverse;
    std::string defaultColours; // op's parameters ("39;49"), or ""
    std::string resetAlone = "\x1b[m";

    // Runs and erases.
    std::function<std::string(int n)> rep; // the glyph just written, n more
    bool repeatsWideGlyphs = false;        // rep repeats a UTF-8 glyph too
    std::function<std::string(int n)> ech;
    std::string el, el1, ed;
    bool backgroundErase = false; // bce: erased cells take the pen's background

    // Scrolling.
    std::function<std::string(int top, int bottom)> csr;
    std::string ind, ri;
    std::function<std::string(int n)> indn, rin, il, dl;

    std::string cursorHidden, cursorShown;
};

inline bool present(const std::function<std::string(int)>& f) {
    return f && !f(2).empty();
}

// The rendition a cell is written in (its text aside).
struct Pen {
    int fg = -1, bg = -1;
    bool bold = false, blink = false, reverse = false;
    bool operator==(const Pen&) const = default;
    uint32_t id() const {
        return uint32_t(fg + 1) | uint32_t(bg + 1) << 5 | uint32_t(bold) << 10 |
               uint32_t(blink) << 11 | uint32_t(reverse) << 12;
    }
};
constexpr int PEN_BITS = 13;

inline Pen penOf(const VtCell& c) {
    return Pen{c.fg, c.bg, c.bold, c.blink, c.reverse};
}

inline VtCell written(const std::string& text, const Pen& p) {
    VtCell c;
    c.text = text;
    c.fg = p.fg, c.bg = p.bg, c.bold = p.bold, c.blink = p.blink, c.reverse = p.reverse;
    return c;
}

// A blank shows only its background; anything else shows all it has.
inline bool isBlank(const VtCell& c) {
    return c.text == " " && !c.reverse;
}

inline bool looksSame(const VtCell& a, const VtCell& b) {
    if (isBlank(a) && isBlank(b)) return a.bg == b.bg;
    return a == b;
}

// The cheapest SGR from one pen to another: only what differs (where nothing has
// to go off), or a reset and what the new pen has. Remembered per pair.
class RenditionCosts {
  public:
    explicit RenditionCosts(const SearchCaps& caps) : caps_(caps) {}

    static constexpr int UNREACHABLE = 1 << 20;

    // The bytes, or "" where the pens are the same or the terminal cannot set `to`.
    const std::string& bytes(const Pen& from, const Pen& to) {
        const uint64_t key = uint64_t(from.id()) << PEN_BITS | to.id();
        auto it = memo_.find(key);
        if (it != memo_.end()) return it->second;
        return memo_.emplace(key, make(from, to)).first->second;
    }

    int cost(const Pen& from, const Pen& to) {
        if (from == to) return 0;
        const std::string& s = bytes(from, to);
        return s.empty() ? UNREACHABLE : int(s.size());
    }

  private:
    const SearchCaps& caps_;
    std::unordered_map<uint64_t, std::string> memo_;

    static std::string joined(const std::vector<std::string>& params) {
        std::string out = "\x1b[";
        for (std::size_t i = 0; i < params.size(); ++i) out += (i ? ";" : "") + params[i];
        return out + "m";
    }

    // The parameters that set what `to` has beyond `from`; false where one is missing.
    bool additions(const Pen& from, const Pen& to, std::vector<std::string>& out) const {
        auto add = [&](const std::string& p) {
            if (p.empty()) return false;
            out.push_back(p);
            return true;
        };
        if (to.fg != from.fg && !add(caps_.fg[std::size_t(to.fg)])) return false;
        if (to.bg != from.bg && !add(caps_.bg[std::size_t(to.bg)])) return false;
        if (to.bold && !from.bold && !add(caps_.bold)) return false;
        if (to.blink && !from.blink && !add(caps_.blink)) return false;
        if (to.reverse && !from.reverse && !add(caps_.reverse)) return false;
        return true;
    }

    std::string make(const Pen& from, const Pen& to) const {
        if (from == to) return "";
        std::string best;
        // The reset first, then what the new pen has.
        std::vector<std::string> params{"0"};
        if (additions(Pen{}, to, params))
            best = params.size() == 1 ? caps_.resetAlone : joined(params);
        // Only what differs, where nothing but the colours has to go back.
        const bool goesOff =
            (from.bold && !to.bold) || (from.blink && !to.blink) || (from.reverse && !to.reverse);
        if (!goesOff) {
            params.clear();
            Pen base = from;
            bool ok = true;
            if ((to.fg < 0 && from.fg >= 0) || (to.bg < 0 && from.bg >= 0)) {
                ok = !caps_.defaultColours.empty();
                params.push_back(caps_.defaultColours);
                base.fg = base.bg = -1;
            }
            if (ok && additions(base, to, params)) {
                std::string s = joined(params);
                if (best.empty() || s.size() < best.size()) best = s;
            }
        }
        return best;
    }
};

// The cheapest motion between two cells (1-based), from the entry's own motions:
// an absolute move, or a vertical part (relative, vpa) with a horizontal one
// (relative, tabs, hpa), either from the column the cursor is in or from column 1
// after cr. From a pending wrap (the cursor past the last column, which terminals
// keep differently) only cr, cup and hpa are trusted to start a motion.
class Motions {
  public:
    explicit Motions(const SearchCaps& caps) : caps_(caps) {}

    const std::string& bytes(int r0, int c0, bool pending, int r, int c) {
        const uint64_t key =
            uint64_t(((r0 * 256 + c0) * 2 + pending) * 256 + r) * 256 + uint64_t(c);
        auto it = memo_.find(key);
        if (it != memo_.end()) return it->second;
        return memo_.emplace(key, make(r0, c0, pending, r, c)).first->second;
    }

  private:
    const SearchCaps& caps_;
    std::unordered_map<uint64_t, std::string> memo_;

    static void keep(std::string& best, bool& found, const std::string& candidate) {
        if (!found || candidate.size() < best.size()) best = candidate, found = true;
    }

    static std::string times(const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    }

    static std::string counted(const std::function<std::string(int)>& f, int n) {
        return f ? f(n) : std::string();
    }

    int nextTab(int col) const {
        return std::min(caps_.cols,
                        (col - 1) / caps_.tabWidth * caps_.tabWidth + caps_.tabWidth + 1);
    }
    int previousTab(int col) const {
        return std::max(1, (col - 2) / caps_.tabWidth * caps_.tabWidth + 1);
    }

    // Along the row from column `from` to `to`; false where there is no way.
    bool horizontal(int from, int to, std::string& best) const {
        bool found = false;
        if (from == to) {
            best.clear();
            return true;
        }
        const int n = std::abs(to - from);
        const std::string& one = to > from ? caps_.cuf1 : caps_.cub1;
        const auto& many = to > from ? caps_.cuf : caps_.cub;
        if (!one.empty()) keep(best, found, times(one, n));
        if (std::string s = counted(many, n); !s.empty()) keep(best, found, s);
        if (std::string s = counted(caps_.hpa, to); !s.empty()) keep(best, found, s);
        // Tab stops on the way, then the rest by single steps or a count.
        if (caps_.tabWidth > 0) {
            const std::string& tab = to > from ? caps_.ht : caps_.cbt;
            int col = from;
            std::string steps;
            for (int k = 0; !tab.empty() && k < caps_.cols; ++k) {
                const int next = to > from ? nextTab(col) : previousTab(col);
                if (next == col) break;
                col = next;
                steps += tab;
                std::string rest;
                if (col == to || horizontalPlain(col, to, rest)) keep(best, found, steps + rest);
                if ((to > from && col >= to) || (to < from && col <= to)) break;
            }
        }
        return found;
    }

    // Without tabs: single steps, a count or hpa.
    bool horizontalPlain(int from, int to, std::string& best) const {
        bool found = false;
        if (from == to) return best.clear(), true;
        const int n = std::abs(to - from);
        const std::string& one = to > from ? caps_.cuf1 : caps_.cub1;
        const auto& many = to > from ? caps_.cuf : caps_.cub;
        if (!one.empty()) keep(best, found, times(one, n));
        if (std::string s = counted(many, n); !s.empty()) keep(best, found, s);
        if (std::string s = counted(caps_.hpa, to); !s.empty()) keep(best, found, s);
        return found;
    }

    bool vertical(int from, int to, std::string& best) const {
        bool found = false;
        if (from == to) return best.clear(), true;
        const int n = std::abs(to - from);
        const std::string& one = to > from ? caps_.cud1 : caps_.cuu1;
        const auto& many = to > from ? caps_.cud : caps_.cuu;
        if (!one.empty()) keep(best, found, times(one, n));
        if (std::string s = counted(many, n); !s.empty()) keep(best, found, s);
        if (std::string s = counted(caps_.vpa, to); !s.empty()) keep(best, found, s);
        return found;
    }

    std::string make(int r0, int c0, bool pending, int r, int c) const {
        std::string best = r == 1 && c == 1 && !caps_.home.empty() ? caps_.home : caps_.cup(r, c);
        bool found = true;
        if (pending && r0 == r && c0 == c) return "";
        std::string v, h;
        if (!caps_.cr.empty() && vertical(r0, r, v) && horizontal(1, c, h))
            keep(best, found, caps_.cr + v + h);
        if (pending) {
            if (std::string s = counted(caps_.hpa, c); !s.empty() && vertical(r0, r, v))
                keep(best, found, s + v);
            return best;
        }
        if (vertical(r0, r, v) && horizontal(c0, c, h)) keep(best, found, v + h);
        return best;
    }
};

// The parameters of an SGR string ("\x1b[31m" gives "31"), or "" where it is none.
inline std::string sgrParameters(const std::string& s) {
    if (s.size() < 4 || s.compare(0, 2, "\x1b[") != 0 || s.back() != 'm') return "";
    const std::string body = s.substr(2, s.size() - 3);
    return body.find_first_not_of("0123456789;") == std::string::npos ? body : "";
}

// The CSI ... m part of sgr0, without what designates or shifts character sets.
inline std::string resetPart(const std::string& sgr0) {
    const std::size_t at = sgr0.find("\x1b[");
    if (at == std::string::npos) return "\x1b[m";
    const std::size_t end = sgr0.find('m', at);
    return end == std::string::npos ? "\x1b[m" : sgr0.substr(at, end - at + 1);
}
