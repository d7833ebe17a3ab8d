#!/usr/bin/env bash
# Blocks as a user meets them: a block marked with Shift+arrows, lifted with M,
# stamped twice see-through, each stamp undone (the first with the cut it made);
# a block marked with a right-button drag and cut; a paste from the terminal as a
# float, and one larger than the drawing, with row 24's count of what it left out.
# The highlight and the float are on the screen only: what F2 writes after
# the undos is the drawing from before, byte for byte.
. "$(dirname "$0")/lib.sh"

hex() { printf '%s' "$1" | od -An -tx1 | tr -s ' \n' ' '; }
esc=$'\033'
# shellcheck disable=SC2046 # one byte a word
send() { e2e_hex $(hex "$1"); }
mouse() { send "$esc[<$1;$3;$2$4"; }  # BUTTON ROW COL M|m
export_bytes() { od -An -tx1 "$E2E_WORK/TESSERAN.SCR" | tr -s ' \n' ' '; }
save() {  # MESSAGE: F2, then the file's bytes
    rm -f "$E2E_WORK/TESSERAN.SCR"
    e2e_keys F2
    e2e_wait_export "$1"
    export_bytes
}

e2e_start 80 25 xterm-256color -- "$TESSERAN_BIN"
# tmux keeps what a program sends for the clipboard (OSC 52) as a buffer.
e2e_tmux set-option -s set-clipboard on
e2e_pass_title
e2e_wait_row 25 "$E2E_START_STATUS" "start-up"

e2e_type 'ab'
e2e_keys Enter
e2e_type 'cd'
e2e_keys Up Left Left
e2e_wait_cursor "0 0 1"
before=$(save "the drawing before")

send "$esc[1;2C"
send "$esc[1;2B"
e2e_wait_row 24 "BLOCK 2x2  C copy X cut M move F fill P paint E erase H/V flip B box Esc" \
    "Shift+arrows mark a block"

e2e_type 'm'
e2e_keys Down Down Down
e2e_wait_row 24 "FLOAT 2x2  Enter/click stamp  T see-through off  H/V flip  Esc drop" \
    "M lifts it"
e2e_assert_eq "ab" "$(e2e_trimmed_row 1)" "the source stays until the first stamp"
e2e_type 't'
e2e_keys Enter
e2e_wait_row 1 "" "the first stamp cuts the source"
e2e_keys Right Right Right Enter
e2e_wait_row 4 "ab ab" "stamped twice"
e2e_assert_eq "cd cd" "$(e2e_trimmed_row 5)" "both rows"
e2e_keys Escape
e2e_wait_row 24 "" "Esc drops the float"
e2e_assert_eq "3 3 1" "$(e2e_cursor)" "the editing position where the float was"

e2e_keys M-u
e2e_wait_row 4 "ab" "Alt+U takes the second stamp back"
e2e_assert_eq "" "$(e2e_trimmed_row 1)" "the first stays"
e2e_keys M-u
e2e_wait_row 1 "ab" "Alt+U takes the first stamp and the cut back"
e2e_assert_blank 4 5 "in one step"
e2e_assert_eq "$before" "$(save "after the undos")" "the export is the drawing from before"

# C offers the block's text to the terminal's clipboard.
e2e_keys Up Up Up M-a Right Down
e2e_wait_for "BLOCK 2x2"
e2e_type 'c'
e2e_wait_row 24 "" "C ends the block"
e2e_assert_eq $'ab\ncd' "$(e2e_tmux show-buffer)" "the clipboard through OSC 52"

# A right-button drag from row 1, column 1 to row 2, column 2.
mouse 2 1 1 M
mouse 34 2 2 M
mouse 2 2 2 m
e2e_wait_row 24 "BLOCK 2x2  C copy X cut M move F fill P paint E erase H/V flip B box Esc" \
    "a right drag marks a block"
e2e_type 'x'
e2e_wait_row 1 "" "X cuts it"
e2e_assert_eq "" "$(e2e_trimmed_row 24)" "the block ended"
e2e_keys M-u
e2e_wait_row 2 "cd" "undone"

# The editor asked for bracketed paste: tmux wraps the buffer, and the paste floats.
e2e_tmux set-buffer -b blocks "xy"
e2e_tmux paste-buffer -p -b blocks -t "$E2E_SESSION"
e2e_wait_for "FLOAT 2x1"
e2e_assert_eq "ab" "$(e2e_trimmed_row 1)" "not typed: the drawing is as it was"
e2e_keys Down Down Down Enter Escape
e2e_wait_row 5 " xy" "Enter stamps the paste at the editing position"

# A paste larger than the drawing floats what fits; row 24 says what it left out.
{
    printf '%090d\n' 0
    for ((k = 1; k < 5003; k++)); do echo line; done
} >"$E2E_TMP/large-paste.txt"
e2e_tmux load-buffer -b large "$E2E_TMP/large-paste.txt"
e2e_tmux paste-buffer -p -b large -t "$E2E_SESSION"
e2e_wait_row 24 "Pasted: 3 rows below row 5,000 and 10 columns right of column 80 left out" \
    "the paste's rows and columns past the drawing's are counted"
e2e_keys Down
e2e_wait_for "FLOAT 80x5000"
e2e_keys Escape
e2e_wait_row 24 "" "Esc drops the float"
e2e_assert_eq " xy" "$(e2e_trimmed_row 5)" "the drawing as it was"

e2e_keys Escape
e2e_wait_for "W A R N I N G"
e2e_type 'y'
e2e_assert_eq 0 "$(e2e_wait_exit)" "exit"
echo "blocks_test: ok"
