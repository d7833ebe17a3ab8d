// Renders ANSI bytes through libansilove (the art archives' renderer) and decodes
// the PNG to RGB pixels, for tests that compare what the archives show. Built only
// where both libansilove and libpng are at hand (TESSERAN_RENDER_TESTS).
#pragma once

#ifdef TESSERAN_RENDER_TESTS

#include <ansilove.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <string>
#include <vector>

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

// The VGA palette libansilove draws with, in the PC colour order.
inline constexpr Rgb VGA[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Cells are 8 by 16 pixels in the default font.
inline constexpr int CELL_W = 8, CELL_H = 16;

inline Picture decodePng(const uint8_t* data, size_t size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_memory(&image, data, size)) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> raw(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, raw.data(), 0, nullptr)) return picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    for (size_t i = 0; i + 2 < raw.size(); i += 3)
        picture.pixels.push_back({raw[i], raw[i + 1], raw[i + 2]});
    return picture;
}

// The picture of the bytes, written to a file in dir for libansilove to map.
inline Picture renderAnsi(const std::string& bytes, const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "render.ans";
    std::ofstream(file, std::ios::binary) << bytes;
    ansilove_ctx ctx{};
    ansilove_options options{};
    Picture picture;
    if (ansilove_init(&ctx, &options) != 0) return picture;
    options.columns = 80;
    if (ansilove_loadfile(&ctx, file.c_str()) == 0 && ansilove_ansi(&ctx, &options) == 0)
        picture = decodePng(ctx.png.buffer, size_t(ctx.png.length));
    ansilove_clean(&ctx);
    return picture;
}

#endif
