#!/usr/bin/env bash
# Thirty whole-screen recolourings in a row: F2 writes the header as what is in
# force (ESC[0;44m, not thirty parameters, which tmux gives up on), and played with
# cat it gives the blue sky. tmux's capture leaves erased cells out, so text printed
# right after the header shows the colours the header's erase used. The whole file
# in a real xterm: xterm_long_header_test.sh.
. "$(dirname "$0")/lib.sh"

E=$'\033'
e2e_start 80 25 screen-256color -- "$TESSERAN_BIN"
e2e_pass_title
e2e_type x
for _ in $(seq 30); do e2e_keys C-b 1; done
e2e_wait_for "BKGND - BLUE"
e2e_keys F2
e2e_wait_export "F2 after thirty recolourings"
e2e_assert_eq "$E[0;44m$E[2J" "$(head -c 11 "$E2E_WORK/TESSERAN.SCR")" "the header"
cp "$E2E_WORK/TESSERAN.SCR" "$E2E_TMP/sky.scr"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_exit)" "exit status"

perl -0777 -ne 'print $1 if /^(.*?\e\[2J)/s' "$E2E_TMP/sky.scr" >"$E2E_TMP/header"
e2e_start 80 25 screen-256color -- sh -c "cat '$E2E_TMP/header'; printf SKY; sleep 60"
e2e_wait_for SKY
e2e_assert_eq "?1-?1-?1-" "$(e2e_attr_row 1 | cut -c 1-9)" "SKY after the header"
echo "long_header_test: ok"
