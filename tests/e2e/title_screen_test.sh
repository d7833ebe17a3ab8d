#!/usr/bin/env bash
# The title screen in a real terminal: it opens every run, ends by itself, and a
# key ends it at once without reaching the drawing.
. "$(dirname "$0")/lib.sh"

STATUS="FRGND - WHITE"

check_title() {
    e2e_wait_for "The Tesseran"
    e2e_assert_eq "                                The Tesseran" "$(e2e_trimmed_row 3)" \
        "$1: title on row 3 from column 33"
    e2e_assert_eq "                                      ANSI" "$(e2e_trimmed_row 5)" \
        "$1: row 5"
    e2e_assert_eq "                                Screen Generator" \
        "$(e2e_trimmed_row 6)" "$1: row 6"
    e2e_row 9 | grep -q "^                Tesseran is free software" ||
        e2e_fail "$1: notice on row 9 from column 17"
    e2e_row 25 | grep -q "^       Free to use" || e2e_fail "$1: row 25 from column 8"
    e2e_assert_eq 0 "$(e2e_cursor | cut -d' ' -f3)" "$1: cursor hidden on the title"
}

# Untouched, the title gives way to the editor by itself.
e2e_start 80 25 screen-256color -- "$TESSERAN_BIN"
check_title untouched
e2e_wait_for "$STATUS"
e2e_wait_gone "The Tesseran"
e2e_wait_cursor "0 0 1"

# A key ends it at once; neither the letter nor an F-key arriving with it (one
# write: "q" and F1 as screen sends it) does anything else.
e2e_start 80 25 screen-256color -- "$TESSERAN_BIN"
check_title "key pressed"
e2e_hex 71 1b 4f 50
e2e_wait_for "$STATUS"
e2e_wait_cursor "0 0 1"
e2e_assert_blank 1 24 "key pressed: rows 1-24 blank"
e2e_type "x"
e2e_wait_cursor "1 0 1"
e2e_assert_eq "x" "$(e2e_trimmed_row 1)" "the first key after the title is typed"

echo "title_screen_test: ok"
