/*
 * Reduces a cell to the glyph and colours a file carries, and gives the codes that lead from one
 * set of colours to the next. The state passed as now must carry over from call to call in file
 * order, as it stands for what a reader of the file has set.
 */
#include "export/scene_rendition.h"

#include "cell/style.h"
#include "export/ansi_codes.h"
#include "export/scene_ansi.h"

SceneColours sceneColoursOf(const ScreenCell& cell) {
    if (!cell.written()) return {};
    return {cell.fg & 15, cell.bg & 7, cell.blink};
}

uint8_t writtenGlyph(const ScreenCell& cell) {
    if (!cell.written() || isSceneControlCode(cell.glyph)) return ' ';
    return cell.glyph;
}

bool isDefaultBlank(const ScreenCell& cell) {
    return writtenGlyph(cell) == ' ' && sceneColoursOf(cell) == SceneColours{};
}

bool holdsAnything(const ScreenCell& cell) {
    return cell.written() && !(cell.glyph == ' ' && sceneColoursOf(cell) == SceneColours{});
}

std::string renditionCodes(SceneColours& now, const SceneColours& want) {
    if (want == now) return {};
    std::string codes;
    auto add = [&codes](const std::string& code) { codes += (codes.empty() ? "" : ";") + code; };
    // Bold and blink go off only with a reset, which takes every code back.
    if ((now.fg >= 8 && want.fg < 8) || (now.blink && !want.blink)) {
        add("0");
        // The reset took the colours too, so the comparisons below start from the defaults:
        // blinking red to steady red gives 0;31, though the red did not change.
        now = {};
    }
    if (want.fg >= 8 && now.fg < 8) add("1");
    if (want.blink && !now.blink) add("5");
    if ((want.fg & 7) != (now.fg & 7)) add(sgrForeground(want.fg & 7));
    if (want.bg != now.bg) add(sgrBackground(want.bg));
    now = want;
    return codes;
}
