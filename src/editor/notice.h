// A one-line message on row 24 of the canvas page (between the drawing and the
// status row), for a failure the user can act on. It stays until the next key.
#pragma once

#include <string_view>

// Shows text (cut to columns 1-79: column 80 would scroll the page) and restores
// the pages, colours and cursor it found.
void showNotice(std::string_view text);

// Blanks the message if one is shown.
void clearNotice();

// Blanks the message once a key (an F-key or arrow too) has come after it.
void clearNoticeAfterKey();
