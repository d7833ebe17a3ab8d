// libFuzzer target for the key parser: no input may crash it, and whatever came
// before, a quiet spell leaves nothing unfinished, so the next key typed arrives as
// itself. The first byte chooses UTF-8 or 8-bit input and whether, in the rest, a
// 0xFF byte stands for the input going quiet (expire) or for itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "console/key_parser.h"

namespace {

void drain(KeyParser& parser) {
    while (std::optional<Key> key = parser.next()) {
        // A character key has no scan code; a mouse report is on a cell.
        if (key->code != 0 && key->scan != 0) std::abort();
        if (key->isMouse() && (key->mouse.row < 1 || key->mouse.col < 1)) std::abort();
    }
}

// A quiet spell ends whatever was unfinished; a letter then is just that letter.
void expectSettled(KeyParser& parser) {
    parser.expire();
    drain(parser);
    if (parser.partial()) std::abort();
    parser.feed('a');
    const std::optional<Key> key = parser.next();
    if (!key || !(*key == Key::character('a')) || parser.next()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    KeyParser parser((data[0] & 1) == 0);
    const bool quietMarks = (data[0] & 2) != 0;
    for (size_t i = 1; i < size; ++i) {
        if (quietMarks && data[i] == 0xFF) {
            expectSettled(parser);
            continue;
        }
        parser.feed(data[i]);
        drain(parser);
    }
    expectSettled(parser);
    return 0;
}
