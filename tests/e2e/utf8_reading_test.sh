#!/usr/bin/env bash
# UTF-8 art in tmux: a file that gives UTF-8 away opens as its glyphs, a wide
# character as a stand-in and a blank; F2 asks before the stand-ins replace the
# characters, then saves UTF-8 text; Alt+S shows the format and Tab goes through
# them. Code page 437 blocks that happen to be UTF-8 open as blocks, row 24 says
# why, and F2 asks nothing.
. "$(dirname "$0")/lib.sh"

wait_row24() {  # TEXT
    e2e_wait_until "row 24 never read '$1'" row24_is "$1"
}
row24_is() { [ "$(e2e_trimmed_row 24)" = "$1" ]; }

BOX=$'╔═╗ A漢字B|after\r\n'
printf '%s' "$BOX" >"$E2E_WORK/box.txt"
e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN" box.txt
e2e_pass_title
wait_row24 "Opened box.txt: read as UTF-8: box drawing in UTF-8; 2 characters shown as ?"
e2e_assert_eq "╔═╗ A? ? B|after" "$(e2e_trimmed_row 1)" "the rest of the row where a terminal shows it"
e2e_keys F2
wait_row24 "box.txt had 2 characters shown as ?; they would be lost. Save over it? y/n"
e2e_type n
wait_row24 "Not saved: box.txt is as it was"
e2e_assert_eq "${BOX}x" "$(cat "$E2E_WORK/box.txt"; printf x)" "n saves nothing"
e2e_keys F2
wait_row24 "box.txt had 2 characters shown as ?; they would be lost. Save over it? y/n"
e2e_type y
wait_row24 "Saved box.txt as UTF-8 text (24 bytes); the old one is box.txt~"
e2e_assert_eq $'╔═╗ A? ? B|after\r\nx' "$(cat "$E2E_WORK/box.txt"; printf x)" "the UTF-8 text"
e2e_assert_eq "${BOX}x" "$(cat "$E2E_WORK/box.txt~"; printf x)" "the old file kept"

# Alt+S names the format; Tab goes through the three; the name edited saves there.
e2e_keys M-s
wait_row24 "Save as UTF-8 text (Tab changes): box.txt"
e2e_keys Tab
wait_row24 "Save as screen file (Tab changes): box.txt"
e2e_keys Tab
wait_row24 "Save as ANSI with SAUCE (Tab changes): box.txt"
e2e_keys BSpace BSpace BSpace
e2e_type ans
e2e_keys Enter
e2e_wait_for "Saved box.ans as ANSI with SAUCE ("
e2e_assert_eq "SAUCE00" "$(tail -c 128 "$E2E_WORK/box.ans" | head -c 7)" "the record"
e2e_keys Down
e2e_type z
e2e_keys F2
e2e_wait_for "Saved box.ans as ANSI with SAUCE ("
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status"

# Code page 437 blocks that are valid UTF-8 by chance.
printf '\333\260\333\261\333\262 shades\r\n' >"$E2E_WORK/c.ans"
e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN" c.ans
e2e_pass_title
wait_row24 "Opened c.ans: read as code page 437: U+06F0 at byte 1 has no glyph"
e2e_assert_eq "█░█▒█▓ shades" "$(e2e_trimmed_row 1)" "the blocks"
e2e_keys F2
e2e_wait_for "Saved c.ans as ANSI with SAUCE ("
e2e_assert_eq "$(printf '\033[0m\333\260\333\261\333\262 shades')" \
    "$(head -c 17 "$E2E_WORK/c.ans")" "the blocks saved"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status"
echo "utf8_reading_test: ok"
