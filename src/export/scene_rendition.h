// The colours of a cell as the writers of scene ANSI and UTF-8 text put them in a
// file, and the rendition sequence's codes from one set of colours to the next:
// "0" first wherever bold or blink must go off, then "1" (bright foreground), "5"
// (blink), "3x", "4x" as they differ.
#pragma once

#include <string>

#include "export/load_screen.h"

struct SceneColours {
    int fg = 7; // 0-15
    int bg = 0; // 0-7
    bool blink = false;
    bool operator==(const SceneColours&) const = default;
};

// A cell's own colours; a never-written cell's are the defaults.
SceneColours sceneColoursOf(const ScreenCell& cell);

// A blank in the default colours, or a cell never written: a file leaves it out.
bool isDefaultBlank(const ScreenCell& cell);

// The codes that take a terminal from now to want ("0;1;31"), "" when they are
// alike; now becomes want.
std::string renditionCodes(SceneColours& now, const SceneColours& want);
