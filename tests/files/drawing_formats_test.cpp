// Which format F2 writes, what it keeps of a SAUCE record, and the round trip of
// scene ANSI through the editor's own open: on the whole editor (scripted keys).
#include <gtest/gtest.h>
#include <random>

#include "editor/canvas.h"
#include "editor/editor_fixture.h"
#include "editor/history.h"
#include "files/document_record.h"
#include "files/export_screen.h"
#include "files/open_drawing.h"
#include "files/read_drawing_file.h"
#include "files/record_form.h"
#include "files/save_as.h"
#include "files/save_questions.h"
#include "format/scene_ansi.h"
#include "support/temp_dir.h"

namespace {

const std::string SCREEN_FILE = "\x1b[0m\x1b[2J\x1b[1;1H\x1b[40;37mA\x1b[0m\x1a";
const std::string ALT_S = "\x1bs", ALT_I = "\x1bi", ALT_U = "\x1bu";

// A record with a comment, as another program wrote it (NUL padding in TInfoS).
std::string harbourRecord(uint8_t flags = 0) {
    Sauce s;
    s.title = "Moonlight";
    s.author = "mira";
    s.group = "blocktronics";
    s.date = "19970401";
    s.tInfo = {80, 2, 0, 0};
    s.flags = flags;
    s.tInfoS = "IBM VGA";
    s.comments = {"drawn at night"};
    return sauceBytes(s, {9, 2, false});
}

// A cell as it comes back from scene ANSI and UTF-8 text: a never-written one as a default blank
// (or a blank of its sky), the codes every reader acts on as blanks.
CanvasCell asWritten(CanvasCell c) {
    if (c.glyph == 0) return {32, {7, c.style.bg(), false}};
    if (isSceneControlCode(c.glyph)) c.glyph = 32;
    return c;
}

class DrawingFormats : public EditorTest {
  protected:
    void open(const std::string& name, const std::string& bytes, DrawingReading reading = {}) {
        writeWholeFile(name, bytes);
        file = readDrawingFile(name, reading).file;
    }
    std::string row24() const { return canvasText(24, 1, 79); }
    static std::string padded(const std::string& text) {
        return text + std::string(79 - text.size(), ' ');
    }
    // Opens the file as start-up does, on a new context in place of the one runScript
    // left (the console lets go of that one first).
    void reopen(const std::string& name) {
        attachConsole(term);
        context_ = std::make_unique<Context>();
        showDrawingOnCanvasPage(ctx());
        canvas().clear();
        openDrawing(doc(), readDrawingFile(name).file);
    }
    ScopedTempDir dir;
};

// The file decides: a new name by its ending, an opened file by its format.
TEST_F(DrawingFormats, F2WritesTheFormatTheFileCallsFor) {
    struct Case {
        const char* name;
        std::string bytes; // empty: a new file
        FileFormat want;
    } cases[] = {
        {"new.scr", "", FileFormat::Screen},
        {"NEW.SCR", "", FileFormat::Screen},
        {"new.ans", "", FileFormat::Scene},
        {"new", "", FileFormat::Scene},
        {"old.ans", SCREEN_FILE, FileFormat::Screen},
        {"art.scr", "\x1b[0mhello\r\n", FileFormat::Scene},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(c.name);
        if (c.bytes.empty())
            file = DrawingFile{c.name, std::nullopt};
        else
            open(c.name, c.bytes);
        runScript({"x", fkey(2)});
        const std::string saved = readWholeFile(c.name);
        EXPECT_EQ(saved, c.want == FileFormat::Screen
                             ? drawingBytes(doc(), FileFormat::Screen).bytes
                             : drawingBytes(doc(), FileFormat::Scene).bytes);
        EXPECT_EQ(parseSauce(saved).has_value(), c.want == FileFormat::Scene);
        EXPECT_EQ(row24().find(" as ANSI with SAUCE (") != std::string::npos,
                  c.want == FileFormat::Scene)
            << row24();
    }
}

// Opened with a record: the notice names it, F2 keeps every byte of it but the
// ones that describe the new file, and no question calls it lost.
TEST_F(DrawingFormats, ARecordIsShownOnOpenAndKeptOnSave) {
    const std::string original = "\x1b[0;44mAB\r\n\x1b[0mC\x1a" + harbourRecord();
    open("harbour.ans", original);
    runScript({});
    EXPECT_EQ(row24(), padded("Opened harbour.ans: \"Moonlight\" by mira / blocktronics"));
    runScript({"x", fkey(2)});
    const std::string saved = readWholeFile("harbour.ans");
    const std::optional<Sauce> before = parseSauce(original), after = parseSauce(saved);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->readComments, before->readComments);
    // File size (90-93) and the rows (98-99) are the new file's; the rest as read.
    std::string want = before->readRecord, got = after->readRecord;
    EXPECT_EQ(after->fileSize, saved.find('\x1a'));
    EXPECT_EQ(after->lines(), 2) << "the file's own rows, not the 23 the editor shows";
    for (size_t i : {90, 91, 92, 93, 98, 99}) want[i] = got[i] = 0;
    EXPECT_EQ(got, want);
}

// A record at the file's end is the record whether byte 26 stands before it or
// not (with its comments or without): it is not drawn, and F2 writes the 26.
TEST_F(DrawingFormats, ARecordWithoutTheEndMarkIsTheRecordAllTheSame) {
    Sauce bare = *parseSauce(harbourRecord());
    bare.comments.clear();
    const std::string withoutComments = sauceBytes(bare, {7, 2, false});
    for (const std::string& record : {harbourRecord(), withoutComments}) {
        SCOPED_TRACE(record.size());
        open("noeof.ans", "Hello\r\n" + record);
        runScript({});
        EXPECT_EQ(row24(), padded("Opened noeof.ans: \"Moonlight\" by mira / blocktronics"));
        EXPECT_EQ(canvasText(1, 1, 6), "Hello ");
        EXPECT_EQ(canvasText(2, 1, 80), std::string(80, ' '));
        EXPECT_EQ(canvasText(3, 1, 80), std::string(80, ' '));
        runScript({fkey(2)});
        const std::string saved = readWholeFile("noeof.ans");
        const size_t end = saved.find('\x1a');
        // Hello, then the record's second row, written so that it is drawn.
        EXPECT_EQ(saved.substr(0, end), "\x1b[0mHello\r\n \r\n");
        ASSERT_TRUE(parseSauce(saved));
        EXPECT_EQ(end + 1 + parseSauce(saved)->span(), saved.size());
        EXPECT_EQ(parseSauce(saved)->readComments, parseSauce(record)->readComments);
    }
}

// iCE colours: blink stood for a bright background; such cells come in steady on
// the normal colour, the notice counts them, F2 asks, and the saved record has no
// iCE flag.
TEST_F(DrawingFormats, IceColoursComeInAsNormalBackgrounds) {
    const std::string original = "\x1b[0;5;44mAB\x1b[0mC\x1a" + harbourRecord(SAUCE_FLAG_ICE);
    open("ice.ans", original);
    runScript({});
    EXPECT_EQ(shadowCanvas().blinkMap(1, 1), 0);
    EXPECT_EQ(shadowCanvas().bgMap(1, 2), 1);
    EXPECT_NE(row24().find("; 2 iCE backgrounds dimmed"), std::string::npos)
        << "[" << row24() << "]";
    runScript({fkey(2)});
    EXPECT_EQ(row24(),
              padded("ice.ans had iCE backgrounds; they would be lost. Save over it? y/n"));
    EXPECT_EQ(readWholeFile("ice.ans"), original);
    runScript({fkey(2), "y"});
    EXPECT_FALSE(parseSauce(readWholeFile("ice.ans"))->iceColours());
}

// UTF-8 art reads as its glyphs where UTF-8 explains it better than code page
// 437, stand-ins counted in the notice; row 24 says which reading a file got and
// why where both were possible, shortening the name first and then the why of
// UTF-8, never the reason for code page 437.
TEST_F(DrawingFormats, Utf8ArtOpensAsItsGlyphsWhereItExplainsTheFileBetter) {
    const std::string box = "\xE2\x95\x94\xE2\x95\x90 A\xE6\xBC\xA2\xE5\xAD\x97"
                            "B|after";
    const std::string longName = "a-rather-long-name-of-a-drawing-with-boxes.txt";
    struct Case {
        std::string name, bytes, cells, notice;
    } cases[] = {
        {"c.ans", "\xDB\xB0\xDB\xB1\xDB\xB2 shades\r\n", "\xDB\xB0\xDB\xB1\xDB\xB2 shades",
         "Opened c.ans: read as code page 437: U+06F0 at byte 1 has no glyph"},
        {"k.txt",
         "A\xE6\xBC\xA2\xE5\xAD\x97"
         "B|after",
         "A\xE6\xBC\xA2\xE5\xAD\x97"
         "B|after",
         "Opened k.txt: read as code page 437: U+6F22 at byte 2 has no glyph"},
        {"box.txt", box, "\xC9\xCD A? ? B|after",
         "Opened box.txt: read as UTF-8: box drawing in UTF-8; 2 characters shown as ?"},
        {longName, box + "\x1b[4m", "\xC9\xCD A? ? B|after",
         "Opened ...boxes.txt: read as UTF-8; 1 sequence skipped; 2 characters shown as ?"},
        {"e.txt", "cafe\xCC\x81 caf\xC3\xA9", "caf\x82 caf\x82",
         "Opened e.txt: read as UTF-8: every character has a glyph"},
        {"stray.txt", "caf\xC3\xA9 \xE9t\xC3\xA9", "caf\xC3\xA9 \xE9t\xC3\xA9",
         "Opened stray.txt: read as code page 437: byte E9 at 7 is not UTF-8"},
        {"bom.txt", "\xEF\xBB\xBFplain", "plain",
         "Opened bom.txt: read as UTF-8: it starts with a byte order mark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.name, c.bytes);
        runScript({});
        EXPECT_EQ(canvasText(1, 1, int(c.cells.size())), c.cells);
        EXPECT_EQ(row24(), padded(c.notice.substr(0, 79)));
    }
    // --encoding forces either reading, and says nothing of it; our own screen
    // file stays code page 437 whatever is asked.
    open("utf.ans", "H\xc3\xa9llo", {std::nullopt, EncodingChoice::Cp437});
    runScript({});
    EXPECT_EQ(canvasText(1, 1, 6), "H\xc3\xa9llo");
    EXPECT_EQ(row24(), padded(""));
    open("utf.ans", "\xDB\xB0!", {std::nullopt, EncodingChoice::Utf8});
    runScript({});
    EXPECT_EQ(row24(), padded("Opened utf.ans: 1 character shown as ?"));
    const std::string screen =
        "\x1b[0m\x1b[2J\x1b[1;1H\x1b[40;37m\xc3\x1b[0m\x1b[1;2H\x1b[40;37m\xa9\x1b[0m\x1a";
    open("own.scr", screen, {std::nullopt, EncodingChoice::Utf8});
    runScript({});
    EXPECT_EQ(canvasText(1, 1, 2), "\xc3\xa9");
}

// F2 names the stand-ins among what a save over the file would lose; saved, the
// file is UTF-8 text (no record), and F2 asks no more.
TEST_F(DrawingFormats, StandInsAreAskedAboutAndUtf8ArtIsSavedAsUtf8Text) {
    open("box.txt", "\xE2\x95\x94 A\xE6\xBC\xA2"
                    "B\r\n");
    runScript({fkey(2)});
    EXPECT_EQ(row24(),
              padded("box.txt had 1 character shown as ?; they would be lost. Save over it? y/n"));
    runScript({fkey(2), "n"});
    EXPECT_EQ(readWholeFile("box.txt"), "\xE2\x95\x94 A\xE6\xBC\xA2"
                                        "B\r\n");
    runScript({fkey(2), "y"});
    EXPECT_EQ(readWholeFile("box.txt"), "\xE2\x95\x94 A? B\r\n");
    EXPECT_EQ(row24(), padded("Saved box.txt as UTF-8 text (10 bytes); the old one is box.txt~"));
    EXPECT_EQ(doc().fileFormat, FileFormat::Utf8Text);
    open("box.txt", readWholeFile("box.txt"));
    runScript({"\x1b[Bx", fkey(2)});
    EXPECT_EQ(row24().substr(0, 31), "Saved box.txt as UTF-8 text (13");
    // The record a forced reading leaves out is asked about too.
    open("rec.txt", "\xE2\x95\x94\x1a" + harbourRecord(), {std::nullopt, EncodingChoice::Utf8});
    runScript({fkey(2)});
    EXPECT_EQ(row24(), padded("rec.txt had a SAUCE record; they would be lost. Save over it? y/n"));
}

// In each format, F2 and the editor's own open give the same cells, and the file
// keeps its format.
TEST_F(DrawingFormats, EachFormatOpensToTheSameDrawing) {
    struct Case {
        const char* name;
        FileFormat format;
        std::string_view opening; // how the saved file starts
    } cases[] = {
        {"r.scr", FileFormat::Screen, "\x1b[0"},
        {"r.ans", FileFormat::Scene, "\x1b[0m"},
        {"r.txt", FileFormat::Utf8Text, ""},
    };
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> pick(0, 99), glyph(1, 255), fg(0, 15), bg(0, 7);
    for (const Case& c : cases) {
        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
            file = DrawingFile{c.name, std::nullopt};
            std::filesystem::remove(c.name);
            runScript({});
            doc().fileFormat = c.format;
            const bool ascii = round == 5; // UTF-8 text of ASCII alone, full rows
            for (int row = 1; row <= CANVAS_ROWS; ++row) {
                const int last = ascii || pick(rng) < 30 ? 80 : pick(rng) % 81;
                for (int col = 1; col <= last; ++col) {
                    if (!ascii && pick(rng) < 20) continue;
                    const bool blink = pick(rng) % 7 == 0;
                    const auto g = uint8_t(ascii ? 'a' + col % 26 : glyph(rng));
                    canvas().write(row, col, {g, {uint8_t(fg(rng)), uint8_t(bg(rng)), blink}});
                }
            }
            const ShadowCanvas drawn = canvas().shadow();
            exportScreen(ctx());
            EXPECT_EQ(readWholeFile(c.name).substr(0, c.opening.size()), c.opening);
            reopen(c.name);
            EXPECT_EQ(doc().fileFormat, c.format);
            EXPECT_EQ(canvas().rows(), CANVAS_ROWS);
            for (int row = 1; row <= CANVAS_ROWS; ++row) {
                for (int col = 1; col <= CANVAS_COLS; ++col) {
                    const CanvasCell want = drawn.cell(row, col), got = canvas().cell(row, col);
                    if (c.format == FileFormat::Screen)
                        ASSERT_EQ(got, want) << row << "," << col;
                    else
                        ASSERT_EQ(asWritten(got), asWritten(want)) << row << "," << col;
                }
            }
        }
    }
}

// Tab in the save-as prompt goes through the formats (the screen file only where
// the drawing fits one), the prompt names the one chosen, and later F2s keep it.
TEST_F(DrawingFormats, TabInTheSaveAsPromptChoosesTheFormat) {
    file = DrawingFile{"sea.ans", std::nullopt};
    const std::string prompts[] = {"Save as ANSI with SAUCE (Tab changes): sea.ans",
                                   "Save as UTF-8 text (Tab changes): sea.ans",
                                   "Save as screen file (Tab changes): sea.ans",
                                   "Save as ANSI with SAUCE (Tab changes): sea.ans"};
    std::string tabs;
    for (const std::string& prompt : prompts) {
        runScript({"w", ALT_S, tabs});
        EXPECT_EQ(row24(), padded(prompt));
        tabs += "\t";
    }
    runScript({"w", ALT_S, "\t", "\b\b\btxt\r", "v", fkey(2)});
    EXPECT_EQ(doc().saveName, "sea.txt");
    EXPECT_EQ(doc().fileFormat, FileFormat::Utf8Text);
    EXPECT_EQ(readWholeFile("sea.txt"), "\xEF\xBB\xBFwv\r\n");
    // Until Tab is pressed the format follows the name.
    runScript({"w", ALT_S, "\b\b\bscr"});
    EXPECT_EQ(row24(), padded("Save as screen file (Tab changes): sea.scr"));
    // Too tall for a screen file: Tab passes it by.
    runScript({});
    canvas().resize(30);
    type("\t\t");
    try {
        saveAs(ctx());
    } catch (const ScriptEnd&) {
    }
    EXPECT_EQ(row24(), padded("Save as ANSI with SAUCE (Tab changes): sea.ans"));
}

// The name is UTF-8 as typed: shown as its glyphs, edited a character at a time.
TEST_F(DrawingFormats, TheSaveAsPromptTakesAUtf8Name) {
    file = DrawingFile{"sea.ans", std::nullopt};
    const std::string back7(7, '\b');
    runScript({"w", ALT_S, back7 + "caf\xC3\xA9\x1b[D"});
    EXPECT_EQ(row24(), padded("Save as ANSI with SAUCE (Tab changes): caf\x82"));
    EXPECT_EQ(term.cursor.col, 43); // before the é
    runScript({"w", ALT_S, back7 + "caf\xC3\xA9\b\xC3\xA9\x1b[DX\x1b[C.ans\r"});
    EXPECT_EQ(doc().saveName, "cafX\xC3\xA9.ans");
    EXPECT_TRUE(std::filesystem::exists("cafX\xC3\xA9.ans"));
}

// A save under another name: the name is edited on row 24, its ending picks the
// format, and Esc saves nothing.
TEST_F(DrawingFormats, AltSSavesUnderTheNameTyped) {
    file = DrawingFile{"sea.scr", std::nullopt};
    // Home, Delete twice, "xy": the offered name edited; End, Backspace x3, "ans".
    runScript({"w", ALT_S, "\x1b[H", "\x1b[3~", "\x1b[3~", "xy", "\x1b[F", "\b\b\b", "ans", "\r"});
    EXPECT_EQ(doc().saveName, "xya.ans");
    EXPECT_EQ(doc().fileFormat, FileFormat::Scene);
    EXPECT_EQ(readWholeFile("xya.ans"), drawingBytes(doc(), FileFormat::Scene).bytes);
    EXPECT_EQ(row24().substr(0, 34), "Saved xya.ans as ANSI with SAUCE (");
    EXPECT_FALSE(std::filesystem::exists("sea.scr"));
    runScript({"w", ALT_S, "q", "\x1b"});
    EXPECT_FALSE(std::filesystem::exists("sea.scrq"));
    EXPECT_EQ(doc().saveName, "sea.scr");
    // Another file of that name is asked for; n leaves it as it was.
    writeWholeFile("sea.ans", "old");
    runScript({"w", ALT_S, "\b\b\bans", "\r"});
    EXPECT_EQ(row24(), padded("sea.ans exists; save over it? y/n"));
    runScript({"w", ALT_S, "\b\b\bans", "\r", "n"});
    EXPECT_EQ(readWholeFile("sea.ans"), "old");
}

// Too tall for a screen file: F2 asks for another name instead.
TEST_F(DrawingFormats, ATallDrawingUnderAScreenNameIsAskedForAnotherName) {
    file = DrawingFile{"tall.scr", std::nullopt};
    runScript({});
    canvas().resize(30);
    canvas().write(30, 1, {'w', {7, 0, false}});
    type("\b\b\bans\r");
    try {
        exportScreen(ctx());
    } catch (const ScriptEnd&) {
    }
    EXPECT_FALSE(std::filesystem::exists("tall.scr"));
    EXPECT_EQ(parseSauce(readWholeFile("tall.ans"))->lines(), 30);
}

// The record's fields are part of the document: an edit in Alt+I makes the
// drawing modified, undo takes it back, and F2 writes it.
TEST_F(DrawingFormats, TheRecordFormEditsTheDocument) {
    open("harbour.ans", "A\x1a" + harbourRecord());
    runScript({ALT_I, "\b\b\b\b\b\b\b\b\bDawn", "\t", "\x1b[B", "x", "\r"});
    EXPECT_EQ(decodeRecordFields(doc().recordFields).title, "Dawn");
    EXPECT_EQ(decodeRecordFields(doc().recordFields).group, "blocktronicsx");
    EXPECT_EQ(doc().modified, 1);
    EXPECT_EQ(visiblePage(), canvasPage);
    runScript({ALT_I, "Dawn", "\x1b", ALT_I, "zz", "\r", ALT_U});
    EXPECT_EQ(doc().modified, 0);
    EXPECT_EQ(decodeRecordFields(doc().recordFields).title, "Moonlight");
    runScript({ALT_I, "\b\b\b\b\b\b\b\b\bDawn", "\r", fkey(2)});
    EXPECT_EQ(parseSauce(readWholeFile("harbour.ans"))->title, "Dawn");
    EXPECT_EQ(parseSauce(readWholeFile("harbour.ans"))->comments,
              std::vector<std::string>{"drawn at night"});
}

// What the left-out question calls lost is what the format F2 writes cannot keep:
// scene ANSI keeps the record, the screen file has no room for it.
TEST_F(DrawingFormats, TheLeftOutQuestionNamesOnlyWhatTheFormatLoses) {
    // Rows below row 23 are the drawing's own now: nothing to ask.
    open("tall.ans", "\x1b[30;1Hx\x1a" + harbourRecord());
    runScript({fkey(2)});
    EXPECT_EQ(row24().substr(0, 15), "Saved tall.ans ");
    open("own.ans", SCREEN_FILE + harbourRecord());
    runScript({fkey(2)});
    EXPECT_EQ(row24(), padded("own.ans had a SAUCE record; they would be lost. Save over it? y/n"));
    open("plain.ans", "hi\x1a" + harbourRecord());
    runScript({"x", fkey(2)});
    EXPECT_EQ(row24().substr(0, 15), "Saved plain.ans");
}

// A screen file's form says where its record goes.
TEST_F(DrawingFormats, TheFormOfAScreenFileSaysWhereTheRecordGoes) {
    file = DrawingFile{"house.scr", std::nullopt};
    runScript({ALT_I});
    EXPECT_EQ(visiblePage(), recordFormPage);
    EXPECT_EQ(pageText(recordFormPage, 20, 3, 40), "A screen file has no room for this recor");
    file = DrawingFile{"house.ans", std::nullopt};
    runScript({ALT_I});
    EXPECT_EQ(pageText(recordFormPage, 20, 3, 40), std::string(40, ' '));
}

// Random drawings, taller ones among them, with random record text: F2 then the
// editor's own open give the same cells and the same record, and F2 again the same
// bytes (rows after a full one that erase their rest among them).
TEST_F(DrawingFormats, SceneAnsiOpensToTheSameDrawing) {
    std::mt19937 rng(17);
    bool erasedRest = false;
    std::uniform_int_distribution<int> pick(0, 99), glyph(0, 255), fg(0, 15), bg(0, 7);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        file = DrawingFile{"r.ans", std::nullopt};
        std::filesystem::remove("r.ans");
        runScript({});
        const int rows = round % 3 == 0 ? CANVAS_ROWS : 23 + pick(rng) * 3;
        canvas().resize(rows);
        doc().ownRows = rows; // as Alt+R leaves it
        for (int row = 1; row <= rows; ++row) {
            const int last = pick(rng) < 30 ? 80 : pick(rng) % 81;
            for (int col = 1; col <= last; ++col) {
                if (pick(rng) < 20) continue;
                const bool blink = pick(rng) % 7 == 0;
                canvas().write(row, col,
                               {uint8_t(glyph(rng)), {uint8_t(fg(rng)), uint8_t(bg(rng)), blink}});
            }
        }
        doc().recordFields = encodeRecordFields(
            {"t" + std::to_string(round), "a", "", {std::string(size_t(round), 'c')}});
        const ShadowCanvas drawn = canvas().shadow();
        const std::string fields = doc().recordFields;
        exportScreen(ctx());
        reopen("r.ans");
        const int kept = std::min(rows, canvas().rows());
        for (int row = 1; row <= kept; ++row) {
            for (int col = 1; col <= CANVAS_COLS; ++col)
                ASSERT_EQ(asWritten(canvas().cell(row, col)), asWritten(drawn.cell(row, col)))
                    << row << "," << col;
        }
        EXPECT_EQ(doc().recordFields, fields);
        const std::string saved = readWholeFile("r.ans");
        EXPECT_EQ(parseSauce(saved)->lines(), rows);
        EXPECT_EQ(drawingBytes(doc(), FileFormat::Scene).bytes, saved);
        erasedRest = erasedRest || saved.find("\x1b[K") != std::string::npos;
    }
    EXPECT_TRUE(erasedRest);
}

// Rows below 23 are kept on open.
TEST_F(DrawingFormats, TallSceneAnsiOpensWhole) {
    file = DrawingFile{"t.ans", std::nullopt};
    runScript({});
    canvas().resize(40);
    canvas().write(40, 80, {'Z', {14, 1, false}});
    exportScreen(ctx());
    reopen("t.ans");
    ASSERT_EQ(canvas().rows(), 40);
    EXPECT_EQ(canvas().cell(40, 80), (CanvasCell{'Z', {14, 1, false}}));
}

} // namespace
