/*
 * Stores the new set before redrawing, since drawKeyMap is handed only the state; n of 1-4 makes a
 * single digit.
 */
#include "glyphs/select_glyph_set.h"

#include <cassert>
#include <string>

#include "console/console.h"
#include "editor/context.h"
#include "editor/status_line.h"
#include "glyphs/help_page.h"

void selectGlyphSet(Context& ctx, int n) {
    assert(n >= 1 && n <= 4);
    EditorState& s = ctx.session.state;
    s.glyphSet = n;
    drawKeyMap(s);
    writeStatusField(ctx, SET_DIGIT_COL, 7, std::string(1, char('0' + n)));
    finishHelpRedraw(s);
}
