/*
 * Checks how a path is cut to its directory part: "." for a bare name, "/" for a file at the root.
 */
#include "format/file_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(FilePaths, DirectoryOf) {
    const struct {
        const char* path;
        const char* dir;
    } cases[] = {
        {"house.ans", "."}, {"/house.ans", "/"}, {"art/house.ans", "art"},
        {"/a/b/c", "/a/b"}, {"art/", "art"},     {"./x", "."},
    };
    for (const auto& c : cases) EXPECT_EQ(directoryOf(c.path), c.dir) << c.path;
}

} // namespace
