// The editor's entry: the command line, the file check, the terminal check, and the
// one place that picks the terminal backend.
#include <cstdio>
#include <optional>
#include <string>
#include <unistd.h>

#include "console/printable_text.h"
#include "console/terminfo_terminal.h"
#include "editor/context.h"
#include "files/read_drawing_file.h"
#include "startup.h"

namespace {

// Kept on one line because main prints it after the error text on the same stderr line; HELP_USAGE
// lists the same options, so a new option goes into both.
constexpr const char* USAGE =
    "usage: tesseran [--help | --version] [--no-mouse] [--vga-palette] [--wrap dos|vt] "
    "[--encoding cp437|utf-8] [[--] FILE]";

// The help's usage, folded to 80 columns.
constexpr const char* HELP_USAGE =
    "usage: tesseran [--help | --version] [--no-mouse] [--vga-palette]\n"
    "                [--wrap dos|vt] [--encoding cp437|utf-8] [[--] FILE]";

// The text is itself the printf format, with HELP_USAGE filling the one %s at its head, so a
// literal percent sign added to it has to be written as two.
void printHelp() {
    std::printf("%s\n\n"
                "Tesseran draws a colour picture of text and code page 437 glyphs, 80 columns\n"
                "by 23 to 5,000 rows, and saves it with F2 as a file of ANSI escape sequences\n"
                "that redraws the picture on an ANSI terminal.\n\n"
                "With FILE, the canvas shows that file after the title, and F2 saves to it; a\n"
                "FILE that does not exist yet is created by the first F2. ANSI art from\n"
                "elsewhere opens too; row 24 says what the canvas left out. Without FILE, the\n"
                "canvas starts empty and F2 saves TESSERAN.SCR in the current directory. The\n"
                "first save of a run keeps the file it replaces as FILE~; F2 asks first when\n"
                "another program changed FILE, when it is read-only, or when it held more\n"
                "than the canvas shows. FILE must be a regular file of at most 64 MiB.\n\n"
                "Keys: F1 help, F2 save, F3-F6 glyph set 1-4, F7/F8 blink on/off,\n"
                "F9/F10 pen foreground/background, Alt+1 ... Alt+0 stand for F1 ... F10,\n"
                "Tab insert mode, Ctrl+D or Backspace delete left, Ctrl+B/Ctrl+F recolour\n"
                "the whole screen, Ctrl+R scatter a glyph, Ctrl+W wipe, Alt+U/Alt+E undo/redo,\n"
                "Alt+S save as (the name says the format: .scr a screen file, others ANSI with\n"
                "SAUCE), Alt+I the SAUCE record (title, author, group, comments),\n"
                "Esc exit. Esc in menus and prompts cancels; a click on a colour chooses it.\n"
                "Moving: arrows, Enter, PgUp/PgDn a screen, Home/End column 1/80,\n"
                "Ctrl+Home/Ctrl+End the first/last row, the wheel 3 rows; Alt+R the number of\n"
                "rows. Tools: Alt+L lines (single, double, off), Alt+H half-block pixels,\n"
                "Alt+F flood fill; Esc ends a tool.\n"
                "Blocks: Alt+A (or Shift+arrows, or a right drag) marks one; then C copy,\n"
                "X cut, M move, F fill, P paint, E erase, H/V flip, B box, Esc end. Alt+V\n"
                "pastes a float: arrows or a left click place it, Enter stamps, T see-through,\n"
                "Esc drops. Alt+P (or a right click) picks a cell; Alt+G the glyph table.\n"
                "Mouse: a left click moves the editing position, a left drag paints the last\n"
                "glyph typed; Shift with the mouse still selects text in most terminals.\n"
                "--no-mouse leaves the mouse to the terminal. --vga-palette sets the\n"
                "terminal's 16 colours to the VGA palette while the editor runs, where the\n"
                "terminal can change them, and gives it its own colours back on leaving.\n"
                "--wrap vt reads ANSI art as xterm does (the wrap at the next glyph after\n"
                "column 80, other ESC forms skipped) instead of as the DOS console does (at\n"
                "once, an ESC without [ dropped), the reading for code page 437 art.\n"
                "--encoding cp437|utf-8 reads FILE's characters so, instead of as found\n"
                "(UTF-8 art, without a SAUCE record, opens with xterm's wrap unless --wrap\n"
                "says); our own screen files always read as code page 437.\n\n"
                "It needs a terminal of at least 80 x 25. See tesseran(1).\n",
                HELP_USAGE);
}

// What parseCommandLine found. main looks at error first, then help, then version, and only then
// uses the rest; file has no value when no FILE was named.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool noMouse = false;
    bool vgaPalette = false;
    DrawingReading reading;
    std::optional<std::string> file;
    std::string error; // a usage error when not empty
};

// "--encoding NAME" or "--encoding=NAME": true when arg is one; error says why a
// name is not taken.
bool encodingOption(const std::string& arg, const char* next, int& index, EncodingChoice& choice,
                    std::string& error) {
    std::string name;
    if (arg == "--encoding") {
        // next is null when the option is the last argument, as in "tesseran --encoding".
        if (next == nullptr) {
            error = "--encoding takes cp437 or utf-8";
            return true;
        }
        name = next;
        // index is the parser's own loop counter: stepping it here consumes the value, so after
        // "--encoding cp437" in "--encoding cp437 a.ans" the loop goes on with a.ans.
        ++index;
    } else if (arg.rfind("--encoding=", 0) == 0) {
        // 11 is the length of "--encoding=", so "--encoding=utf-8" leaves "utf-8"; nothing after
        // the equals sign leaves an empty name, looked up like any other.
        name = arg.substr(11);
    } else {
        // An argument like "--encodings" ends here with choice and error untouched, and the parser
        // reports it as an unknown option.
        return false;
    }
    const std::optional<EncodingChoice> named = encodingChoiceNamed(name);
    if (named)
        choice = *named;
    else
        error = "--encoding takes cp437 or utf-8";
    // Also true for a refused name: false would send the parser on to its later branches, which
    // would replace the message with "unknown option".
    return true;
}

// Reads the arguments in one pass from left to right, so options may also follow FILE, and a
// second --encoding replaces the first.
CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine line;
    bool optionsDone = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsDone && arg == "--") {
            // Only the first "--" is swallowed. After it "--help" is a FILE name like any other,
            // and so is a second "--".
            optionsDone = true;
        } else if (!optionsDone && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" has one character, so it does not get here and counts as FILE. The
            // options with values are handed the following argument, or null at the end. The
            // "--wrap" prefix test has to stay after wrapOption, because it matches the
            // well-formed uses too.
            if (arg == "--help")
                line.help = true;
            else if (arg == "--version")
                line.version = true;
            else if (arg == "--no-mouse")
                line.noMouse = true;
            else if (arg == "--vga-palette")
                line.vgaPalette = true;
            else if (WrapMode wrap{};
                     wrapOption(arg, i + 1 < argc ? argv[i + 1] : nullptr, i, wrap))
                line.reading.wrap = wrap;
            else if (encodingOption(arg, i + 1 < argc ? argv[i + 1] : nullptr, i,
                                    line.reading.encoding, line.error))
                ;
            else if (arg.rfind("--wrap", 0) == 0)
                line.error = "--wrap takes dos or vt";
            else
                line.error = "unknown option '" + arg + "'";
        } else if (line.file) {
            line.error = "unexpected argument '" + arg + "': one FILE at most";
        } else if (arg.empty()) {
            line.error = "the FILE name is empty";
        } else {
            line.file = arg;
        }
        // Stopping at the first error keeps a later argument from overwriting its message.
        if (!line.error.empty()) break;
    }
    return line;
}

} // namespace

// Exit status 2 stands for a usage error, 1 for a file or terminal that cannot be used, 0 for
// --help and --version.
int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(argc, argv);
    // Checked before help, so "--help --bogus" prints the error and not the help.
    if (!line.error.empty()) {
        std::fprintf(stderr, "tesseran: %s; %s\n", oneLineText(line.error).c_str(), USAGE);
        return 2;
    }
    // Answered before the file and terminal checks, so the help can be piped into a pager; with
    // --version given as well, help wins.
    if (line.help) {
        printHelp();
        return 0;
    }
    if (line.version) {
        std::printf("tesseran %s\n", TESSERAN_VERSION);
        return 0;
    }
    // Before the terminal is touched: a file that cannot be edited leaves the screen
    // as it is and the message readable.
    DrawingFile file;
    if (line.file) {
        DrawingFileCheck check = readDrawingFile(*line.file, line.reading);
        if (!check.refusal.empty()) {
            std::fprintf(stderr, "tesseran: cannot open %s: %s\n", oneLineText(*line.file).c_str(),
                         oneLineText(check.refusal).c_str());
            return 1;
        }
        file = std::move(check.file);
    }
    // Both ends have to be a terminal: with only the output redirected, as in "tesseran > out",
    // the run still stops here.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "tesseran: needs a terminal: run it in a terminal window\n");
        return 1;
    }
    auto terminal = openTerminfoTerminal(!line.noMouse, line.vgaPalette);
    if (!terminal) return 1;
    // The one drawing of the run and its session; the program ends inside the editor.
    Context context;
    // startEditor does not return, so the locals passed to it by reference stay alive as long as
    // the editor runs, and main needs no return after it.
    startEditor(context, *terminal, file);
}
