// The byte that ends an exported screen. The colour codes of the records come from
// the editor's colour mapping, shared with the whole-screen recolouring.
#pragma once

#include <cstdint>

#include "editor/ansi_colours.h"

// Readers stop at this byte where a cell record would begin.
inline constexpr uint8_t END_MARK = 26;
