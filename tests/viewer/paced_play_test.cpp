#include <gtest/gtest.h>

#include "console/vt_screen.h"
#include "viewer/paced_play.h"
#include "viewer/screen_player.h"

namespace {

// Art that redraws and erases cells, ends before its SAUCE-like tail, and is long
// enough for many steps.
std::string art() {
    std::string s = "\x1b[0;44m\x1b[2J";
    for (int row = 1; row <= 20; ++row)
        s += "\x1b[1;3" + std::to_string(row % 8) + "mrow " + std::to_string(row) + " \xDB\xB1\r\n";
    s += "\x1b[3;1H\x1b[K\x1b[5;2Hover\x1a" + std::string(200, 'x');
    return s;
}

} // namespace

TEST(PacedPlay, BaudRates) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"300", 300},          {"9600", 9600},           {"115200", 115200},
        {"299", std::nullopt}, {"115201", std::nullopt}, {"", std::nullopt},
        {"96k", std::nullopt}, {"-300", std::nullopt},   {"+300", std::nullopt},
    };
    for (const auto& [text, baud] : cases) EXPECT_EQ(baudNamed(text), baud) << text;
}

TEST(PacedPlay, StepsFollowTheFileAndDrawWhatThePlayerDraws) {
    const std::string file = art();
    for (const int baud : {300, 9600, 115200}) {
        const std::vector<PlayStep> steps = pacedPlay(file, baud, TerminalColours::Sixteen);
        std::string all;
        size_t before = 0;
        for (size_t k = 0; k < steps.size(); ++k) {
            EXPECT_GE(steps[k].fileBytes, before);
            before = steps[k].fileBytes;
            all += steps[k].out;
            // What is shown once a step is out is what the file so far draws.
            if (k % 7 != 3 || k + 1 == steps.size()) continue;
            const VtScreen sofar = shown(all),
                           drawn =
                               shown(playScreen(file.substr(0, before), TerminalColours::Sixteen));
            for (int row = 1; row <= 23; ++row)
                for (int col = 1; col <= 80; ++col)
                    ASSERT_EQ(look(sofar.at(row, col)), look(drawn.at(row, col)))
                        << baud << " baud, step " << k << ", row " << row << ", column " << col;
        }
        EXPECT_EQ(steps.back().fileBytes, file.find('\x1a') + 1) << "stops at the end mark";
        if (baud == 300) {
            EXPECT_GT(steps.size(), 100u);
        }
        EXPECT_TRUE(all.ends_with(PLAYBACK_TAIL));
        const VtScreen paced = shown(all),
                       whole = shown(playScreen(file, TerminalColours::Sixteen));
        for (int row = 1; row <= 23; ++row)
            for (int col = 1; col <= 80; ++col)
                ASSERT_EQ(look(paced.at(row, col)), look(whole.at(row, col)))
                    << baud << " baud, row " << row << ", column " << col;
    }
}

TEST(PacedPlay, TallFilesScrollAsTheWholePlaybackDoes) {
    std::string file = "\x1b[0;44m\x1b[2J";
    for (int row = 1; row <= 60; ++row)
        file += "\x1b[3" + std::to_string(row % 8) + "mline " + std::to_string(row) + "\r\n";
    // Back up within the screen: a cell redrawn, a line erased; then a cell far above,
    // on a line scrolled off, which must not land on the screen's top row.
    file += "\x1b[5A\x1b[3CX\x1b[2B\x1b[K\x1b[10;1HQ";
    // The screens before the tail's line feed, which scrolls once more.
    const auto untailed = [](const std::string& out) {
        EXPECT_TRUE(out.ends_with(TALL_PLAYBACK_TAIL));
        return shown(out.substr(0, out.size() - TALL_PLAYBACK_TAIL.size()));
    };
    const VtScreen whole = untailed(playScreen(file, TerminalColours::Sixteen));
    for (const int baud : {300, 115200}) {
        std::string all;
        for (const PlayStep& step : pacedPlay(file, baud, TerminalColours::Sixteen))
            all += step.out;
        const VtScreen paced = untailed(all);
        EXPECT_EQ(paced.row, whole.row);
        for (int row = 1; row <= paced.rows(); ++row)
            for (int col = 1; col <= 80; ++col)
                ASSERT_EQ(look(paced.at(row, col)), look(whole.at(row, col)))
                    << baud << " baud, row " << row << ", column " << col;
    }
    // Stopped early, the cursor goes below what is shown: row 23 until the screen
    // scrolls, the line after the lowest row since.
    PacedPlayer player(file, 300, WrapMode::Dos, TerminalColours::Eight);
    EXPECT_EQ(player.stopTail(), PLAYBACK_TAIL);
    while (const std::optional<PlayStep> step = player.next())
        if (step->fileBytes > file.find("line 30")) break;
    EXPECT_EQ(player.stopTail(), TALL_PLAYBACK_TAIL);
}
