/*
 * Splits paths at the last slash, as text only.
 */
#include "format/file_paths.h"

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // Cutting "/a" at 0 would leave nothing.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // A trailing slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
