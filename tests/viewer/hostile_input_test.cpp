// Arbitrary bytes through the viewer: whatever the file holds, the output is made
// of the screen's own sequences and printable UTF-8, and ends reset.
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "console/vt_screen.h"
#include "editor/document.h"
#include "files/document_record.h"
#include "format/export_bytes.h"
#include "support/screen_checks.h"
#include "support/temp_dir.h"
#include "viewer/control_check.h"
#include "viewer/paced_play.h"
#include "viewer/screen_player.h"
#include "viewer/view_cli.h"

namespace {

// What a kind of output may hold beside printable UTF-8.
enum class Profile {
    Play,  // positions, erase display, renditions; CR, LF and forward moves below row 23
    Paced, // ... and moves up and down, as a paced playback reaches rows of a scrolled screen
    Lines, // renditions from a reset and CR LF, nothing else (the --utf-8 copy)
};

// Checks the output on its own terms, byte by byte; returns what is wrong, or "".
class OutputChecker {
  public:
    explicit OutputChecker(const std::string& s, Profile profile = Profile::Play)
        : s_(s), profile_(profile) {}

    std::string problem() {
        if (profile_ == Profile::Lines) return linesProblem();
        // A tall file plays on below row 23 by line feeds, and ends with one.
        const std::string tail = "\x1b[0m\x1b[23;1H\n", tallTail = "\x1b[0m\r\n";
        auto endsWith = [this](const std::string& t) {
            return s_.size() >= t.size() && !s_.compare(s_.size() - t.size(), t.size(), t);
        };
        if (!endsWith(tail) && !endsWith(tallTail)) return "does not end with the reset tail";
        const size_t end = s_.size() - 1;
        while (i_ < end) {
            const uint8_t b = uint8_t(s_[i_]);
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
    std::string linesProblem() {
        if (!s_.empty() && !s_.ends_with("\r\n")) return "does not end with CR LF";
        bool reset = true; // a line starts, and must end, with no rendition on
        while (i_ < s_.size()) {
            const uint8_t b = uint8_t(s_[i_]);
            if (b == '\r') {
                if (!reset) return "no reset before CR LF at " + std::to_string(i_);
                if (!eat('\r') || !eat('\n')) return "CR without LF at " + std::to_string(i_);
            } else if (b == 0x1b) {
                ++i_;
                if (!eat('[') || !eat('0'))
                    return "not a rendition from a reset at " + std::to_string(i_);
                reset = eat('m');
                if (!reset && !(eat(';') && renditionCodes(false)))
                    return "bad rendition at " + std::to_string(i_);
            } else if (!character()) {
                return "bad character at " + std::to_string(i_);
            }
        }
        return "";
    }
    // Codes up to the final m: the editor's colours and blink (bold only when asked).
    bool renditionCodes(bool bold) {
        for (;;) {
            const int code = number(2);
            const bool ok = code == 0 || (bold && code == 1) || code == 5 ||
                            (code >= 30 && code <= 37) || (code >= 40 && code <= 47) ||
                            (code >= 90 && code <= 97);
            if (!ok) return false;
            if (eat('m')) return true;
            if (!eat(';')) return false;
        }
    }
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
        if (profile_ == Profile::Paced && forward >= 1 && forward <= 22 && (eat('A') || eat('B')))
            return true;
        i_ = start;
        return renditionCodes(true);
    }
    // One UTF-8 character in its shortest form, neither a C0 nor a C1 control nor DEL.
    bool character() {
        const uint8_t b = uint8_t(s_[i_]);
        int extra = b < 0x80             ? 0
                    : (b & 0xE0) == 0xC0 ? 1
                    : (b & 0xF0) == 0xE0 ? 2
                    : (b & 0xF8) == 0xF0 ? 3
                                         : -1;
        if (extra < 0 || i_ + extra >= s_.size()) return false;
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const uint8_t c = uint8_t(s_[i_ + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        i_ += 1 + size_t(extra);
        const char32_t least = extra == 0 ? 0 : extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        return cp >= least && cp >= 0x20 && !(cp >= 0x7F && cp <= 0x9F);
    }

    const std::string& s_;
    Profile profile_;
    size_t i_ = 0;
};

// Inputs near a real screen find more corners than pure noise.
std::string sampleScreen(std::mt19937& rng) {
    Document doc;
    std::uniform_int_distribution<int> any(0, 255);
    for (int n = 0; n < 40; ++n) {
        const int col = 1 + any(rng) % 80, row = 1 + any(rng) % 23;
        const int glyph = any(rng), fg = any(rng) % 32, bg = any(rng) % 8;
        writeShadow(doc, row, col, {fg, bg, glyph, any(rng) % 2});
    }
    return exportBytes(doc);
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
    std::mt19937 rng(20261220);
    for (int n = 0; n < 6000; ++n) {
        const std::string in = n % 2 ? randomBytes(rng) : mutate(sampleScreen(rng), rng);
        const std::string out =
            playScreen(in, n % 3 ? TerminalColours::Eight : TerminalColours::Sixteen);
        const std::string problem = OutputChecker(out).problem();
        ASSERT_EQ(problem, "") << "input " << n << " of " << in.size() << " bytes";
        ASSERT_EQ(OutputChecker(screenAsLines(in), Profile::Lines).problem(), "") << "input " << n;
        for (const ControlCell& c : findControlCells(in)) {
            ASSERT_TRUE(c.row >= 1 && c.row <= TALL_ROWS_MAX && c.col >= 1 && c.col <= 80);
        }
    }
}

TEST(HostileInput, PacedOutputIsOnlyScreenSequencesAndPrintableText) {
    std::mt19937 rng(20261221);
    for (int n = 0; n < 600; ++n) {
        std::string in = n % 2 ? randomBytes(rng) : mutate(sampleScreen(rng), rng);
        if (n % 5 == 0) in += std::string(size_t(30 + n % 40), '\n') + in; // tall
        std::string out;
        for (const PlayStep& step : pacedPlay(in, 115200)) out += step.out;
        ASSERT_EQ(OutputChecker(out, Profile::Paced).problem(), "") << "input " << n;
    }
}

TEST(HostileInput, LongRunsOfOpeningBytesStayLinear) {
    // Each of these once could send a parser back over the same bytes.
    for (const std::string unit : {"\x1b[", "\x1b[1;1H\x1b[", "\x1b[1;1H\x1b[40;37m", "\x1b"}) {
        std::string in;
        while (in.size() < 200000) in += unit;
        EXPECT_EQ(OutputChecker(playScreen(in)).problem(), "") << unit.size();
        EXPECT_EQ(OutputChecker(screenAsLines(in), Profile::Lines).problem(), "") << unit.size();
    }
    const std::string longParams = "\x1b[" + std::string(100000, '1') + "m";
    EXPECT_EQ(OutputChecker(playScreen(longParams)).problem(), "");
}

// A file that would retitle the terminal, set its clipboard, switch on mouse
// reports, make it answer into the next program's input and reset it, through
// every way the viewer writes: none of it reaches the output, in either reading.
class HostileFile : public InTempDir {};

TEST_F(HostileFile, NoStringModeReportOrC1ControlReachesTheOutput) {
    const std::string controls = "\x1b]0;PWNED\x07\x1b]52;c;SGVsbG8=\x07\x1b]8;;http://x/\x1b\\"
                                 "\x1b[?1000h\x1b[?1006h\x1b[?1049h\x1b[?2004h\x1b[?25l"
                                 "\x1b[6n\x1b[5n\x1b[c\x1b[>c\x1b[18t\x1b[4h\x1b[20h\x1b[1;5r"
                                 "\x1bP+q544e\x1b\\\x1b_apc\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\"
                                 "\x1b"
                                 "c\x1b(0\x1b#8\x1b"
                                 "7\x1b=\x0e\x0f";
    // C1 controls as bytes (code page 437 glyphs) and in UTF-8 (characters the
    // reader has no glyph for); a block character makes the second file UTF-8 art.
    writeWholeFile("cp437.ans", controls +
                                    "art \xdb\xb2\x9b"
                                    "6n\x9d"
                                    "0;x\x9c\x90q\x9c\x85\x8d\r\n" +
                                    controls);
    writeWholeFile("utf8.ans", controls +
                                   "art \xe2\x96\x88\xc2\x9b"
                                   "6n\xc2\x9d"
                                   "0;x\xc2\x9c\xc2\x90q\xc2\x85\xc2\x8d\r\n" +
                                   controls);
    for (const char* file : {"cp437.ans", "utf8.ans"}) {
        for (const std::vector<std::string>& reading : {std::vector<std::string>{},
                                                        {"--encoding", "cp437"},
                                                        {"--encoding", "utf-8"},
                                                        {"--wrap", "vt"}}) {
            const auto run = [&](std::vector<std::string> args, TerminalColours colours) {
                args.insert(args.end(), reading.begin(), reading.end());
                args.push_back(file);
                return runViewer(args, colours);
            };
            const std::string what = std::string(file) + " " + testing::PrintToString(reading);
            for (const TerminalColours colours :
                 {TerminalColours::Eight, TerminalColours::Sixteen}) {
                const ViewerRun played = run({}, colours);
                EXPECT_EQ(OutputChecker(played.out).problem(), "") << what;
                VtScreen screen;
                screen.feed(played.out);
                EXPECT_NE(screen.rowText(1).find("art"), std::string::npos) << what;
                EXPECT_EQ(OutputChecker(run({"--vga-palette"}, colours).out).problem(), "") << what;
                const ViewerRun copied = run({"--utf-8"}, colours);
                EXPECT_EQ(OutputChecker(copied.out, Profile::Lines).problem(), "") << what;
                EXPECT_NE(copied.out.find("art"), std::string::npos) << what;
            }
            const ViewerRun paced = run({"--baud", "9600"}, TerminalColours::Eight);
            std::string out;
            for (const PlayStep& step :
                 pacedPlay(paced.pacedFile, paced.baud, TerminalColours::Eight, paced.wrap))
                out += step.out;
            EXPECT_EQ(OutputChecker(out, Profile::Paced).problem(), "") << what;
        }
    }
}
