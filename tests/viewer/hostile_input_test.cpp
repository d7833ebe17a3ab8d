// Arbitrary bytes through the viewer: whatever the file holds, the output is made
// of the screen's own sequences and printable UTF-8, and ends reset.
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "editor/state.h"
#include "export/export_bytes.h"
#include "support/screen_checks.h"
#include "viewer/control_check.h"
#include "viewer/paced_play.h"
#include "viewer/screen_player.h"

namespace {

// Checks the output on its own terms; returns what is wrong, or "".
class OutputChecker {
  public:
    // upAndDown: the paced playback reaches rows of a scrolled screen by moves.
    explicit OutputChecker(const std::string& s, bool upAndDown = false)
        : s_(s), upAndDown_(upAndDown) {}

    // Walks the text once and reports the first piece that fits no rule. The position stays in i_
    // afterwards, so a checker serves one call.
    std::string problem() {
        // A tall file plays on below row 23 by line feeds, and ends with one.
        const std::string tail = "\x1b[0m\x1b[23;1H\n", tallTail = "\x1b[0m\r\n";
        auto endsWith = [this](const std::string& t) {
            return s_.size() >= t.size() && !s_.compare(s_.size() - t.size(), t.size(), t);
        };
        if (!endsWith(tail) && !endsWith(tallTail)) return "does not end with the reset tail";
        // Leaves out the final line feed, which both tails end in and which character() would
        // refuse as a control.
        const size_t end = s_.size() - 1;
        while (i_ < end) {
            const uint8_t b = uint8_t(s_[i_]);
            // Looks ahead against the full size, not end, so that the CR LF closing a tall file is
            // still taken as a pair.
            if (b == '\r' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') {
                i_ += 2;
            } else if (b == '\r') {
                ++i_;
            } else if (b == 0x1b) {
                if (!sequence()) return "bad sequence at " + std::to_string(i_);
            } else if (!character()) {
                return "bad character at " + std::to_string(i_);
            }
        }
        return "";
    }

  private:
    // Gives -1 if there is no digit. Digits past the limit stay unread and make the caller's next
    // eat fail: 123 with a limit of 2 gives 12 and leaves the 3.
    int number(size_t maxDigits) {
        const size_t start = i_;
        int n = 0;
        while (i_ < s_.size() && isdigit(uint8_t(s_[i_])) && i_ - start < maxDigits)
            n = n * 10 + (s_[i_++] - '0');
        return i_ > start ? n : -1;
    }
    bool eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
        return false;
    }
    // Tries clear screen, position, move and colours in turn, going back to the first parameter
    // after each miss. For 1;31m, the position reads 1 and 31 but finds no H, the move reads 1 but
    // finds no C, and the colour loop then accepts both codes.
    bool sequence() {
        ++i_;
        if (!eat('[')) return false;
        if (eat('2')) {
            if (eat('J')) return true;
            --i_;
        }
        const size_t start = i_;
        const int row = number(2);
        if (row >= 1 && row <= 25 && eat(';')) {
            const int col = number(2);
            if (col >= 1 && col <= 80 && eat('H')) return true;
        }
        i_ = start;
        const int forward = number(2);
        if (forward >= 1 && forward <= 79 && eat('C')) return true;
        // 22 is the furthest move between rows 1 and 23, as 79 is between columns 1 and 80.
        if (upAndDown_ && forward >= 1 && forward <= 22 && (eat('A') || eat('B'))) return true;
        i_ = start;
        for (;;) {
            const int code = number(2);
            const bool ok = code == 0 || code == 1 || code == 5 || (code >= 30 && code <= 37) ||
                            (code >= 40 && code <= 47) || (code >= 90 && code <= 97);
            if (!ok) return false;
            if (eat('m')) return true;
            if (!eat(';')) return false;
        }
    }
    // One UTF-8 character, neither a C0 nor a C1 control nor DEL.
    bool character() {
        const uint8_t b = uint8_t(s_[i_]);
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        if (extra < 0 || i_ + extra >= s_.size()) return false;
        // Keeps the value bits of the lead byte. For E2 96 84 the mask is 0x0F, leaving 2; the
        // next two bytes make it 0x96 and then 0x2584.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const uint8_t c = uint8_t(s_[i_ + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        i_ += 1 + extra;
        // Tests the decoded value, so a C1 control spelt in two bytes is caught as well: C2 9B
        // decodes to 0x9B.
        return cp >= 0x20 && !(cp >= 0x7F && cp <= 0x9F);
    }

    // A reference, so the text must outlive the checker. A temporary passed in the same expression
    // as the call to problem() does.
    const std::string& s_;
    bool upAndDown_;
    size_t i_ = 0;
};

// Inputs near a real screen find more corners than pure noise.
std::string sampleScreen(std::mt19937& rng) {
    // The drawing is global state: cleared here so that earlier samples don't add to this one, and
    // again after the export.
    resetEditorState();
    std::uniform_int_distribution<int> any(0, 255);
    for (int n = 0; n < 40; ++n) {
        const int col = 1 + any(rng) % 80, row = 1 + any(rng) % 23;
        const int glyph = any(rng), fg = any(rng) % 32, bg = any(rng) % 8;
        writeShadow(row, col, {fg, bg, glyph, any(rng) % 2});
    }
    std::string s = exportBytes();
    resetEditorState();
    return s;
}

std::string mutate(std::string s, std::mt19937& rng) {
    static const std::string pieces[] = {"\x1b", "[",     ";",      "m",      "H", "J",
                                         "\x1a", "\x1b[", "\x1b]",  "0",      "9", "?",
                                         "\x07", "\x9b",  "\x1b[2", "\x1b[1;"};
    std::uniform_int_distribution<int> any(0, 1 << 20);
    const int edits = 1 + any(rng) % 8;
    // Stops once the string is empty, because the position is taken modulo its size. A cut at
    // position 0 gets there.
    for (int e = 0; e < edits && !s.empty(); ++e) {
        const size_t at = size_t(any(rng)) % s.size();
        switch (any(rng) % 4) {
        case 0:
            s[at] = char(any(rng));
            break;
        case 1:
            s.insert(at, pieces[any(rng) % std::size(pieces)]);
            break;
        case 2:
            s.erase(at, 1 + any(rng) % 6);
            break;
        default:
            s.resize(at);
            break;
        }
    }
    return s;
}

std::string randomBytes(std::mt19937& rng) {
    std::uniform_int_distribution<int> any(0, 255);
    std::string s(size_t(any(rng) * 4), '\0');
    // Half the inputs lean on the bytes that open sequences.
    const bool escapey = any(rng) % 2;
    for (char& c : s) {
        const int v = any(rng);
        // In a leaning input, values below 96, three bytes in eight on average, are swapped for
        // one of the 17 listed: 18 % 17 = 1 gives the bracket.
        c = escapey && v < 96 ? "\x1b[;0123456789mHJ\x1a"[v % 17] : char(v);
    }
    return s;
}

} // namespace

TEST(HostileInput, OutputIsOnlyScreenSequencesAndPrintableText) {
    // The seed is fixed and one generator feeds all the inputs, so reaching input n again means
    // running through those before it.
    std::mt19937 rng(20261220);
    for (int n = 0; n < 6000; ++n) {
        const std::string in = n % 2 ? randomBytes(rng) : mutate(sampleScreen(rng), rng);
        // The colours change on a cycle of three and the kind of input on a cycle of two, so both
        // kinds meet both colour modes.
        const std::string out =
            playScreen(in, n % 3 ? TerminalColours::Eight : TerminalColours::Sixteen);
        const std::string problem = OutputChecker(out).problem();
        ASSERT_EQ(problem, "") << "input " << n << " of " << in.size() << " bytes";
        for (const ControlCell& c : findControlCells(in)) {
            ASSERT_TRUE(c.row >= 1 && c.row <= TALL_ROWS_MAX && c.col >= 1 && c.col <= 80);
        }
    }
}

TEST(HostileInput, PacedOutputIsOnlyScreenSequencesAndPrintableText) {
    std::mt19937 rng(20261221);
    for (int n = 0; n < 600; ++n) {
        std::string in = n % 2 ? randomBytes(rng) : mutate(sampleScreen(rng), rng);
        // The input, at least 30 line feeds, then the input again, to carry the text past the 23
        // rows of a screen.
        if (n % 5 == 0) in += std::string(size_t(30 + n % 40), '\n') + in; // tall
        std::string out;
        // The steps are joined before the check, so a sequence may be split between two of them.
        for (const PlayStep& step : pacedPlay(in, 115200)) out += step.out;
        ASSERT_EQ(OutputChecker(out, true).problem(), "") << "input " << n;
    }
}

TEST(HostileInput, LongRunsOfOpeningBytesStayLinear) {
    // Each of these once could send a parser back over the same bytes.
    for (const std::string unit : {"\x1b[", "\x1b[1;1H\x1b[", "\x1b[1;1H\x1b[40;37m", "\x1b"}) {
        std::string in;
        while (in.size() < 200000) in += unit;
        // The units contain control characters, so a failure prints the length instead; 2, 8, 14
        // and 1 tell them apart.
        EXPECT_EQ(OutputChecker(playScreen(in)).problem(), "") << unit.size();
    }
    // A parameter of 100,000 digits is far beyond any integer type, and the output must still
    // follow the rules.
    const std::string longParams = "\x1b[" + std::string(100000, '1') + "m";
    EXPECT_EQ(OutputChecker(playScreen(longParams)).problem(), "");
}
