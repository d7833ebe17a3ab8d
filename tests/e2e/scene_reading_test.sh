#!/usr/bin/env bash
# Scene art on the real binaries: a glyph in column 80 and a move forward open as
# the DOS console draws them (and as xterm does with --wrap vt), and tesseran-view
# plays a file taller than the terminal whole, the terminal scrolling.
. "$(dirname "$0")/lib.sh"

# A cloud's edge: column 80, a colour, 19 forward, three glyphs (upper halves).
printf '\033[0;37m%79s\334\033[1;37m\033[19C\337\337\337' "" >"$E2E_WORK/cloud.ans"
for wrap in dos vt; do
    e2e_start_held 80 25 xterm-256color -- "$TESSERAN_BIN" --wrap "$wrap" cloud.ans
    e2e_pass_title
    if [ "$wrap" = dos ]; then
        e2e_wait_row 2 "                   ▀▀▀" "the DOS reading: 19 forward on the next row"
        e2e_assert_eq "▄" "$(e2e_trimmed_row 1 | sed 's/^ *//')" "column 80 of row 1"
    else
        e2e_wait_row 2 "▀▀" "the xterm reading: the move stops at column 80, the wrap follows"
        e2e_assert_eq "▀" "$(e2e_trimmed_row 1 | sed 's/^ *//')" "column 80 of row 1"
    fi
    e2e_keys Escape
done

# Forty rows on a 25-row terminal: the last ones end up on screen, in order.
for n in $(seq 1 40); do printf 'row %d\r\n' "$n"; done >"$E2E_WORK/tall.ans"
e2e_start_held 80 25 xterm-256color -- "$TESSERAN_VIEW_BIN" "$E2E_WORK/tall.ans"
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "tesseran-view exit status"
shown=$(e2e_screen | grep '^row ' | tr '\n' ' ')
case $shown in
*"row 38 row 39 row 40 ") ;;
*) e2e_fail "the tall file did not scroll to its end in order: $shown" ;;
esac
echo "scene reading: ok"
