#!/usr/bin/env bash
# tesseran-view --utf-8 in a real xterm: cat of the copy shows every cell as the
# viewer does, with its colours, also where the xterm scrolls with a background
# on (a row's last cell coloured: the xterm paints a new line with the current
# background), and a hostile file retitles the xterm neither through the viewer
# nor through the copy.
. "$(dirname "$0")/xterm_lib.sh"
xt_require
VIEW_BIN=${TESSERAN_VIEW_BIN:-$(dirname "$TESSERAN_BIN")/tesseran-view}
VIEW_BIN=$(cd "$(dirname "$VIEW_BIN")" && pwd)/$(basename "$VIEW_BIN")

# Runs the command in a new xterm and waits for it to end; the xterm stays open.
xt_run() {
    xt_start xterm-256color -- /bin/sh -c '"$@"; echo "[done $?]"; exec sleep 100000' sh "$@"
    xt_wait_for "[done 0]"
}
# Rows 1 to N of the screen: the text, then every cell's colours as the xterm
# shows them (cells never written included).
xt_rows() {  # N
    xt_screen | head -n "$1"
    xt_html_cells | head -n "$1"
}

# Rows ending on a red background below row 23, so that the xterm scrolls; a row
# of 80 cells; the DOS console's wrap after column 80.
for i in $(seq 1 40); do printf '\033[0;1;3%dmrow %02d \333\262\033[41m  \r\n' $((i % 8)) "$i"; done >"$E2E_WORK/red.ans"
printf '\033[0;36m%s\r\n\033[1;80H\033[1;33;44m\333\033[19C\033[0;31mafter the wrap\r\n' \
    "$(printf '\261%.0s' $(seq 80))" >"$E2E_WORK/wrap.ans"
for art in red wrap; do
    file=$E2E_WORK/$art.ans
    "$VIEW_BIN" --utf-8 "$file" >"$E2E_WORK/$art.copy" || e2e_fail "--utf-8 $art exits non-zero"
    rows=$(grep -c $'\r$' "$E2E_WORK/$art.copy")
    [ "$rows" -gt 23 ] && rows=25
    xt_run "$VIEW_BIN" "$file"
    viewed=$(xt_rows "$rows")
    xt_run cat "$E2E_WORK/$art.copy"
    copied=$(xt_rows "$rows")
    [ "$viewed" = "$copied" ] || {
        e2e_log "viewer:" "$viewed" "copy:" "$copied"
        e2e_fail "cat of the copy of $art in xterm shows other cells than the viewer"
    }
done

# The title stays the xterm's own.
printf '\033]0;PWNED\007\033]2;PWNED\033\\art \333\r\n' >"$E2E_WORK/hostile.ans"
"$VIEW_BIN" --utf-8 "$E2E_WORK/hostile.ans" >"$E2E_WORK/hostile.copy" || e2e_fail "--utf-8 of the hostile file"
xt_run cat "$E2E_WORK/hostile.ans"
[ "$(xdotool getwindowname "$XT_WINDOW")" = PWNED ] || e2e_fail "cat of the hostile file did not retitle the xterm"
for run in "$VIEW_BIN $E2E_WORK/hostile.ans" "cat $E2E_WORK/hostile.copy"; do
    # shellcheck disable=SC2086 # a command and its file
    xt_run $run
    title=$(xdotool getwindowname "$XT_WINDOW")
    [ "$title" != PWNED ] || e2e_fail "$run retitled the xterm"
    xt_shows "art " || e2e_fail "$run does not show the art"
done

exit 0
