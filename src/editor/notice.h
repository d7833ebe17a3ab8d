// A one-line message on row 24 of the canvas page (between the drawing and the
// status row): a save's outcome, or what an opened file left out. It stays until
// the next key after it was on view.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Columns 1-79 of row 24: writing column 80 would scroll the page.
inline constexpr size_t NOTICE_WIDTH = 79;

// The colour says how it went: light red for a failure the user can act on, yellow
// for something of a file that is not on the canvas, light grey for a plain report.
enum class NoticeKind { failure, warning, info };

// Shows text (cut to NOTICE_WIDTH) and restores the pages, colours and cursor it
// found.
void showNotice(std::string_view text, NoticeKind kind = NoticeKind::failure);

// A question on row 24 whose answer is typed there: the text as a notice, and the
// canvas page's cursor (the active page's) just after it. clearNotice takes it away.
void showPromptLine(std::string_view text);

// Blanks the message if one is shown.
void clearNotice();

// Blanks the message once a key (an F-key or arrow too) has come after it, counted
// from when the canvas page was first on view with it.
void clearNoticeAfterKey();

// A file name in at most room columns, printable; a longer one keeps its end (the
// file's own name) after "...".
std::string noticeName(std::string_view name, size_t room);

// Stand-ins in a notice pattern for a file's name and for a second name.
inline constexpr char NOTICE_NAME = '\x01';
inline constexpr char NOTICE_OTHER_NAME = '\x02';

// Fills a pattern's stand-ins, each name shortened (noticeName) to an equal share of
// the room the rest of the text leaves, but at least minRoom, and cuts the whole to
// NOTICE_WIDTH. The pattern's own text must be printable already.
std::string fitNotice(std::string_view pattern, std::string_view name,
                      std::string_view otherName = {}, size_t minRoom = 0);

// A count with a comma between thousands: "2,981".
std::string withThousands(unsigned long long n);
