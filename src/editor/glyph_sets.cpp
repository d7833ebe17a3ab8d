#include "editor/glyph_sets.h"

namespace {

constexpr std::string_view KEY_CHARACTERS =
    "!@#$%^&*()_+1234567890-=QWERTYUIOP[]ASDFGHJKL;'`\\ZXCVBNM,./";

// Sets 2, 3 and 4, slots 1-59 each, in that order.
constexpr uint8_t GLYPH_CODES[3 * KEY_COUNT] = {
    // Set 2: accented letters, pictographs, shades.
    160, 161, 162, 163, 240, 0, 0, 0, 0, 0, 0, 0,               // ! @ # $ % ^ & * ( ) _ +
    142, 143, 144, 147, 148, 149, 150, 111, 152, 153, 154, 155, // 1 2 3 4 5 6 7 8 9 0 - =
    17, 23, 5, 18, 20, 25, 21, 0, 15, 16, 176, 177,             // Q W E R T Y U I O P [ ]
    1, 19, 4, 6, 0, 8, 0, 0, 0, 0, 0, 0,                        // A S D F G H J K L ; ' `
    27, 26, 24, 3, 22, 2, 14, 0, 28, 29, 159,                   // \ Z X C V B N M , . /
    // Set 3: more letters, currency, Greek.
    173, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                       // ! @ # $ % ^ & * ( ) _ +
    164, 171, 156, 172, 166, 127, 167, 236, 145, 146, 0, 165,   // 1 2 3 4 5 6 7 8 9 0 - =
    128, 135, 136, 137, 138, 157, 139, 140, 141, 158, 169, 170, // Q W E R T Y U I O P [ ]
    224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, // A S D F G H J K L ; ' `
    0, 237, 238, 239, 131, 132, 133, 134, 174, 175, 168,        // \ Z X C V B N M , . /
    // Set 4: mathematical signs, line and box drawing, blocks.
    241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, // ! @ # $ % ^ & * ( ) _ +
    218, 191, 196, 179, 195, 197, 198, 181, 190, 212, 219, 254, // 1 2 3 4 5 6 7 8 9 0 - =
    192, 217, 194, 193, 180, 216, 213, 184, 209, 207, 220, 223, // Q W E R T Y U I O P [ ]
    201, 187, 205, 186, 204, 206, 199, 182, 189, 211, 221, 222, // A S D F G H J K L ; ' `
    253, 200, 188, 203, 202, 185, 215, 214, 183, 210, 208,      // \ Z X C V B N M , . /
};

constexpr KeyLayout buildKeyLayout() {
    KeyLayout layout{KEY_CHARACTERS, {}};
    for (int k = 1; k <= KEY_COUNT; ++k) layout.keyStrings[k] = layout.keys.substr(k - 1, 1);
    return layout;
}

// Sets 2-4 from the codes in their order; set 1 types the key itself, a blank here.
constexpr GlyphTable buildGlyphTable() {
    GlyphTable table{};
    const uint8_t* next = GLYPH_CODES;
    for (int set = 2; set <= GLYPH_SET_COUNT; ++set)
        for (int k = 1; k <= KEY_COUNT; ++k) table[set][k] = *next++;
    for (int k = 1; k <= KEY_COUNT; ++k) table[1][k] = 32;
    return table;
}

constexpr KeyLayout LAYOUT = buildKeyLayout();
constexpr GlyphTable TABLE = buildGlyphTable();

} // namespace

const KeyLayout& keyLayout = LAYOUT;
const GlyphTable& glyphTable = TABLE;

int keySlot(const std::string& key) {
    for (int k = 1; k <= KEY_COUNT; ++k)
        if (key == keyLayout.keyStrings[k]) return k;
    return 0;
}
