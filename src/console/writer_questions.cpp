// The writer's part of the questions asked of the terminal at start
// (Terminal::askAbilities): which of them its strings leave open, their bytes, and
// what the answers change in the frames after them.
#include <string>

#include "console/terminal_writer.h"

namespace {

// Where the questions are written: away from row 1, where a late answer (CSI 1 ; m R)
// would read as F3 with modifiers.
constexpr int GLYPH_ROW = 2;
constexpr int WRAP_ROW = 3;
// The glyph repeated is the drawings' shade, a glyph of several bytes in UTF-8.
constexpr uint8_t SHADE = 177;
constexpr int SYNCHRONIZED_OUTPUT_MODE = 2026;

} // namespace

AbilityQuestions TerminalWriter::askAbilities(ScreenSize size, std::span<const int> modes) {
    AbilityQuestions q;
    if (s_.askPosition.empty()) return q;
    const bool fits = size.rows >= WRAP_ROW + 2 && size.cols >= 4;
    const std::string& rep = counted(repeat_, s_.repeatLast, 1);
    const bool rows = fits && !rep.empty();
    if (rows && s_.glyphs[SHADE].size() > 1 && !s_.repeatsWideGlyphs) q.glyphRow = GLYPH_ROW;
    if (rows && s_.autoMargins && !s_.repeatsAcrossRows) q.wrapRow = WRAP_ROW;
    for (int mode : modes)
        if (mode != SYNCHRONIZED_OUTPUT_MODE || s_.syncBegin.empty()) q.modes.push_back(mode);
    if (q.glyphRow == 0 && q.wrapRow == 0 && q.modes.empty()) return q;
    q.cols = size.cols;

    // Autowrap on where the entry says how, as the first frame would set it.
    out_ += s_.resetModes;
    out_ += s_.cursorHidden;
    p_.renditionValid = false;
    Rendition hidden;
    if (s_.colours != ColourMode::Monochrome) hidden.fg = hidden.bg = 0;
    setRendition(hidden);
    if (q.glyphRow != 0) {
        // A control between a glyph and rep leaves nothing to repeat: the glyph is
        // written again before it.
        const std::string& shade = s_.glyphs[SHADE];
        out_ += s_.moveTo(q.glyphRow, 1) + shade + s_.askPosition + shade + rep + s_.askPosition;
        q.positions += 2;
    }
    if (q.wrapRow != 0)
        out_ += s_.moveTo(q.wrapRow, size.cols - 1) + s_.glyphs['#'] +
                counted(repeat_, s_.repeatLast, 2);
    else
        out_ += s_.moveTo(GLYPH_ROW, 1);
    for (int mode : q.modes) out_ += "\x1b[?" + std::to_string(mode) + "$p";
    out_ += s_.askPosition;
    ++q.positions;

    p_.renditionValid = false;
    setRendition(Rendition{});
    if ((q.glyphRow != 0 || q.wrapRow != 0) && !s_.clearToEnd.empty())
        for (int row = GLYPH_ROW; row <= WRAP_ROW + 1; ++row)
            out_ += s_.moveTo(row, 1) + s_.clearToEnd;
    forget();
    return q;
}

void TerminalWriter::useAbilities(const TerminalAbilities& found) {
    s_.repeatsWideGlyphs = s_.repeatsWideGlyphs || found.repeatsWideGlyphs;
    s_.repeatsAcrossRows = s_.repeatsAcrossRows || found.repeatsAcrossRows;
    if (found.synchronizedOutput && s_.syncBegin.empty()) {
        s_.syncBegin = "\x1b[?2026h";
        s_.syncEnd = "\x1b[?2026l";
    }
}
