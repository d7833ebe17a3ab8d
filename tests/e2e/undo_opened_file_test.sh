#!/usr/bin/env bash
# An opened file is where undo stops: one Alt+U too many says "Nothing to undo"
# and leaves the drawing as opened, so F2 then writes the art back, not a blank.
. "$(dirname "$0")/lib.sh"

row24_is() { [ "$(e2e_trimmed_row 24)" = "$1" ]; }
# The art's text: the bytes before the end mark, renditions and trailing blanks left out.
art_text() { perl -0777 -ne 's/\x1a.*//s; s/\e\[[0-9;]*[A-Za-z]//g; s/\s+$//; print' "$1"; }

printf 'My precious art\r\n' >"$E2E_WORK/pr.ans"
e2e_start_held 80 25 xterm-256color -- "$TESSERAN_BIN" pr.ans
e2e_pass_title
e2e_wait_row 1 "My precious art" "the opened file"
e2e_keys Down
e2e_type x
e2e_wait_row 2 "x" "the typed key"
e2e_keys M-u
e2e_wait_row 2 "" "Alt+U takes the key back"
e2e_keys M-u
e2e_wait_until "row 24 never read 'Nothing to undo'" row24_is "Nothing to undo"
e2e_assert_eq "My precious art" "$(e2e_trimmed_row 1)" "the second Alt+U keeps the opened drawing"

e2e_keys F2
e2e_wait_for "Saved pr.ans"
e2e_assert_eq "My precious art" "$(art_text "$E2E_WORK/pr.ans")" "the file after F2"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "unchanged: Esc leaves at once"
echo "undo_opened_file_test: ok"
