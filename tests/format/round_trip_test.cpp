// Reads exported files back with a reader of its own, written from the file layout
// and sharing nothing with the exporter, and checks every written cell comes back.
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "files/document_record.h"
#include "format/ansi_reader.h"
#include "format/export_bytes.h"
#include "support/document_fixture.h"
#include "support/screen_checks.h"
#include "support/temp_dir.h"

namespace {

using RoundTrip = DocumentTest;

} // namespace

TEST_F(RoundTrip, EveryColourOnEveryBackgroundSteadyAndBlinking) {
    // 16 x 8 x 2 combinations, strewn over the canvas so that one- and two-digit
    // rows and columns all occur; glyphs run through 1-255, 26 and 27 among them.
    for (int i = 0; i < 256; ++i) {
        const int index = 1839 - i * 7;
        const int col = index % 80 + 1, row = index / 80 + 1;
        const int fg = i % 16, bg = (i / 16) % 8, blink = i / 128;
        // fgMap holds the colour plus 16 for half the cells, independently of blink.
        writeShadow(doc(), row, col, {fg + 16 * ((i / 3) % 2), bg, 1 + i % 255, blink});
    }
    ScopedTempDir dir;
    const std::string file = exportBytes(doc());
    writeWholeFile("TESSERAN.SCR", file);
    const auto screen = Reader(readWholeFile("TESSERAN.SCR")).read();
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->header, "0");
    expectMatchesShadow(*screen, shadowCanvas());
}

TEST_F(RoundTrip, EndMarkAndEscapeAsGlyphs) {
    for (int col = 1; col <= CANVAS_COLS; ++col) {
        for (int row : {1, 12, 23}) {
            writeShadow(doc(), row, col, {col % 16, row % 8, col % 2 ? 26 : 27, 0});
        }
    }
    doc().ansiResetPrefix += ";47;1;30";
    const auto screen = Reader(exportBytes(doc())).read();
    ASSERT_TRUE(screen.has_value());
    EXPECT_EQ(screen->header, "0;47;1;30");
    EXPECT_TRUE(screen->headerReset);
    expectMatchesShadow(*screen, shadowCanvas());
}

TEST_F(RoundTrip, AFullCanvas) {
    for (int col = 1; col <= CANVAS_COLS; ++col) {
        for (int row = 1; row <= CANVAS_ROWS; ++row) {
            writeShadow(doc(), row, col,
                        {(col + row) % 32, col % 8, (col * 31 + row * 7) % 255 + 1, row % 2});
        }
    }
    const auto screen = Reader(exportBytes(doc())).read();
    ASSERT_TRUE(screen.has_value());
    expectMatchesShadow(*screen, shadowCanvas());
}
