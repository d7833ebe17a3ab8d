/*
 * Splits an attribute's low 8 bits into blink, background and foreground.
 */
#include "editor/state.h"

DecodedAttr decodeAttr(int attribute) {
    const Style style = styleOfAttribute(uint8_t(attribute));
    return DecodedAttr{style.blink() ? 1 : 0, style.bg(), style.fg()};
}
