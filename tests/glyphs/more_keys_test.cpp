// The help's second page: every key of the key table, turned to with PgDn and back
// with PgUp; and the README and the man page list the same table.
#include <fstream>
#include <sstream>
#include <string>

#include "editor/editor_fixture.h"
#include "glyphs/key_table.h"

namespace {

using MoreKeysTest = EditorTest;

const std::string PGDN = "\x1b[6~", PGUP = "\x1b[5~";

std::string pageRow(int page, int row) {
    return pageText(page, row);
}

TEST_F(MoreKeysTest, PgDnShowsEveryKeyOfTheTableAndPgUpTurnsBack) {
    runScript({fkey(1), PGDN});
    EXPECT_EQ(visiblePage(), moreKeysPage);
    EXPECT_EQ(shown(1, 1, 8), "Editing ");
    EXPECT_EQ(shown(2, 1, 31), " F2            save the drawing");
    EXPECT_EQ(shown(24, 1, 17), "PgUp: first page ");
    EXPECT_EQ(shown(25, 30, 18), "PRESS F1 TO RETURN");
    std::string page;
    for (int row = 1; row <= 23; ++row) page += pageRow(moreKeysPage, row) + "\n";
    for (const KeyGroup& group : keyGroups()) {
        EXPECT_NE(page.find(group.name), std::string::npos) << group.name;
        for (const KeyEntry& entry : group.entries) {
            std::string line(entry.keys);
            line.resize(KEY_WIDTH, ' ');
            EXPECT_NE(page.find(" " + line + std::string(entry.does)), std::string::npos)
                << entry.keys;
        }
    }
    for (const Cell& c : pageCells(moreKeysPage)) ASSERT_EQ(c.attr, 7);

    runScript({fkey(1), PGDN, PGUP});
    EXPECT_EQ(visiblePage(), helpPage);
    EXPECT_EQ(shown(24, 1, 16), "PgDn: more keys ");
    runScript({fkey(1), PGDN, fkey(1), "a"});
    EXPECT_EQ(visiblePage(), canvasPage) << "F1 from the second page";
    EXPECT_EQ(term.cursor.row, 1);
    EXPECT_EQ(term.cursor.col, 2);
    runScript({PGDN, "b"});
    EXPECT_EQ(visiblePage(), canvasPage) << "PgDn on the canvas turns no page";
    EXPECT_EQ(shadowCanvas().glyphMap(23, 1), 'b') << "it moves a screen down, to the last row";
}

// Every label has a blank after it and every text fits its column.
TEST(KeyTable, EveryEntryFitsItsColumns) {
    for (const KeyGroup& group : keyGroups())
        for (const KeyEntry& entry : group.entries) {
            EXPECT_LT(entry.keys.size(), KEY_WIDTH) << entry.keys;
            EXPECT_LE(entry.does.size(), DOES_WIDTH) << entry.does;
        }
}

// No other screen borrows the page: after the SAUCE form has been shown, the second
// page still holds the key table.
TEST_F(MoreKeysTest, TheSecondPageOutlastsTheOtherScreens) {
    runScript({"\x1bi", "\x1b", fkey(1), PGDN});
    EXPECT_EQ(visiblePage(), moreKeysPage);
    EXPECT_EQ(shown(1, 1, 8), "Editing ");
}

std::string readSource(const std::string& path) {
    std::ifstream in(std::string(TESSERAN_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What stands between the file's two marker lines.
std::string betweenMarkers(const std::string& text) {
    const std::size_t begin = text.find(KEY_DOCS_BEGIN);
    const std::size_t end = text.find(KEY_DOCS_END);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        return "(no markers)";
    const std::size_t from = text.find('\n', begin) + 1;
    const std::size_t to = text.rfind('\n', end - 1) + 1;
    return text.substr(from, to - from);
}

// The docs are made from the table by key_docs (make key-docs).
TEST(KeyDocs, TheReadmeAndTheManPageListTheTable) {
    EXPECT_EQ(betweenMarkers(readSource("README.md")), keyTableMarkdown());
    EXPECT_EQ(betweenMarkers(readSource("man/tesseran.1")), keyTableMan());
}

} // namespace
