/*
 * Tells the format from a name's last four characters alone.
 */
#include "format/file_format.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

FileFormat formatForName(std::string_view name) {
    constexpr std::string_view SCR = ".scr";
    if (name.size() < SCR.size()) return FileFormat::Scene;
    const std::string_view end = name.substr(name.size() - SCR.size());
    // SCR must stay lowercase, as only the name's side is lowered; uint8_t keeps tolower defined
    // for high bytes.
    const bool screen = std::equal(end.begin(), end.end(), SCR.begin(),
                                   [](char a, char b) { return std::tolower(uint8_t(a)) == b; });
    return screen ? FileFormat::Screen : FileFormat::Scene;
}
