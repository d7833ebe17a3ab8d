#!/usr/bin/env bash
# What a terminal may send besides keys types nothing: sequences of any length,
# mouse reports in the old form and in the SGR form (the middle button, which the
# canvas has no use for), terminal answers in strings, malformed reports; a
# sequence or character split by a pause is still its key. Ctrl+J is typed like the
# other control keys, while Enter still only moves to the next row.
. "$(dirname "$0")/lib.sh"

hex() { printf '%s' "$1" | od -An -tx1 | tr -s ' \n' ' '; }

e2e_start 80 25 xterm-256color -- "$TESSERAN_BIN"
e2e_pass_title

esc=$'\033'
long_digits=$(printf '1%.0s' $(seq 100))
long_semicolons=$(printf ';%.0s' $(seq 40))
# shellcheck disable=SC2046 # one byte a word
e2e_hex $(hex "a$esc[${long_digits}Ab$esc[${long_semicolons}mc$esc[M !!d")
# shellcheck disable=SC2046
e2e_hex $(hex "$esc[<1;10;5M$esc[<33;11;5M$esc[<1;11;5me")
e2e_keys C-j
e2e_type f
e2e_wait_cursor "7 0 1"
e2e_assert_eq "abcde◙f" "$(e2e_row 1 | sed 's/ *$//')" "only the keys are typed"
e2e_assert_eq "" "$(e2e_screen | sed -n '2,24p' | tr -d ' \n')" "rows 2-24 blank"

e2e_keys Enter
e2e_type g
e2e_wait_cursor "1 1 1"
e2e_assert_eq "g" "$(e2e_row 2 | sed 's/ *$//')" "Enter moves to the next row"

# Split by a pause, as over a slow link, a sequence or character is still one key:
# a click at row 5, column 10 (pressed and let go), Up, F9 (its menu answered),
# and ░. Then a terminal's late answers (OSC, DCS) and a malformed mouse report:
# none of it typed. Only the z at the end is typed besides the ░.
pause() { sleep 0.1; }
e2e_keys C-w
e2e_wait_cursor "0 0 1"
e2e_hex 1b 5b 3c 30 3b 31; pause; e2e_type '0;5M'
e2e_hex 1b 5b 3c 30 3b 31; pause; e2e_type '0;5m'
e2e_wait_cursor "9 4 1"
e2e_hex 1b 5b; pause; e2e_type 'A'
e2e_wait_cursor "9 3 1"
e2e_hex 1b 5b 32; pause; e2e_type '0~'
e2e_wait_for "FOREGROUND?"
e2e_type '7'
e2e_wait_gone "FOREGROUND?"
e2e_hex e2 96; pause; e2e_hex 91
# shellcheck disable=SC2046
e2e_hex $(hex "$esc]11;rgb:0000/0000/0000$(printf '\a')$esc""P1\$r0m$esc\\$esc[<0;-5;3M$esc[<0;-5;3m")
e2e_type z
e2e_wait_cursor "11 3 1"
e2e_assert_eq "         ░z" "$(e2e_trimmed_row 4)" "only the glyph and the z are typed"
e2e_assert_eq "" "$(e2e_screen | sed -n '1,3p;5,24p' | tr -d ' \n')" "nothing else on the canvas"

echo "hostile_keys_test: ok"
