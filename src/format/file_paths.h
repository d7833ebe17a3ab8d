// Taking a file's path apart, as the save and the open name directories.
#pragma once

#include <string>

// The directory part of a path: "." for a bare name, "/" for a name at the root.
std::string directoryOf(const std::string& path);

// The last part of a path, the file's own name: "a/b.ans" gives "b.ans".
std::string baseOf(const std::string& path);
