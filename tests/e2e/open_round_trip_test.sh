#!/usr/bin/env bash
# By keys on the real binary: a drawing saved, opened again and saved at once is the
# same file, and the canvas shows it cell for cell as before; ANSI art from elsewhere
# opens as a terminal would show it, and row 24 says what was left out until the
# next key.
. "$(dirname "$0")/lib.sh"

hexdump() { od -An -v -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
drawing_text() { e2e_screen | sed -n '1,23p'; }
drawing_attrs() { e2e_attrs | sed -n '1,23p'; }
cell_attr() { e2e_attr_row "$1" | cut -c$((3 * $2 - 2))-$((3 * $2)); }  # ROW COL
saved_notice() {  # NAME: row 24 reports a save of NAME and its size
    e2e_row 24 | grep -q "^Saved $1 ([0-9,]* bytes)"
}
# The title ends on one key: another one would land on the canvas and take the
# opening notice away.
pass_title_once() {
    e2e_wait_started
    e2e_keys F3
    e2e_wait_for "FRGND - "
}

# --- Our own file: every kind of cell the keys make ---------------------------
e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN" house.scr
e2e_pass_title
# Whole-screen colours first (they repaint everything): blue, then yellow, whose
# bold the header mends with a reset.
e2e_keys C-b 1
e2e_wait_for "BKGND - BLUE"
e2e_keys C-f E
e2e_wait_for "FRGND - YELLOW"
e2e_type "Hello "
# Blinking boxes in light red on green (set 4), then set 2's glyphs 8, 26, 27 and
# 17 in light cyan on black, and set 3's alpha and n-tilde.
e2e_keys F9 c F10 2 F7 F6
e2e_type '-ASDF'
e2e_keys F8 F9 b F10 0 F4
e2e_type 'HZ\Q'
e2e_keys F5
e2e_type 'A1'
# Set 1 on the next row: Ctrl+G, Ctrl+J, Ctrl+K, Ctrl+L type codes 7, 10, 11, 12,
# then blanks on red and a word further down.
e2e_keys F3 Enter C-g C-j C-k C-l F10 4
e2e_type '  '
e2e_keys Down Down Right Right F9 7 F10 6
e2e_type 'end'
e2e_wait_row 4 "        end" "the last word"
e2e_keys F2
e2e_wait_until "the first save" saved_notice house.scr
first=$(hexdump "$E2E_WORK/house.scr")
case $first in
"1b 5b 30 3b 34 34 3b 31 3b 33 33 6d 1b 5b 32 4a 1b 5b 30 6d "*) ;;
*) e2e_fail "the header: $first" ;;
esac
for glyph in 07 08 0a 0b 0c 1a 1b; do
    grep -q "6d $glyph 1b 5b 30 6d" <<<"$first" || e2e_fail "no record holds glyph $glyph: $first"
done
text_before=$(drawing_text)
attrs_before=$(drawing_attrs)
cp "$E2E_WORK/house.scr" "$E2E_TMP/first.scr"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status after the first run"

# Opened again: the same canvas, nothing said, and F2 at once writes the same bytes.
e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN" house.scr
e2e_pass_title
e2e_wait_row 25 "$E2E_START_STATUS" "the second run"
e2e_assert_eq "$text_before" "$(drawing_text)" "the reopened drawing's text"
e2e_assert_eq "$attrs_before" "$(drawing_attrs)" "the reopened drawing's colours"
e2e_assert_eq "" "$(e2e_trimmed_row 24)" "row 24 after opening our own file"
e2e_keys F2
e2e_wait_until "the second save" saved_notice house.scr
e2e_row 24 | grep -q "; the old one is house.scr~" || e2e_fail "the second run kept no backup"
cmp -s "$E2E_TMP/first.scr" "$E2E_WORK/house.scr" ||
    e2e_fail "saved again: $(hexdump "$E2E_WORK/house.scr"), first: $first"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status after the second run"
e2e_shows "$E2E_WARNING_BANNER" && e2e_fail "Esc after opening and saving asked before leaving"

# --- ANSI art from elsewhere ----------------------------------------------------
# Bold red, white on blue after a CR LF, a position, a move up and one right, a
# sequence the editor has no use for (cursor off), two rows below row 23 (kept:
# the drawing has 25 rows), and a SAUCE record after the end mark.
printf '\033[2J\033[1;31mRed\r\n\033[0;44mBlue\033[0m\033[5;10H\033[32mX\033[2AU\033[3CR' \
    >"$E2E_WORK/art.ans"
printf '\033[?25l\033[24;1HBelow\r\nLast\032SAUCE00%-121s' "" >>"$E2E_WORK/art.ans"
e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN" art.ans
pass_title_once
e2e_wait_row 24 "Opened art.ans: 1 sequence skipped" \
    "the opening notice"
e2e_assert_eq "Red" "$(e2e_trimmed_row 1)" "row 1 of the art"
e2e_assert_eq "Blue" "$(e2e_trimmed_row 2)" "row 2 of the art"
e2e_assert_eq "          U   R" "$(e2e_trimmed_row 3)" "row 3 of the art"
e2e_assert_eq "         X" "$(e2e_trimmed_row 5)" "row 5 of the art"
e2e_assert_blank 6 23 "rows 6-23 of the art"
e2e_assert_eq "C0-" "$(cell_attr 1 1)" "bold red"
e2e_assert_eq "71-" "$(cell_attr 2 4)" "white on blue"
e2e_assert_eq "20-" "$(cell_attr 3 15)" "green"
e2e_assert_eq "70-" "$(cell_attr 5 9)" "a cell the art does not print"
e2e_keys Right
e2e_wait_row 24 "" "the notice after a key"
e2e_keys C-End
e2e_wait_row 23 "Last" "row 25 of the art"
e2e_assert_eq "Below" "$(e2e_trimmed_row 22)" "row 24 of the art"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status after opening the art"
e2e_shows "$E2E_WARNING_BANNER" && e2e_fail "Esc after opening the art asked before leaving"
echo "open_round_trip: ok"
