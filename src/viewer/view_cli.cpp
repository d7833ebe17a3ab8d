#include "viewer/view_cli.h"

#include <unistd.h>

#include "export/load_screen.h"
#include "viewer/control_check.h"

namespace {

constexpr const char* USAGE = "usage: tesseran-view [--check | --vga-palette] [--wrap dos|vt] FILE";

const char* HELP_TEXT =
    "usage: tesseran-view [--check | --vga-palette] [--wrap dos|vt] FILE\n"
    "Plays a screen exported by tesseran (TESSERAN.SCR), or ANSI art from elsewhere,\n"
    "on this terminal as the editor shows it, drawing its code page 437 glyphs as\n"
    "Unicode; a file taller than the screen plays whole, scrolling. Only cursor\n"
    "positions and moves, line feeds, the erase and the editor's colours reach the\n"
    "terminal; what the editor cannot show is left out.\n"
    "\n"
    "  --check    list the cells whose codes (7-13, 26, 27) other viewers act on\n"
    "             as controls instead of drawing them\n"
    "  --vga-palette  play it in the VGA palette, as DOS showed it: the\n"
    "             terminal's 16 colours are changed where it can, and put back\n"
    "             after a key\n"
    "  --wrap vt  wrap after column 80 only when the next glyph comes, as xterm\n"
    "             does, instead of at once as the DOS console does (dos, the\n"
    "             reading for code page 437 art)\n"
    "  --help     show this help\n"
    "  --version  show the version\n";

ViewerRun usageError(const std::string& what) {
    return {2, "", "tesseran-view: " + what + " (" + USAGE + ")\n"};
}

struct ViewOptions {
    bool check = false;
    WrapMode wrap = WrapMode::Dos;
};

ViewerRun cannotRead(const std::string& path, const ScreenFile& file) {
    return {1, "", "tesseran-view: cannot read " + path + ": " + file.message() + "\n"};
}

ViewerRun viewFile(const std::string& path, const ViewOptions& options, TerminalColours colours,
                   const ScreenPlayer::Output& write) {
    if (options.check) {
        const ScreenFile file = loadScreenFile(path, NO_SIZE_LIMIT, options.wrap);
        if (!file.ok()) return cannotRead(path, file);
        return {0, describeControlCells(findControlCells(file.screen)), ""};
    }
    ScreenFile file;
    const int fd = openScreenFile(path, NO_SIZE_LIMIT, file);
    if (fd < 0) return cannotRead(path, file);
    ViewerRun run;
    ScreenPlayer player(
        colours, write ? write : [&run](std::string_view bytes) { run.out += bytes; });
    ScreenReader reader(player, {TALL_ROWS_MAX, options.wrap, true});
    feedScreenFile(fd, NO_SIZE_LIMIT, reader, file);
    close(fd);
    if (!file.ok()) return cannotRead(path, file);
    player.finish();
    return run;
}

} // namespace

ViewerRun runViewer(const std::vector<std::string>& args, TerminalColours colours,
                    const ScreenPlayer::Output& write) {
    ViewOptions options;
    bool vgaPalette = false;
    bool optionsDone = false;
    std::vector<std::string> files;
    for (int i = 0; i < int(args.size()); ++i) {
        const std::string& arg = args[size_t(i)];
        const char* next = i + 1 < int(args.size()) ? args[size_t(i) + 1].c_str() : nullptr;
        if (optionsDone || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help") {
            return {0, HELP_TEXT, ""};
        } else if (arg == "--version") {
            return {0, std::string{"tesseran-view "} + TESSERAN_VERSION + "\n", ""};
        } else if (arg == "--check") {
            options.check = true;
        } else if (arg == "--vga-palette") {
            vgaPalette = true;
        } else if (wrapOption(arg, next, i, options.wrap)) {
        } else if (arg.rfind("--wrap", 0) == 0) {
            return usageError("--wrap takes dos or vt");
        } else {
            return usageError("unknown option " + arg);
        }
    }
    if (files.empty()) return usageError("no file named");
    if (files.size() > 1) return usageError("one file at a time");
    ViewerRun run =
        viewFile(files[0], options, colours, vgaPalette ? ScreenPlayer::Output{} : write);
    run.vgaPalette = vgaPalette && !options.check && run.status == 0;
    return run;
}
