#!/usr/bin/env bash
# What a terminal may send besides keys types nothing: sequences of any length,
# mouse reports in the old form and in the SGR form (the right button, which the
# canvas has no use for). Ctrl+J is typed like the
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
e2e_hex $(hex "$esc[<2;10;5M$esc[<34;11;5M$esc[<2;11;5me")
e2e_keys C-j
e2e_type f
e2e_wait_cursor "7 0 1"
e2e_assert_eq "abcde◙f" "$(e2e_row 1 | sed 's/ *$//')" "only the keys are typed"
e2e_assert_eq "" "$(e2e_screen | sed -n '2,24p' | tr -d ' \n')" "rows 2-24 blank"

e2e_keys Enter
e2e_type g
e2e_wait_cursor "1 1 1"
e2e_assert_eq "g" "$(e2e_row 2 | sed 's/ *$//')" "Enter moves to the next row"

echo "hostile_keys_test: ok"
