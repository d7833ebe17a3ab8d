// Flood fill's region: 4-connected, bounded by the grid, each cell once.
#include "editor/flood_region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Fills from the start on a picture of rows; returns it with the region as '*'.
std::vector<std::string> fill(std::vector<std::string> picture, FloodCell start) {
    const int rows = int(picture.size()), cols = int(picture[0].size());
    const char was = picture[std::size_t(start.row - 1)][std::size_t(start.col - 1)];
    auto region = floodRegion(rows, cols, start, [&](int r, int c) {
        return picture[std::size_t(r - 1)][std::size_t(c - 1)] == was;
    });
    std::sort(region.begin(), region.end(), [](FloodCell a, FloodCell b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    EXPECT_EQ(std::unique(region.begin(), region.end()), region.end()) << "a cell twice";
    for (FloodCell cell : region)
        picture[std::size_t(cell.row - 1)][std::size_t(cell.col - 1)] = '*';
    return picture;
}

TEST(FloodRegion, FillsWhatIsConnectedAndNoMore) {
    const std::vector<std::string> picture{
        "..#...",
        "..#.#.",
        "###.#.",
        "....#.",
    };
    EXPECT_EQ(fill(picture, {1, 1}), (std::vector<std::string>{
                                         "**#...",
                                         "**#.#.",
                                         "###.#.",
                                         "....#.",
                                     }));
    // The region round the wall, reached through a gap and back up a pocket.
    EXPECT_EQ(fill(picture, {1, 4}), (std::vector<std::string>{
                                         "..#***",
                                         "..#*#*",
                                         "###*#*",
                                         "****#*",
                                     }));
    // Diagonal neighbours are not connected.
    EXPECT_EQ(fill({"#.", ".#"}, {1, 1}), (std::vector<std::string>{"*.", ".#"}));
}

TEST(FloodRegion, ATallUniformGridIsOneRegion) {
    const auto region = floodRegion(5000, 80, {2500, 40}, [](int, int) { return true; });
    EXPECT_EQ(region.size(), 5000u * 80u);
}

} // namespace
