// The byte that ends an exported screen. The colour codes of the records are
// Style's (cell/style.h), shared with the whole-screen recolouring.
#pragma once

#include <cstdint>

#include "cell/style.h"

// Readers stop at this byte where a cell record would begin.
inline constexpr uint8_t END_MARK = 26;
