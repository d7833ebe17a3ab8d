#include "viewer/view_cli.h"

#include "export/load_screen.h"
#include "viewer/control_check.h"

namespace {

constexpr const char* USAGE = "usage: tesseran-view [--check | --vga-palette] FILE";

const char* HELP_TEXT =
    "usage: tesseran-view [--check | --vga-palette] FILE\n"
    "Plays a screen exported by tesseran (TESSERAN.SCR), or ANSI art from elsewhere,\n"
    "on this terminal as the editor shows it, drawing its code page 437 glyphs as\n"
    "Unicode. Only cursor positions, the erase and the editor's colours reach the\n"
    "terminal; what the editor cannot show is left out.\n"
    "\n"
    "  --check    list the cells whose codes (7-13, 26, 27) other viewers act on\n"
    "             as controls instead of drawing them\n"
    "  --vga-palette  play it in the VGA palette, as DOS showed it: the\n"
    "             terminal's 16 colours are changed where it can, and put back\n"
    "             after a key\n"
    "  --help     show this help\n"
    "  --version  show the version\n";

ViewerRun usageError(const std::string& what) {
    return {2, "", "tesseran-view: " + what + " (" + USAGE + ")\n"};
}

ViewerRun viewFile(const std::string& path, bool check, TerminalColours colours) {
    const ScreenFile file = loadScreenFile(path, NO_SIZE_LIMIT);
    if (!file.ok())
        return {1, "", "tesseran-view: cannot read " + path + ": " + file.message() + "\n"};
    if (check) return {0, describeControlCells(findControlCells(file.screen)), ""};
    return {0, playScreen(file.screen, colours), ""};
}

} // namespace

ViewerRun runViewer(const std::vector<std::string>& args, TerminalColours colours) {
    bool check = false;
    bool vgaPalette = false;
    bool optionsDone = false;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (optionsDone || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help") {
            return {0, HELP_TEXT, ""};
        } else if (arg == "--version") {
            return {0, std::string{"tesseran-view "} + TESSERAN_VERSION + "\n", ""};
        } else if (arg == "--check") {
            check = true;
        } else if (arg == "--vga-palette") {
            vgaPalette = true;
        } else {
            return usageError("unknown option " + arg);
        }
    }
    if (files.empty()) return usageError("no file named");
    if (files.size() > 1) return usageError("one file at a time");
    ViewerRun run = viewFile(files[0], check, colours);
    run.vgaPalette = vgaPalette && !check && run.status == 0;
    return run;
}
