// The title screen that opens every run: the program's name, a note on how it may
// be shared and how to reach the project, and a wait that a key cuts short.
#pragma once

#include <functional>

class Document;

// Polls after which the title ends by itself when no key is pressed.
inline constexpr int TITLE_WAIT_POLLS = 25000;

// The polls are paced so that, untouched, the title stays about three seconds and
// the program sleeps nearly all of it: at the first poll of every
// TITLE_POLLS_PER_PAUSE the wait gives the terminal up to TITLE_PAUSE_MS to bring a
// key (it returns at once when one comes). A pause that stays quiet stands for the
// rest of its polls, which could only have found nothing.
inline constexpr int TITLE_POLLS_PER_PAUSE = 5000;
inline constexpr int TITLE_PAUSE_MS = 600;

// Draws the title on its own page, empties the drawing and waits. Leaves
// the title on screen, the cursor hidden and the colours 7 on 0; the keys read
// during the wait are thrown away.
void showTitleScreen(Document& doc);

// The title's wait, with the poll and the pause handed in. pollFindsKey polls the
// keyboard once and tells whether a key came. Without keys the wait makes
// TITLE_WAIT_POLLS polls; a key makes the poll after it the last, unless that one
// finds a key too, so the wait always ends on a poll that found nothing. Returns
// the number of polls counted. pause waits and tells whether input may have come.
int waitOnTitle(const std::function<bool()>& pollFindsKey, const std::function<bool()>& pause);
