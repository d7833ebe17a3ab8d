#!/usr/bin/env bash
# tesseran-view's --baud (the time it takes, in a pipe and in a terminal, Ctrl+C,
# a tall file) and UTF-8 art (its glyphs, wrapped as xterm wraps). --utf-8 has
# viewer_copy_test.sh, --png viewer_png_test.sh.
. "$(dirname "$0")/lib.sh"
VIEW_BIN=${TESSERAN_VIEW_BIN:-$(dirname "$TESSERAN_BIN")/tesseran-view}
now() { date +%s.%N; }
elapsed_within() {  # START LOW HIGH: the seconds since START lie in [LOW, HIGH]
    awk -v s="$1" -v e="$(now)" -v lo="$2" -v hi="$3" 'BEGIN { d = e - s; exit !(d >= lo && d <= hi) }'
}

# 1,200 bytes of art in colour: 1.25 s at 9,600 baud (960 bytes a second).
art=$E2E_WORK/art.ans
{
    printf '\033[0;1;33;44m'
    for i in $(seq 1 20); do printf 'row %02d of the harbour, waves \333\333\262\261\260 and sky%21s\r\n' "$i" ''; done
} | head -c 1200 >"$art"
[ "$(wc -c <"$art")" -eq 1200 ] || e2e_fail "the art is not 1,200 bytes"

start=$(now)
"$VIEW_BIN" --baud 9600 "$art" | cat >"$E2E_WORK/slow.out"
elapsed_within "$start" 1.1 4 || e2e_fail "1,200 bytes at 9600 baud in a pipe did not take about 1.25 s"
start=$(now)
"$VIEW_BIN" --baud 115200 "$art" >"$E2E_WORK/fast.out"
elapsed_within "$start" 0.05 0.9 || e2e_fail "1,200 bytes at 115200 baud did not take about 0.1 s"
cmp -s "$E2E_WORK/slow.out" "$E2E_WORK/fast.out" || e2e_fail "the speed changed what was played"
tail -c 12 "$E2E_WORK/slow.out" | od -An -c | grep -q '\[   2   3   ;   1   H  \\n' ||
    e2e_fail "a paced playback does not end below the drawing"

for bad in 299 115201 12ab ""; do
    "$VIEW_BIN" --baud "$bad" "$art" >"$E2E_WORK/out" 2>"$E2E_WORK/err"
    [ $? -eq 2 ] || e2e_fail "--baud '$bad' does not exit 2"
    [ "$(wc -l <"$E2E_WORK/err")" -eq 1 ] && [ ! -s "$E2E_WORK/out" ] || e2e_fail "--baud '$bad': $(cat "$E2E_WORK/err")"
done
"$VIEW_BIN" --baud 2400 --check "$art" >/dev/null 2>&1
[ $? -eq 2 ] || e2e_fail "--baud with --check is not a usage error"

# In a terminal the pace is the same.
start=$(now)
e2e_start_held 80 25 xterm-256color -- "$VIEW_BIN" --baud 9600 "$art"
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status at 9600 baud in a terminal"
elapsed_within "$start" 1.1 5 || e2e_fail "1,200 bytes at 9600 baud in a terminal did not take about 1.25 s"
e2e_wait_for "row 18 of the harbour"

# In a terminal at 300 baud (40 s for the file) Ctrl+C stops it at once, with the
# colours reset for the shell that follows and the terminal's modes as they were.
# The shell around it catches Ctrl+C itself (a handler, not an ignore, so that the
# viewer gets it as from an interactive shell) and stays to print the status.
rm -f "$E2E_TMP/tty.before" "$E2E_TMP/tty.after"
hold='t=$1; shift; trap : INT; stty -g >"$t/tty.before"; "$@"; s=$?; stty -g >"$t/tty.after";'
hold+=' echo "[exit $s]"; exec sleep 100000'
e2e_launch_under "$hold" 80 25 xterm-256color -- "$VIEW_BIN" --baud 300 "$art"
e2e_wait_for "row 01"
e2e_keys C-c
e2e_assert_eq 130 "$(e2e_wait_held_exit)" "exit status after Ctrl+C"
e2e_tty_restored || e2e_fail "the terminal's modes were not restored"
exit_row=$(e2e_screen | grep -n '\[exit 130\]' | cut -d: -f1)
e2e_row_esc "$exit_row" | grep -q $'\033\\[[0-9;]*[34][0-9]' && e2e_fail "the shell's row after Ctrl+C is coloured"
e2e_shows "row 18" && e2e_fail "Ctrl+C did not stop the playback"

# A tall file at speed scrolls as the whole playback does: the same rows end on
# the screen, the first ones scrolled off.
for i in $(seq 1 40); do printf '\033[3%dmtall row %02d\r\n' $((i % 8)) "$i"; done >"$E2E_WORK/tall.ans"
e2e_start_held 80 25 xterm-256color -- "$VIEW_BIN" "$E2E_WORK/tall.ans"
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status of the whole tall playback"
whole=$(e2e_screen_esc)
e2e_start_held 80 25 xterm-256color -- "$VIEW_BIN" --baud 115200 "$E2E_WORK/tall.ans"
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status of the paced tall playback"
e2e_shows "tall row 40" && e2e_not_shows "tall row 15" || e2e_fail "the paced tall file did not scroll"
e2e_assert_eq "$whole" "$(e2e_screen_esc)" "the paced tall file's screen"

# UTF-8 art plays as its glyphs and wraps as xterm does: a row of 80 blocks and
# CR LF leave no blank row (the DOS console's wrap would, and --wrap dos asks it).
{ printf '\342\226\210%.0s' $(seq 80); printf '\r\nH\303\251llo\r\n'; } >"$E2E_WORK/utf8.ans"
e2e_start_held 80 25 xterm-256color -- "$VIEW_BIN" "$E2E_WORK/utf8.ans"
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status of the UTF-8 art"
e2e_assert_eq "$(printf '\342\226\210%.0s' $(seq 80))" "$(e2e_row 1)" "UTF-8 art, row 1"
e2e_assert_eq "Héllo" "$(e2e_trimmed_row 2)" "UTF-8 art, row 2"
e2e_start_held 80 25 xterm-256color -- "$VIEW_BIN" --wrap dos "$E2E_WORK/utf8.ans"
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status of the UTF-8 art, --wrap dos"
e2e_assert_eq "" "$(e2e_trimmed_row 2)" "UTF-8 art with --wrap dos, row 2"
e2e_assert_eq "Héllo" "$(e2e_trimmed_row 3)" "UTF-8 art with --wrap dos, row 3"

exit 0
