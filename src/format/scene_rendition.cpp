/*
 * Reduces a cell to the colours and byte a file holds, then renditionCodes compares those colours
 * with the terminal's tracked ones, which the caller keeps between cells.
 */
#include "format/scene_rendition.h"

#include "cell/style.h"
#include "format/ansi_codes.h"
#include "format/scene_ansi.h"

Style sceneColoursOf(const CanvasCell& cell) {
    if (!cell.written()) return {};
    return cell.style;
}

uint8_t writtenGlyph(const CanvasCell& cell) {
    if (!cell.written() || isSceneControlCode(cell.glyph)) return ' ';
    return cell.glyph;
}

bool isDefaultBlank(const CanvasCell& cell) {
    return writtenGlyph(cell) == ' ' && sceneColoursOf(cell) == Style{};
}

bool holdsAnything(const CanvasCell& cell) {
    // Tests the raw glyph, unlike isDefaultBlank: a written code 9 in default colours still counts
    // as drawn.
    return cell.written() && !(cell.glyph == ' ' && sceneColoursOf(cell) == Style{});
}

std::string renditionCodes(Style& now, const Style& want) {
    if (want == now) return {};
    std::string codes;
    auto add = [&codes](const std::string& code) { codes += (codes.empty() ? "" : ";") + code; };
    // Bold and blink go off only with a reset, which takes every code back.
    if ((now.fg() >= 8 && want.fg() < 8) || (now.blink() && !want.blink())) {
        add("0");
        // The comparisons below now run against the defaults, so colours the reset dropped are
        // added again.
        now = {};
    }
    if (want.fg() >= 8 && now.fg() < 8) add("1");
    if (want.blink() && !now.blink()) add("5");
    // Brightness is left to "1": going from 4 to 12 adds no "3x", since 12 & 7 is 4.
    if ((want.fg() & 7) != (now.fg() & 7)) add(sgrForeground(want.fg() & 7));
    if (want.bg() != now.bg()) add(sgrBackground(want.bg()));
    now = want;
    return codes;
}
