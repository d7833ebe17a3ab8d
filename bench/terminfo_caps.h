// The search's forms (search_caps.h) from the terminfo entry loaded for $TERM: every
// motion, tab, rendition, run, erase and scroll the entry has, the runs and scrolls
// read as the editor's own backend reads them. Also the strings the bench credits
// apart from the shortest (the resets after an earlier program, synchronized output).
#pragma once

#include <string>

#include "console/terminal_writer.h"
#include "console/terminfo_strings.h"
#include "search_caps.h"

namespace terminfo_caps_detail {

inline std::function<std::string(int)> counted(const char* name) {
    if (terminfoRaw(name).empty()) return {};
    return [name](int n) { return terminfoString(name, n); };
}

// A capability whose one parameter is a 1-based place, given 0-based.
inline std::function<std::string(int)> placed(const char* name) {
    if (terminfoRaw(name).empty()) return {};
    return [name](int n) { return terminfoString(name, n - 1); };
}

} // namespace terminfo_caps_detail

// The run and scroll strings as the backend reads them, with the resets and Sync.
inline TerminalStrings runAndScrollStrings() {
    TerminalStrings s;
    s.resetRendition = terminfoString("sgr0");
    readRunAndScrollStrings(s);
    return s;
}

inline SearchCaps searchCapsFromTerminfo() {
    using namespace terminfo_caps_detail;
    SearchCaps c;
    c.cup = [](int r, int col) { return terminfoString("cup", r - 1, col - 1); };
    c.home = terminfoString("home");
    c.cr = terminfoString("cr");
    c.ht = terminfoString("ht");
    c.cbt = terminfoString("cbt");
    c.cuf1 = terminfoString("cuf1");
    c.cub1 = terminfoString("cub1");
    c.cuu1 = terminfoString("cuu1");
    c.cud1 = terminfoString("cud1");
    c.cuf = counted("cuf");
    c.cub = counted("cub");
    c.cuu = counted("cuu");
    c.cud = counted("cud");
    c.hpa = placed("hpa");
    c.vpa = placed("vpa");
    const int tabs = terminfoNumber("it");
    c.tabWidth = c.ht.empty() ? 0 : tabs > 0 ? tabs : 8;
    c.autoMargins = terminfoFlag("am");
    c.lateWrap = terminfoFlag("xenl");
    c.backgroundErase = terminfoFlag("bce");

    const int colours = terminfoNumber("colors");
    for (int n = 0; n < 16 && n < colours; ++n) {
        c.fg[std::size_t(n)] = sgrParameters(terminfoString("setaf", n));
        c.bg[std::size_t(n)] = sgrParameters(terminfoString("setab", n));
    }
    c.bold = sgrParameters(terminfoString("bold"));
    c.blink = sgrParameters(terminfoString("blink"));
    c.reverse = sgrParameters(terminfoString("rev"));
    c.defaultColours = sgrParameters(terminfoString("op"));
    c.resetAlone = resetPart(terminfoString("sgr0"));

    const TerminalStrings runs = runAndScrollStrings();
    c.rep = runs.repeatLast;
    c.ech = runs.eraseChars;
    c.el = terminfoString("el");
    c.el1 = runs.clearToStart;
    c.ed = runs.clearToBottom;
    c.csr = runs.scrollRegion;
    c.ind = runs.scrollUp;
    c.ri = runs.scrollDown;
    c.indn = runs.scrollUpBy;
    c.rin = runs.scrollDownBy;
    c.il = runs.insertLines;
    c.dl = runs.deleteLines;
    c.cursorHidden = terminfoString("civis");
    c.cursorShown = terminfoString("cnorm");
    return c;
}
