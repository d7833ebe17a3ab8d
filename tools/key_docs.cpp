// Writes the key table (src/glyphs/key_table.cpp) into the README and the man page,
// between their marker lines: key_docs README.md man/tesseran.1.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "glyphs/key_table.h"

namespace {

// Replaces the lines between the two markers and keeps the marker lines. If a marker is missing or
// they are in the wrong order, the file is left untouched.
bool rewrite(const char* path, const std::string& block) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    const std::size_t begin = text.find(KEY_DOCS_BEGIN);
    const std::size_t end = text.find(KEY_DOCS_END);
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        std::fprintf(stderr, "key_docs: %s has no marker lines\n", path);
        return false;
    }
    // from is the start of the line after the first marker, to the start of the second marker's
    // line. In "B\nold\nE" they are 2 and 6, so "old\n" is replaced.
    const std::size_t from = text.find('\n', begin) + 1;
    const std::size_t to = text.rfind('\n', end - 1) + 1;
    text.replace(from, to - from, block);
    std::ofstream(path) << text;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: key_docs README.md man/tesseran.1\n");
        return 2;
    }
    const bool ok = rewrite(argv[1], keyTableMarkdown()) && rewrite(argv[2], keyTableMan());
    return ok ? 0 : 1;
}
