#!/usr/bin/env bash
# A terminal without colours (TERM=vt100): the editor runs in reverse video for a
# background other than black and bold for the bright foregrounds, and its export
# is the one of any colour terminal.
. "$(dirname "$0")/lib.sh"
ESC=$'\033'

e2e_start 80 25 vt100 -- "$TESSERAN_BIN"
# vt100 has no alternate screen for e2e_pass_title to wait for.
e2e_pass_title_seen
e2e_wait_for "FRGND - WHITE"
e2e_type 'a'
e2e_keys F10 4 F9 E
e2e_type 'b'
e2e_keys F10 0 F9 7
e2e_type 'c'
e2e_wait_until "the pen never came back to white on black" e2e_shows "FRGND - WHITE"
e2e_wait_for 'abc'
row=$(e2e_row_esc 1)
# tmux reports the renditions as SGR: a plain, b bold and reverse, c plain again.
perl -e 'exit !($ARGV[0] =~ /^a\e\[(1;7|7;1)mb\e\[0?m(\e\[[34]9m)*c/)' "$row" ||
    e2e_fail "row 1 renditions: $(printf %q "$row")"
e2e_keys F2
e2e_wait_until "no TESSERAN.SCR after F2" test -s "$E2E_WORK/TESSERAN.SCR"
e2e_wait_until "TESSERAN.SCR incomplete" eval '[ "$(tail -c 1 "$E2E_WORK/TESSERAN.SCR" | od -An -tx1 | tr -d " ")" = 1a ]'
expected="$ESC[0m$ESC[2J$ESC[1;1H$ESC[40;37ma$ESC[0m$ESC[1;2H$ESC[41;1;33mb$ESC[0m$ESC[1;3H$ESC[40;37mc$ESC[0m"$'\032'
e2e_assert_eq "$(printf %q "$expected")" "$(printf %q "$(cat "$E2E_WORK/TESSERAN.SCR")")" "export"
echo "terminal_monochrome_test: ok"
