#!/usr/bin/env bash
# A drawing of 60 rows as a user meets it: the file opens whole, PgDn pages through
# it and the status line's last columns say which row the editing position is on;
# a letter typed on row 47 is saved and the reopened drawing has it there, all 60
# rows kept; Ctrl+End goes to the last row and the wheel scrolls the view by 3
# rows, the editing position with it.
. "$(dirname "$0")/lib.sh"

hex() { printf '%s' "$1" | od -An -tx1 | tr -s ' \n' ' '; }
esc=$'\033'
# shellcheck disable=SC2046 # one byte a word
wheel_up() { e2e_hex $(hex "$esc[<64;$2;${1}M"); }   # ROW COL
row_field() { e2e_row 25 | cut -c75-80 | sed "s/ *$//"; }  # the pane drops trailing blanks
row_field_is() { [ "$(row_field)" = "$1" ]; }
wait_row_field() { e2e_wait_until "columns 75-80 of row 25 never read '$1'" row_field_is "$1"; }

{
    printf '\033[0m\033[2J'
    for row in $(seq 1 60); do printf '\033[%d;1HRow %d' "$row" "$row"; done
    printf '\032'
} >"$E2E_WORK/tall.scr"

e2e_start_held 80 25 xterm-256color -- "$TESSERAN_BIN" tall.scr
e2e_pass_title
e2e_wait_row 1 "Row 1" "the first row"
e2e_wait_row 23 "Row 23" "the screen's last row"
e2e_assert_eq "" "$(e2e_trimmed_row 24)" "nothing left out, nothing said"
wait_row_field "R   1"

e2e_keys NPage
e2e_wait_row 1 "Row 24" "PgDn: the next screen"
e2e_wait_row 23 "Row 46" "PgDn: the next screen's last row"
wait_row_field "R  24"
e2e_wait_cursor "0 0 1"

# The view stops at the last row; the editing position goes on one screen.
e2e_keys NPage
e2e_wait_row 1 "Row 38" "the last screen"
e2e_wait_row 23 "Row 60" "the drawing's last row"
wait_row_field "R  47"
e2e_wait_cursor "0 9 1"

e2e_type "X"
e2e_wait_row 10 "Xow 47" "the letter on row 47"
e2e_keys F2
e2e_wait_for "Saved tall.scr"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "Esc after the save"

e2e_start_held 80 25 xterm-256color -- "$TESSERAN_BIN" tall.scr
e2e_pass_title
e2e_wait_row 1 "Row 1" "the reopened drawing"
e2e_keys C-End
e2e_wait_row 23 "Row 60" "Ctrl+End: the last row"
e2e_wait_row 10 "Xow 47" "the saved letter on row 47"
wait_row_field "R  60"
e2e_wait_cursor "0 22 1"

wheel_up 5 10
e2e_wait_row 1 "Row 35" "the wheel: 3 rows up"
e2e_wait_row 23 "Row 57" "the wheel: the screen's last row"
wait_row_field "R  57"
e2e_wait_cursor "0 22 1"

e2e_keys C-Home
e2e_wait_row 1 "Row 1" "Ctrl+Home: the first row"
wait_row_field "R   1"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "Esc on the unchanged drawing"
