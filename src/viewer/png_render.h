// The picture of an ANSI file as the art archives show it: rendered by libansilove
// (the archives' renderer) into a PNG file. A viewer built without the library
// says so for this option alone.
#pragma once

#include <string>

// Whether this build has libansilove.
bool pngRenderingBuiltIn();

// Renders the file's bytes as they are (code page 437, 80 columns unless its SAUCE
// record gives another width, iCE colours where the record says so) into out.
// Returns an empty string, or one line (without the newline) saying what failed.
std::string renderPng(const std::string& file, const std::string& out);
