#!/usr/bin/env bash
# The questions the editor asks its terminal at start, in a real xterm with
# XTERM_VERSION not set (the command's environment is a clean one), so that the
# answers decide: xterm repeats a UTF-8 glyph with rep, and on past the row's end,
# so help and back on a canvas of shades costs a few rows' worth of bytes, not the
# shades; nothing of the questions shows.
. "$(dirname "$0")/xterm_lib.sh"
xt_require

SHADES=$(printf '▒%.0s' $(seq 80))
head -c 1840 /dev/zero | tr '\0' '\261' >"$E2E_WORK/shade.ans"
e2e_captured "$TESSERAN_BIN" shade.ans
xt_start xterm-256color -- "${E2E_CAPTURED[@]}"
xt_wait_for "The Tesseran"

pid=$(xt_pid)
[ -n "$pid" ] || e2e_fail "no editor under the xterm"
tr '\0' '\n' <"/proc/$pid/environ" | grep -q '^XTERM_VERSION=' &&
    e2e_fail "XTERM_VERSION is set: the editor would not ask"
grep -qF $'\e[6n' "$E2E_CAPTURE" || e2e_fail "the terminal was not asked"
e2e_assert_eq "" "$(xt_row 2)" "title row 2"
e2e_assert_eq "                                The Tesseran" "$(xt_row 3)" "title row 3"
e2e_assert_eq "" "$(xt_row 4)" "title row 4"
xt_screen | grep -qE '▒|#' && e2e_fail "what was asked shows on the title"
e2e_assert_eq "" "$(xt_default_background_cells)" "title cells on the xterm's own background"

xt_pass_title
e2e_wait_until "the canvas of shades never came up" eval '[ "$(xt_row 23)" = "$SHADES" ]'
start=$(e2e_capture_size)
xt_keys F1
xt_wait_for "PRESS F1 TO RETURN"
middle=$(e2e_capture_size)
xt_keys F1
e2e_wait_until "the canvas never came back" eval '[ "$(xt_row 25)" = "$E2E_START_STATUS" ]'
end=$(e2e_capture_size)
for r in $(seq 1 23); do e2e_assert_eq "$SHADES" "$(xt_row $r)" "canvas row $r after the help"; done
e2e_assert_eq "" "$(xt_row 24)" "row 24 after the help"
e2e_assert_eq "" "$(xt_default_background_cells)" "cells on the xterm's own background"

bytes=$(e2e_capture_from "$middle" | head -c $((end - middle)) | od -An -tx1 | tr -d ' \n')
e2e_log "help and back on a canvas of shades: $((middle - start)) + $((end - middle)) bytes"
grep -qE '^(..)*e296921b5b(3[0-9])+62' <<<"$bytes" || e2e_fail "no shade was repeated with rep"
# The 1,840 shades written one by one would be 5,520 bytes.
[ $((end - middle)) -lt 200 ] || e2e_fail "back onto the canvas took $((end - middle)) bytes"
echo "PASS"
