#!/usr/bin/env bash
# The mouse on blocks in a stock xterm, with its own pointer: a right click picks
# the clicked cell's colours and glyph, and left clicks place a float (a copied
# block) and stamp it on the cell clicked again.
. "$(dirname "$0")/xterm_lib.sh"
xt_require

hash_at_5_10() { [ "$(xt_row 5)" = "         #" ]; }

xt_start xterm-256color -- "$TESSERAN_BIN"
xt_pass_title
# A light red "#" at row 1, column 1; the pen back to white.
xt_keys F9
xt_wait_for "FOREGROUND"
xt_type C
xt_wait_for "FRGND - LIGHT RED"
xt_type '#'
xt_keys F9
xt_wait_for "FOREGROUND"
xt_type 7
xt_wait_for "FRGND - WHITE"

xt_click 1 1 3
xt_wait_for "Picked LIGHT RED on BLACK, glyph 35"
xt_wait_for "FRGND - LIGHT RED"

xt_keys Left alt+a
xt_wait_for "BLOCK 1x1"
xt_type c
xt_keys alt+v
xt_wait_for "FLOAT 1x1"
xt_click 5 10
e2e_wait_until "the float never stood at row 5, column 10" hash_at_5_10
xt_click 5 10
xt_keys Escape
xt_wait_for "FRGND - "
e2e_wait_until "the float was not stamped at row 5, column 10" hash_at_5_10
e2e_assert_eq "#" "$(xt_row 1)" "the copy's source stays"
# Light red on black, as the picked cell.
e2e_assert_eq "C0-" "$(xt_attr_row 1 | cut -c1-3)" "the picked cell"
e2e_assert_eq "C0-" "$(xt_attr_row 5 | cut -c28-30)" "the stamp has the cell's colours"

xt_keys Escape
xt_wait_for "W A R N I N G"
xt_type y
e2e_assert_eq 0 "$(e2e_noted_exit)" "exit"
echo "xterm_blocks_test: ok"
