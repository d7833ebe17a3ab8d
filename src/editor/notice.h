// Row 24 of the canvas page, between the drawing and the status row, and who shows
// there. One rule: a prompt or question before a notice, a notice before a tool's
// status line, which comes back once the notice has gone. A notice (a save's
// outcome, what an opened file left out) stays until the next key after it was on
// view; notices that come together, with no key between them, are shown one per
// key, each whole, in the order they came.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

class Context;

// Columns 1-79 of row 24: writing column 80 would scroll the page.
inline constexpr size_t NOTICE_WIDTH = 79;

// The colour says how it went: light red for a failure the user can act on, yellow
// for something of a file that is not on the canvas, light grey for a plain report.
enum class NoticeKind { failure, warning, info };

// What row 24 holds, a part of the session. A message (a save's outcome, what an
// opened file left out) stands there until the next key after the canvas page was
// on view with it.
struct Notices {
    bool noticeShown = false;
    bool noticeSeen = false;      // the canvas page was on view since it was shown
    unsigned long noticeKeys = 0; // keys taken when it was shown, or first seen
    int noticeColour = 7;
    std::string noticeText;
    // Notices that came with the one shown, each to be shown at a key of its own.
    std::deque<std::pair<std::string, int>> noticesWaiting; // text, colour
    bool promptShown = false;                               // a prompt or question owns the row
    std::string promptText;
    std::string toolStatus; // a tool's status line, shown when nothing else is
};

// Shows text (cut to NOTICE_WIDTH) and restores the pages, colours and cursor it
// found. A notice still waiting for its key keeps the row: this one comes after.
void showNotice(Context& ctx, std::string_view text, NoticeKind kind = NoticeKind::failure);

// Takes the notice shown away (the next one waiting takes its place).
void clearNotice(Context& ctx);

// Takes the notice away once a key (an F-key or arrow too) has come after it,
// counted from when the canvas page was first on view with it and no prompt hid it.
void clearNoticeAfterKey(Context& ctx);

// A prompt or question on row 24, over any notice, until endPrompt.
void showPrompt(Context& ctx, std::string_view text);
void endPrompt(Context& ctx);

// A tool's status line: shown when neither a prompt nor a notice has the row; ""
// takes it away.
void setToolStatus(Context& ctx, std::string_view text);

// A file name in at most room columns, as printableText shows it; a longer one keeps
// its end (the file's own name) after "..." (code page 437 has no ellipsis), and
// never cuts an escape apart.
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
