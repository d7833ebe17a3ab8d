// libFuzzer target for the viewer's conversion: no input may crash it, and the
// playback and the --utf-8 copy must stay within what a screen is made of. Built with
// -DTESSERAN_FUZZ=ON (clang only); not part of the unit tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "viewer/control_check.h"
#include "viewer/screen_player.h"

namespace {

// The output holds no control byte but the ESC of an allowed sequence, and CR and
// LF (a tall file's rows below row 23, the tail's final line feed); sequences
// themselves are checked by the unit tests.
bool onlyAllowedControls(const std::string& out) {
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        const uint8_t b = uint8_t(out[i]);
        if (b == 0x1b) {
            if (out[i + 1] != '[') return false;
            continue;
        }
        if (b == '\r' || b == '\n') continue;
        if (b < 0x20 || b == 0x7f) return false;
        // The second byte of U+0080-U+009F (C1 controls) encoded in UTF-8.
        if (b == 0xc2 && uint8_t(out[i + 1]) < 0xa0) return false;
    }
    return out.back() == '\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::string out =
        playScreen(in, size % 2 ? TerminalColours::Sixteen : TerminalColours::Eight);
    if (!onlyAllowedControls(out)) std::abort();
    const std::string lines = screenAsLines(in, size % 3 ? WrapMode::Dos : WrapMode::Vt);
    if (!lines.empty() && (!lines.ends_with("\r\n") || !onlyAllowedControls(lines))) std::abort();
    for (const ControlCell& c : findControlCells(in)) {
        if (c.row < 1 || c.row > TALL_ROWS_MAX || c.col < 1 || c.col > 80) std::abort();
    }
    return 0;
}
