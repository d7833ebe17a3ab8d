// The picture of an ANSI file as the art archives show it: rendered by libansilove
// (the archives' renderer) into a PNG file. A viewer built without the library
// says so for this option alone.
#pragma once

#include <string>

// The tallest picture libansilove makes, in rows: a row of its 80x25 font is 16
// pixels, and libpng refuses a picture over 1,000,000 pixels high (taller art
// comes out as no picture at all).
inline constexpr int PNG_ROWS_MAX = 62500;

// Whether this build has libansilove.
bool pngRenderingBuiltIn();

// Renders the file's bytes as they are (code page 437, 80 columns unless its SAUCE
// record gives another width, iCE colours where the record says so) into out,
// which is written as png_target.h says, and only once the whole picture is made.
// Art taller than PNG_ROWS_MAX and a target that is not a PNG already are refused
// before anything is written. Returns an empty string, or one line (without the
// newline) saying what failed.
std::string renderPng(const std::string& file, const std::string& out);
