#include "glyphs/key_table.h"

namespace {

// Each group is one feature's, so that a feature's keys come and go together: a
// feature that is taken out takes its group (and its line in GROUPS) with it.

// ---- The editor's own keys beyond the first page ----
constexpr KeyEntry EDITING[] = {
    {"F2", "save the drawing"},
    {"Ctrl+B Ctrl+F", "new background/foreground"},
    {"Backspace", "delete left"},
    {"Alt+U Alt+E", "undo, redo"},
    {"Esc in a menu", "cancel it"},
    {"Esc (a tool)", "end a tool, block, float"},
    {"Alt+1..Alt+0", "the same as F1..F10"},
};
constexpr KeyEntry MOUSE[] = {
    {"left click", "move there; place a float"},
    {"left drag", "paint the brush"},
    {"colour click", "choose it in a menu"},
};
// ---- Blocks: marking, the clipboard, the float, picking, the glyph table ----
constexpr KeyEntry BLOCKS[] = {
    {"Alt+A", "mark; arrows, PgUp.. size"},
    {"Shift+arrows", "mark one, as right drag"},
    {"C X M", "copy, cut, move"},
    {"F P E", "fill, paint, erase"},
    {"H V B", "flip across, down; box"},
    {"Alt+V", "paste the clipboard"},
    {"T Enter", "see-through; stamp"},
    {"Alt+P", "pick pen and brush"},
    {"right click", "pick the clicked cell"},
    {"Alt+G", "table of all 256 glyphs"},
};
// ---- Blocks: a paste from the terminal lands as a float ----
constexpr KeyEntry PASTE[] = {
    {"paste", "text becomes a float"},
};
// ---- The drawing tools and the fill ----
constexpr KeyEntry LINES[] = {
    {"Alt+L", "single, double, off"},
    {"arrows", "draw, stop at the edge"},
};
constexpr KeyEntry PIXELS[] = {
    {"Alt+H", "half-block pixels on/off"}, {"Up Down", "half a cell"},
    {"Space", "paint the pen colour"},     {"Bksp Ctrl+D", "paint the background"},
    {"left drag", "paint pixels"},
};
constexpr KeyEntry FILL[] = {
    {"Alt+F", "fill what is connected"},
};
// ---- Tall drawings and the scene's format: rows, save as, the SAUCE form ----
constexpr KeyEntry FILES[] = {
    {"Alt+R", "number of rows"},
    {"Alt+S", "save as"},
    {"Alt+I", "the SAUCE record"},
};
// ---- Moving through a drawing of any height ----
constexpr KeyEntry TALL[] = {
    {"Enter", "column 1, next row"},     {"PgUp PgDn", "a screen up, down"},
    {"Home End", "column 1, column 80"}, {"Ctrl+Home End", "first, last row"},
    {"wheel", "scroll 3 rows"},
};

constexpr KeyGroup GROUPS[] = {
    {"Editing", EDITING}, {"Mouse", MOUSE},           {"Blocks", BLOCKS},
    {"Paste", PASTE},     {"Lines", LINES},           {"Pixels", PIXELS},
    {"Fill", FILL},       {"Files and SAUCE", FILES}, {"Moving", TALL},
};

// In a man page a backslash starts an escape, and a hyphen is written \- to stay
// the character one types. No entry starts with a dot or a quote.
std::string forMan(std::string_view text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\\' || ch == '-') out += '\\';
        out += ch;
    }
    return out;
}

} // namespace

std::span<const KeyGroup> keyGroups() {
    return GROUPS;
}

std::string keyTableMarkdown() {
    std::string out = "| Group | Key | What it does |\n|---|---|---|\n";
    for (const KeyGroup& group : GROUPS)
        for (const KeyEntry& entry : group.entries)
            out += "| " + std::string(group.name) + " | " + std::string(entry.keys) + " | " +
                   std::string(entry.does) + " |\n";
    return out;
}

std::string keyTableMan() {
    std::string out;
    for (const KeyGroup& group : GROUPS) {
        out += ".SS \"" + forMan(group.name) + "\"\n";
        for (const KeyEntry& entry : group.entries)
            out += ".TP\n.B " + forMan(entry.keys) + "\n" + forMan(entry.does) + "\n";
    }
    return out;
}
