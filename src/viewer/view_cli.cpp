#include "viewer/view_cli.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "export/load_screen.h"
#include "export/text_encoding.h"
#include "viewer/control_check.h"
#include "viewer/png_render.h"

namespace {

constexpr const char* USAGE = "usage: tesseran-view [--check | --png OUT.png | --utf-8 | --baud N] "
                              "[--encoding cp437|utf-8] FILE";

const char* HELP_TEXT =
    "usage: tesseran-view [--check | --png OUT.png | --utf-8 | --baud N]\n"
    "                     [--encoding cp437|utf-8] FILE\n"
    "Plays a screen exported by tesseran (TESSERAN.SCR), or ANSI art from elsewhere,\n"
    "on this terminal as the editor shows it, drawing its code page 437 glyphs as\n"
    "Unicode. Only cursor positions, the erase and the editor's colours reach the\n"
    "terminal; what the editor cannot show is left out.\n"
    "\n"
    "  --baud N       play at a modem's speed, N/10 bytes of the file a second\n"
    "                 (300 to 115200); Ctrl+C stops\n"
    "  --check        list the cells whose codes (7-13, 26, 27) other viewers act on\n"
    "                 as controls instead of drawing them\n"
    "  --png OUT.png  render the file as the art archives do (libansilove) into\n"
    "                 OUT.png\n"
    "  --utf-8        write a UTF-8 copy of the file for today's terminals\n"
    "                 (tesseran-view --utf-8 FILE > out.ans)\n"
    "  --encoding E   read the file's glyphs as cp437 or utf-8; by default UTF-8\n"
    "                 art (no SAUCE record, UTF-8 beyond ASCII) is told apart\n"
    "  --help         show this help\n"
    "  --version      show the version\n";

enum class Mode { Play, Check, Png, Utf8 };

struct Request {
    Mode mode = Mode::Play;
    EncodingChoice encoding = EncodingChoice::Detect;
    int baud = 0;
    std::string png;
    std::string file;
};

ViewerRun usageError(const std::string& what) {
    return {2, "", "tesseran-view: " + what + " (" + USAGE + ")\n", 0, {}};
}

ViewerRun cannot(const std::string& what) {
    return {1, "", "tesseran-view: " + what + "\n", 0, {}};
}

// The whole of a regular file, or why not. O_NONBLOCK: a FIFO that takes the
// name's place between the check and the open does not make the open wait.
std::string readWhole(const std::string& path, std::string& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return IoResult::fromErrno().message();
    struct stat st {};
    std::string refusal;
    if (fstat(fd, &st) != 0) {
        refusal = IoResult::fromErrno().message();
    } else if (S_ISDIR(st.st_mode)) {
        refusal = IoResult::failure(EISDIR).message();
    } else if (!S_ISREG(st.st_mode)) {
        refusal = "not a regular file";
    } else if (uint64_t(st.st_size) > VIEW_WHOLE_FILE_MAX) {
        refusal = "larger than " + std::to_string(VIEW_WHOLE_FILE_MAX) + " bytes";
    }
    char buf[64 * 1024];
    while (refusal.empty()) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) refusal = IoResult::fromErrno().message();
        if (n <= 0) break;
        bytes.append(buf, size_t(n));
        if (bytes.size() > VIEW_WHOLE_FILE_MAX) refusal = "larger than the limit";
    }
    close(fd);
    return refusal;
}

// Our screen files become the viewer's own playback, which positions every cell;
// UTF-8 art is copied as it is up to its end mark; the rest is turned glyph by glyph.
std::string utf8Copy(const std::string& bytes, EncodingChoice choice) {
    if (choice != EncodingChoice::Utf8 && isScreenFileShape(bytes))
        return playScreen(loadScreen(bytes), TerminalColours::Eight);
    if (chooseEncoding(bytes, choice) == TextEncoding::Utf8)
        return bytes.substr(0, bytes.find('\x1a'));
    return cp437ToUtf8(bytes);
}

// Whether the file is read whole, to tell UTF-8 art from code page 437: always
// where the reading is asked for or a copy wanted; up to VIEW_WHOLE_FILE_MAX when
// it is to be told, larger files being played as a stream in code page 437.
bool readsWhole(const Request& r) {
    if (r.mode == Mode::Utf8 || r.baud > 0 || r.encoding == EncodingChoice::Utf8) return true;
    struct stat st {};
    return r.encoding == EncodingChoice::Detect && stat(r.file.c_str(), &st) == 0 &&
           S_ISREG(st.st_mode) && uint64_t(st.st_size) <= VIEW_WHOLE_FILE_MAX;
}

ViewerRun show(const Request& r, const LoadedScreen& screen, TerminalColours colours) {
    if (r.mode == Mode::Check)
        return {0, describeControlCells(findControlCells(screen)), "", 0, {}};
    return {0, playScreen(screen, colours), "", 0, {}};
}

ViewerRun viewFile(const Request& r, TerminalColours colours) {
    if (r.mode == Mode::Png) {
        const std::string error = renderPng(r.file, r.png);
        return error.empty() ? ViewerRun{} : cannot(error);
    }
    if (!readsWhole(r)) {
        const ScreenFile file = loadScreenFile(r.file, NO_SIZE_LIMIT);
        if (!file.ok()) return cannot("cannot read " + r.file + ": " + file.message());
        return show(r, file.screen, colours);
    }
    std::string bytes;
    if (const std::string refusal = readWhole(r.file, bytes); !refusal.empty())
        return cannot("cannot read " + r.file + ": " + refusal);
    if (r.mode == Mode::Utf8) return {0, utf8Copy(bytes, r.encoding), "", 0, {}};
    FileText text = fileAsCp437(bytes, r.encoding);
    if (r.baud > 0) return {0, "", "", r.baud, std::move(text.bytes)};
    return show(r, loadScreen(text.bytes), colours);
}

} // namespace

ViewerRun runViewer(const std::vector<std::string>& args, TerminalColours colours) {
    Request request;
    int modes = 0;
    bool optionsDone = false;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--baud" || arg == "--png" || arg == "--encoding";
        if (optionsDone || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help") {
            return {0, HELP_TEXT, "", 0, {}};
        } else if (arg == "--version") {
            return {0, std::string{"tesseran-view "} + TESSERAN_VERSION + "\n", "", 0, {}};
        } else if (arg == "--check" || arg == "--utf-8") {
            request.mode = arg == "--check" ? Mode::Check : Mode::Utf8;
            ++modes;
        } else if (takesValue && i + 1 == args.size()) {
            return usageError(arg + " needs a value");
        } else if (arg == "--baud") {
            const std::optional<int> baud = baudNamed(args[++i]);
            if (!baud) return usageError("--baud takes 300 to 115200, not " + args[i]);
            request.baud = *baud;
        } else if (arg == "--encoding") {
            const std::optional<EncodingChoice> choice = encodingChoiceNamed(args[++i]);
            if (!choice) return usageError("--encoding takes cp437 or utf-8, not " + args[i]);
            request.encoding = *choice;
        } else if (arg == "--png") {
            request.mode = Mode::Png;
            request.png = args[++i];
            ++modes;
        } else {
            return usageError("unknown option " + arg);
        }
    }
    if (modes > 1 || (modes == 1 && request.baud > 0))
        return usageError("--baud, --check, --png and --utf-8 go one at a time");
    if (files.empty()) return usageError("no file named");
    if (files.size() > 1) return usageError("one file at a time");
    request.file = files[0];
    return viewFile(request, colours);
}
