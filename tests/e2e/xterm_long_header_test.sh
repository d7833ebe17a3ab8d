#!/usr/bin/env bash
# Thirty whole-screen recolourings in a real xterm, which gives up on a rendition
# of more than about thirty parameters: the file F2 writes, played with cat, shows
# the blue sky in every cell of an empty row.
. "$(dirname "$0")/xterm_lib.sh"
xt_require

xt_start xterm -- "$TESSERAN_BIN"
xt_pass_title
xt_type x
for _ in $(seq 30); do xt_keys ctrl+b 1; done
xt_wait_for "BKGND - BLUE"
xt_export_to "thirty recolourings" "$E2E_WORK/sky.scr"
xt_keys Escape
e2e_assert_eq 0 "$(e2e_noted_exit)" "exit status"

xt_start xterm -- sh -c "cat sky.scr; sleep 60"
xt_wait_for x
row=$(xt_html_cells | sed -n 10p)
# shellcheck disable=SC2086  # one word a cell
backgrounds=$(printf '%s\n' $row | cut -d/ -f2 | sort -u)
[ "$(printf '%s\n' "$backgrounds" | wc -l)" = 1 ] ||
    e2e_fail "row 10 in several backgrounds: $backgrounds"
[ "$backgrounds" != "$XT_WHITE" ] && [ "$backgrounds" != "$XT_BLACK" ] ||
    e2e_fail "row 10 is not on the blue sky: $backgrounds"
echo "xterm_long_header_test: ok"
