/*
 * Takes the viewer's command line from arguments to result. runViewer turns the arguments into one
 * Request; viewFile opens the file, settles its encoding and wrap, and sends the bytes through
 * readInto, which checks the screen or plays it. The ViewerRun that comes back carries an exit
 * status, text for output and text for errors. A play may send its bytes to the write callback
 * while the file is still being read, whereas paced play only hands the file's bytes back, and PNG
 * rendering branches off before the file is opened here.
 */
#include "viewer/view_cli.h"

#include <cerrno>
#include <optional>
#include <unistd.h>

#include "console/printable_text.h"
#include "format/load_screen.h"
#include "format/sauce.h"
#include "format/text_encoding.h"
#include "viewer/control_check.h"
#include "viewer/paced_play.h"
#include "viewer/png_render.h"

namespace {

// Kept to one line because usageError puts it in brackets at the end of its message. A new option
// needs a place here, in HELP_TEXT and in the branches of runViewer.
constexpr const char* USAGE = "usage: tesseran-view [--check | --vga-palette | --baud N | "
                              "--png OUT.png | --utf-8] [--encoding cp437|utf-8] "
                              "[--wrap dos|vt] FILE";

const char* HELP_TEXT =
    "usage: tesseran-view [--check | --vga-palette | --baud N | --png OUT.png |\n"
    "                     --utf-8] [--encoding cp437|utf-8] [--wrap dos|vt] FILE\n"
    "Plays a screen exported by tesseran (TESSERAN.SCR), or ANSI art from elsewhere,\n"
    "on this terminal as the editor shows it, drawing its code page 437 glyphs as\n"
    "Unicode; a file taller than the screen plays whole, scrolling. Only cursor\n"
    "positions and moves, line feeds, the erase and the editor's colours reach the\n"
    "terminal; what the editor cannot show is left out.\n"
    "\n"
    "  --baud N       play at a modem's speed, N/10 bytes of the file a second\n"
    "                 (300 to 115200); Ctrl+C stops\n"
    "  --check        list the cells whose codes (7-13, 26, 27) other viewers act on\n"
    "                 as controls instead of drawing them\n"
    "  --png OUT.png  render the file as the art archives do (libansilove) into\n"
    "                 OUT.png, which must be a PNG file, empty or new\n"
    "  --utf-8        write what the viewer plays as UTF-8 lines for today's\n"
    "                 terminals, colours and all, and nothing else\n"
    "                 (tesseran-view --utf-8 FILE > out.ans)\n"
    "  --vga-palette  play it in the VGA palette, as DOS showed it: the terminal's\n"
    "                 16 colours are changed where it can, and put back after a key\n"
    "  --encoding E   read the file's glyphs as cp437 or utf-8; by default UTF-8\n"
    "                 art (no SAUCE record, UTF-8 beyond ASCII) is told apart\n"
    "  --wrap W       read as the DOS console does (dos: the wrap after column 80\n"
    "                 at once, an ESC without [ dropped) or as xterm does (vt: the\n"
    "                 wrap when the next glyph comes); by default dos for code\n"
    "                 page 437 art, vt for UTF-8 art\n"
    "  --help         show this help\n"
    "  --version      show the version\n"
    "  --             end of options: the next argument is FILE, even with a dash\n";

// Play, Utf8 and VgaPalette go through the player in readInto, and Check through the other branch
// there; Png and Paced return from viewFile earlier.
enum class Mode { Play, Check, Png, Utf8, VgaPalette, Paced };

struct Request {
    Mode mode = Mode::Play;
    EncodingChoice encoding = EncodingChoice::Detect;
    std::optional<WrapMode> wrap; // unset: as the file's encoding asks
    int baud = 0;
    std::string png;
    std::string file;
};

// The line names what it was given (an option, a file's name) as text that cannot
// act on the terminal.
ViewerRun usageError(const std::string& what) {
    // Status 2 is for a command line that cannot be run; cannot gives 1 when the work on a file
    // fails.
    return {2, "", "tesseran-view: " + oneLineText(what) + " (" + USAGE + ")\n"};
}

ViewerRun cannot(const std::string& what) {
    return {1, "", "tesseran-view: " + oneLineText(what) + "\n"};
}

ViewerRun cannotRead(const std::string& path, const std::string& why) {
    return cannot("cannot read " + path + ": " + why);
}

// The rest of an open file, or why not.
std::string readRest(int fd, std::string& bytes) {
    // An empty result means success. After a failure bytes may hold part of the file.
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return IoResult::fromErrno().message();
        if (n == 0) return "";
        bytes.append(buf, size_t(n));
        // Checked while reading, since a file can grow past the size seen when it was opened. The
        // append comes first, so bytes may exceed the limit by up to one buffer.
        if (bytes.size() > VIEW_WHOLE_FILE_MAX) return "larger than the limit";
    }
}

// Plays or checks what the reader is fed, as it comes.
ViewerRun readInto(const Request& r, WrapMode wrap, TerminalColours colours,
                   const ScreenPlayer::Output& write,
                   const std::function<void(ScreenReader&)>& feed) {
    if (r.mode == Mode::Check) {
        LoadedScreen screen;
        LoadedScreenSink sink(screen);
        ScreenReader reader(sink, canvasReading(wrap));
        feed(reader);
        // The status is 0 whether or not cells were found, and the list is returned as output
        // text, not sent through write.
        return {0, describeControlCells(findControlCells(screen)), ""};
    }
    ViewerRun run;
    // The copy is for whatever terminal shows it later, not for this one.
    const bool copy = r.mode == Mode::Utf8;
    // Calling an empty std::function throws, so without a write the bytes are gathered in run,
    // which is declared first to outlive the player.
    ScreenPlayer player(
        copy ? LINES_COLOURS : colours,
        write ? write : [&run](std::string_view bytes) { run.out += bytes; },
        copy ? PlayLayout::Lines : PlayLayout::Screen);
    ScreenReader reader(player, {TALL_ROWS_MAX, wrap, true});
    feed(reader);
    // Has to follow feed: the player still holds the last rows, and only this plays them and adds
    // the tail.
    player.finish();
    return run;
}

ViewerRun viewFile(const Request& r, TerminalColours colours, const ScreenPlayer::Output& write) {
    if (r.mode == Mode::Png) {
        // The renderer gets the two paths and nothing else. An empty message means success.
        const std::string error = renderPng(r.file, r.png);
        return error.empty() ? ViewerRun{} : cannot(error);
    }
    ScreenFile file;
    const int fd = openScreenFile(r.file, NO_SIZE_LIMIT, file);
    if (fd < 0) return cannotRead(r.file, file.message());
    const bool small = file.size <= VIEW_WHOLE_FILE_MAX;
    // Paced play hands back all the bytes, and the UTF-8 conversion works on the whole text, so
    // neither can be fed in pieces.
    const bool needsWhole = r.mode == Mode::Paced || r.encoding == EncodingChoice::Utf8;
    if (!small && needsWhole) {
        close(fd);
        return cannotRead(r.file, "larger than " + std::to_string(VIEW_WHOLE_FILE_MAX) + " bytes");
    }
    // Feeds the file without holding it whole. A large file gets here with Detect or Cp437, and
    // under Detect it is read as code page 437 without looking at its bytes. A small one gets here
    // only if cp437 was named and the play is not paced.
    if (!small || (!needsWhole && r.encoding == EncodingChoice::Cp437)) {
        ViewerRun run =
            readInto(r, r.wrap.value_or(WrapMode::Dos), colours, write, [&](ScreenReader& reader) {
                feedScreenFile(fd, NO_SIZE_LIMIT, reader, file);
            });
        close(fd);
        // A read error is known only after feeding. What write has received by then stays sent,
        // while text gathered in run is dropped.
        return file.ok() ? run : cannotRead(r.file, file.message());
    }
    std::string bytes;
    bytes.reserve(size_t(file.size)); // one buffer, never grown and copied
    const std::string failure = readRest(fd, bytes);
    close(fd);
    if (!failure.empty()) return cannotRead(r.file, failure);
    // Code page 437 bytes go to the reader as they are read, without a copy.
    const TextEncoding encoding = chooseEncoding(bytes, r.encoding);
    // The encoding is chosen while a SAUCE record is still in place, as the record counts in that
    // choice; cutting it first would change the outcome.
    if (encoding == TextEncoding::Utf8) bytes = fileAsCp437(bytes, EncodingChoice::Utf8).bytes;
    // A SAUCE record is never drawn, byte 26 before it or not.
    if (encoding == TextEncoding::Cp437) bytes.resize(artBeforeSauce(bytes).size());
    const WrapMode wrap =
        r.wrap.value_or(encoding == TextEncoding::Utf8 ? WrapMode::Vt : WrapMode::Dos);
    // Nothing has been played yet: the caller gets the bytes with the speed and wrap to play them
    // by.
    if (r.mode == Mode::Paced) return {0, "", "", false, r.baud, std::move(bytes), wrap};
    return readInto(r, wrap, colours, write, [&bytes](ScreenReader& reader) {
        reader.feed(bytes);
        reader.finish();
    });
}

} // namespace

ViewerRun runViewer(const std::vector<std::string>& args, TerminalColours colours,
                    const ScreenPlayer::Output& write) {
    Request request;
    // Counts every mode option, repeats included, so --check --check is refused like two different
    // modes.
    int modes = 0;
    const auto setMode = [&request, &modes](Mode mode) {
        request.mode = mode;
        ++modes;
    };
    bool optionsDone = false;
    std::vector<std::string> files;
    for (int i = 0; i < int(args.size()); ++i) {
        const std::string& arg = args[size_t(i)];
        const bool last = i + 1 == int(args.size());
        // Null at the last argument, which wrapOption may be handed. The branches that build a
        // string from it come after the test of takesValue and last, so there it is set.
        const char* next = last ? nullptr : args[size_t(i) + 1].c_str();
        const bool takesValue = arg == "--baud" || arg == "--png" || arg == "--encoding";
        WrapMode wrap = WrapMode::Dos;
        // A lone dash and an empty argument count as file names, as does everything after --.
        if (optionsDone || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help") {
            // Returns at once, so the help shows even with modes or files that the checks after
            // the loop would refuse.
            return {0, HELP_TEXT, ""};
        } else if (arg == "--version") {
            return {0, std::string{"tesseran-view "} + TESSERAN_VERSION + "\n", ""};
        } else if (arg == "--check") {
            setMode(Mode::Check);
        } else if (arg == "--utf-8") {
            setMode(Mode::Utf8);
        } else if (arg == "--vga-palette") {
            setMode(Mode::VgaPalette);
        } else if (wrapOption(arg, next, i, wrap)) {
            // wrapOption is given i as well, so this branch does not step over a value itself, as
            // those below do.
            request.wrap = wrap;
        } else if (arg.rfind("--wrap", 0) == 0) {
            return usageError("--wrap takes dos or vt");
        } else if (takesValue && last) {
            return usageError(arg + " needs a value");
        } else if (arg == "--baud") {
            const std::optional<int> baud = baudNamed(next);
            if (!baud) return usageError("--baud takes 300 to 115200, not " + std::string(next));
            request.baud = *baud;
            setMode(Mode::Paced);
            // Steps over the value; otherwise 2400 in --baud 2400 FILE would count as a second
            // file.
            ++i;
        } else if (arg == "--encoding") {
            const std::optional<EncodingChoice> choice = encodingChoiceNamed(next);
            if (!choice)
                return usageError("--encoding takes cp437 or utf-8, not " + std::string(next));
            request.encoding = *choice;
            ++i;
        } else if (arg == "--png") {
            setMode(Mode::Png);
            request.png = next;
            ++i;
        } else {
            return usageError("unknown option " + arg);
        }
    }
    if (modes > 1)
        return usageError("--baud, --check, --png, --utf-8 and --vga-palette go one at a time");
    if (files.empty()) return usageError("no file named");
    if (files.size() > 1) return usageError("one file at a time");
    request.file = files[0];
    const bool vgaPalette = request.mode == Mode::VgaPalette;
    // For the VGA palette the empty write makes readInto gather the picture in run.out, since
    // playInVgaPalette takes it in one piece.
    ViewerRun run = viewFile(request, colours, vgaPalette ? ScreenPlayer::Output{} : write);
    // Set only on success, so a failed run is not marked for palette play.
    run.vgaPalette = vgaPalette && run.status == 0;
    return run;
}
