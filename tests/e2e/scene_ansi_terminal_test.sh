#!/usr/bin/env bash
# Scene ANSI played by a terminal of today (tmux, which wraps as xterm does: only
# when the next glyph comes), its bytes as they are with the glyphs in UTF-8
# (iconv; tesseran-view --utf-8 would lay the rows out itself): a row that fills
# column 80 ends without CR LF and the next row starts with a written cell, so the
# rows land where the DOS console put them; a row of blue is blue to its end, and
# the row after it is not.
. "$(dirname "$0")/lib.sh"

x80=$(printf 'X%.0s' $(seq 80))
y79=$(printf 'Y%.0s' $(seq 79))
# As the writer lays it out: a full blue row, an empty row (its one default
# blank), a full row ending in a block, a short row, a row in colour.
printf '\033[0m\033[44m%s\033[0m \r\n%s\333Z\r\n\033[1;31mred\r\n\033[0m\032' "$x80" "$y79" \
    >"$E2E_WORK/rows.ans"
iconv -f CP437 -t UTF-8 "$E2E_WORK/rows.ans" >"$E2E_WORK/rows.utf8" || e2e_fail "no UTF-8 form"

e2e_start_held 80 25 screen-256color -- /bin/sh -c 'printf "\033[H\033[2J"; cat rows.utf8'
e2e_wait_for "[exit 0]"
e2e_assert_eq "$x80" "$(e2e_row 1)" "row 1"
e2e_assert_eq "" "$(e2e_trimmed_row 2)" "row 2, empty"
e2e_assert_eq "${y79}█" "$(e2e_row 3)" "row 3"
e2e_assert_eq "Z" "$(e2e_trimmed_row 4)" "row 4"
e2e_assert_eq "red" "$(e2e_trimmed_row 5)" "row 5"
e2e_assert_eq "$(printf '?1-%.0s' $(seq 80))" "$(e2e_attr_row 1)" "row 1 blue to column 80"
e2e_attr_row 2 | grep -q '^.1' && e2e_fail "the blank after the blue row is coloured: $(e2e_attr_row 2)"
e2e_attr_row 5 | grep -q '^C?-C?-C?-' || e2e_fail "row 5 is not light red: $(e2e_attr_row 5)"
exit 0
