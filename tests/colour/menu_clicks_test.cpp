// A left click on a colour of an open menu chooses it as its key would; every other
// mouse report at a menu does nothing. Reports come as the terminal sends them
// (SGR: ESC [ < button ; column ; row, M for a press or drag, m for a release).
#include <functional>
#include <optional>
#include <string>

#include "colour/pickers.h"
#include "colour/recolour.h"
#include "editor/command_fixture.h"
#include "glyphs/help_page.h"

namespace {

enum Button { LEFT = 0, MIDDLE = 1, RIGHT = 2, LEFT_DRAG = 32 };

std::string sgr(int button, int row, int col, char final) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" +
           std::to_string(row) + final;
}

std::string click(int row, int col, int button = LEFT) {
    return sgr(button, row, col, 'M') + sgr(button, row, col, 'm');
}

using MenuClicksTest = CommandTest;

TEST_F(MenuClicksTest, ALeftClickOnAColourChoosesIt) {
    const auto foreground = [this] {
        return pickForeground(ctx(), FG_KEYS) ? state().pen.colour : -1;
    };
    const auto background = [this] { return pickBackground(ctx()) ? state().pen.background : -1; };
    const auto upperOnly = [this] {
        return pickForeground(ctx(), FG_KEYS_UPPER) ? state().pen.colour : -1;
    };
    const struct {
        const char* name;
        std::function<int()> pick; // the colour chosen, -1 for none
        std::string mouse;
        int colour;
    } cases[] = {
        {"swatch of light red", foreground, click(2, 67), 12},
        {"swatch corner of cyan", foreground, click(16, 5), 3},
        {"key beside brown", foreground, click(12, 32), 6},
        {"name of light magenta", foreground, click(9, 74), 13},
        {"black's key", foreground, click(2, 8), 0},
        {"black's key, background", background, click(2, 10), 0},
        {"swatch of red, background", background, click(2, 24), 4},
        {"Ctrl+F's keys: light green", upperOnly, click(12, 50), 10},
        {"past an entry's key", foreground, click(2, 33), -1},
        {"beyond a name", foreground, click(4, 73), -1},
        {"the question", foreground, click(22, 20), -1},
        {"row 25", foreground, click(25, 3), -1},
        {"a bright colour, background", background, click(2, 67), -1},
        {"right button", foreground, click(2, 67, RIGHT), -1},
        {"middle button", foreground, click(2, 67, MIDDLE), -1},
        {"release alone", foreground, sgr(LEFT, 2, 67, 'm'), -1},
        {"drag onto a swatch", foreground, sgr(LEFT_DRAG, 2, 67, 'M'), -1},
        {"wheel", foreground, sgr(64, 2, 67, 'M'), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Esc ends a wait the mouse did not end.
        term.typeNow(c.mouse + "\x1b");
        EXPECT_EQ(c.pick(), c.colour);
        EXPECT_EQ(visiblePage(), canvasPage);
        EXPECT_EQ(text(1), std::string(80, ' ')) << "a mouse report typed nothing";
    }
}

// Ctrl+B chosen by a click recolours as its key does; the release that follows the
// click does nothing at the canvas.
TEST_F(MenuClicksTest, AClickedRecolourIsTheKeysRecolour) {
    const auto recolour = [&](const std::string& answer) {
        SetUp();
        typeAt(3, 10, "Hi");
        term.typeNow(answer);
        recolourBackground(ctx());
        return std::make_pair(pageCells(canvasPage), doc().ansiResetPrefix);
    };
    EXPECT_EQ(recolour(click(6, 27)), recolour("5"));
}

// A click while the help page is on view above a waiting menu chooses nothing and
// leaves the help page on view; a key brings the menu back as before.
TEST_F(MenuClicksTest, AClickOnAnotherPageChoosesNothing) {
    drawHelpPage();
    onKeyEvent(1, [this] { toggleHelp(ctx()); });
    term.typeNow(std::string(keys::F(1)) + click(2, 67));
    // The picker is still waiting when the script runs out.
    EXPECT_THROW(pickForeground(ctx(), FG_KEYS), ScriptEnd);
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(state().pen.colour, 7);
}

// Through the whole editor: F9, a click on yellow, and the next key is drawn in it;
// neither the click nor its release is typed.
TEST_F(DrawingTest, F9AndAClickChooseThePensColour) {
    type("a");
    type(keys::F(9));
    type(click(12, 70));
    type("b");
    run();
    EXPECT_EQ(visiblePage(), canvasPage);
    EXPECT_EQ(state().pen.colour, 14);
    EXPECT_EQ(shown(1, 1, 3), "ab ");
    EXPECT_EQ(shownCell(1, 2).attr, 14);
    EXPECT_EQ(shown(STATUS_ROW, FG_NAME_COL, 6), "YELLOW");
}

} // namespace
