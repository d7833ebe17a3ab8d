#!/usr/bin/env bash
# A terminal without colours (TERM=vt100) that is a real xterm: reverse video for a
# background other than black, bold for the bright foregrounds, plain cells plain
# again after them, and not one colour sent (the xterm would show it whatever TERM
# says); the export is the one of any colour terminal. Read from the xterm's HTML
# dump: its print cannot show a cell going back to plain.
. "$(dirname "$0")/xterm_lib.sh"
xt_require
ESC=$'\033'

xt_start vt100 -- "$TESSERAN_BIN"
xt_pass_title
# a plain, b yellow on red, c plain, d yellow on black, e grey on blue.
xt_type a
xt_keys F10 4 F9 E
xt_type b
xt_keys F10 0 F9 7
xt_type c
xt_keys F9 E
xt_type d
xt_keys F9 7 F10 1
xt_type e
xt_keys F10 0
e2e_wait_until "the pen never came back to white on black" \
    eval '[ "$(xt_row 25)" = "$E2E_START_STATUS" ] && [ "$(xt_row 1)" = abcde ]'

plain_row=$(printf -- '--%.0s' $(seq 80))
renditions=$(xt_renditions)
e2e_assert_eq "--BR--B--R${plain_row:10}" "$(sed -n 1p <<<"$renditions")" \
    "row 1 (bold, reverse per cell)"
e2e_assert_eq "" "$(sed -n 2,25p <<<"$renditions" | grep -vx -- "$plain_row")" "rows 2-25 plain"

xt_export_to vt100 "$E2E_TMP/export.scr"
expected="$ESC[0m$ESC[2J$ESC[1;1H$ESC[40;37ma$ESC[0m$ESC[1;2H$ESC[41;1;33mb$ESC[0m"
expected+="$ESC[1;3H$ESC[40;37mc$ESC[0m$ESC[1;4H$ESC[40;1;33md$ESC[0m$ESC[1;5H$ESC[44;37me$ESC[0m"$'\032'
e2e_assert_eq "$(printf %q "$expected")" "$(printf %q "$(cat "$E2E_TMP/export.scr")")" "export"
xt_keys Escape
e2e_assert_eq 0 "$(e2e_noted_exit)" "exit status after Esc"
echo "xterm_monochrome_test: ok"
