#!/usr/bin/env bash
# tesseran-view --utf-8 in a real terminal: cat of the copy shows what the viewer
# shows, cell for cell and colour for colour, and neither the viewer nor the copy
# lets a hostile file retitle the terminal, set its clipboard, switch on mouse
# reports or other modes, or make it answer into the next program's input.
. "$(dirname "$0")/lib.sh"
VIEW_BIN=${TESSERAN_VIEW_BIN:-$(dirname "$TESSERAN_BIN")/tesseran-view}
VIEW_BIN=$(cd "$(dirname "$VIEW_BIN")" && pwd)/$(basename "$VIEW_BIN")

# The screen and its colours once a held command has ended, the shell's line
# below the picture left out: rows 1 to $2 (all when not given).
settled_screen() {  # WHAT [ROWS]
    e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status of $1"
    local rows=${2:-25}
    e2e_screen | head -n "$rows"
    e2e_attrs | head -n "$rows"
}

# Art with what the DOS console's wrap does and today's terminals do not: a glyph
# in column 80 then a move, a full row then CR LF, a tab; colours, blink, a
# background left on at a line's end; tall art that scrolls with a whole-screen
# background; UTF-8 art.
printf '\033[1;80H\033[1;33;44m\333\033[19C\033[0;31mafter the wrap\033[5;42m!\r\n' >"$E2E_WORK/wrap.ans"
printf '\033[0;36m%s\r\nnext\ttab\033[0;45m   \r\n\033[2Cend' "$(printf '\261%.0s' $(seq 80))" >>"$E2E_WORK/wrap.ans"
{
    printf '\033[0;44m\033[2J'
    for i in $(seq 1 40); do printf '\033[1;3%dmtall row %02d \333\262\033[0;44m\r\n' $((i % 8)) "$i"; done
} >"$E2E_WORK/tall.ans"
{ printf '\033[1;32m\342\226\210\342\226\221 H\303\251llo\r\n'; printf '\342\226\210%.0s' $(seq 80); printf '\r\nx\r\n'; } \
    >"$E2E_WORK/utf8.ans"

for art in wrap tall utf8; do
    file=$E2E_WORK/$art.ans
    "$VIEW_BIN" --utf-8 "$file" >"$E2E_WORK/$art.copy" || e2e_fail "--utf-8 $art exits non-zero"
    # A tall file scrolls both the same way; a short one is compared where it is drawn.
    rows=$(grep -c $'\r$' "$E2E_WORK/$art.copy")
    [ "$rows" -gt 23 ] && rows=25
    for term in xterm-256color xterm; do
        e2e_start_held 80 25 "$term" -- "$VIEW_BIN" "$file"
        viewed=$(settled_screen "the viewer of $art" "$rows")
        e2e_start_held 80 25 "$term" -- cat "$E2E_WORK/$art.copy"
        copied=$(settled_screen "cat of the copy of $art" "$rows")
        [ "$viewed" = "$copied" ] || {
            e2e_log "viewer:" "$viewed" "copy:" "$copied"
            e2e_fail "cat of the copy of $art in $term shows other cells than the viewer"
        }
        [ "$art" != wrap ] || e2e_assert_eq "after the wrap!" "$(e2e_screen | sed -n 2p | cut -c20-34)" \
            "the row after the wrap in the copy"
    done
done
# The copy of a copy is the copy: it reads back as the same cells.
"$VIEW_BIN" --utf-8 "$E2E_WORK/utf8.copy" | cmp -s - "$E2E_WORK/utf8.copy" ||
    e2e_fail "the copy of a UTF-8 copy differs from it"

# The hostile file: a reset, the title, the clipboard, mouse reports, the
# alternate screen, keypad, insert and bracketed paste modes, a hidden cursor,
# status and device reports, strings, and C1 controls as bytes and in UTF-8.
hostile=$E2E_WORK/hostile.ans
{
    printf '\033c\033]0;PWNED\007\033]2;PWNED\033\\\033]52;c;SGVsbG8=\007'
    printf '\033[?1000h\033[?1002h\033[?1006h\033[?1049h\033[?1h\033=\033[4h\033[?2004h\033[?25l'
    printf '\033[6n\033[c\033[>c\033[5n\033P+q544e\033\\\033_apc\033\\'
    printf 'art \333\262 \233'"6n"'\235'"0;x\234"'\r\n'
} >"$hostile"
{ printf 'art \342\226\210 \302\2336n \302\2350;PWNED\302\234'; printf '\033]0;PWNED\007\033[6n\r\n'; } >"$E2E_WORK/hostile-utf8.ans"

# Runs a command and keeps what the terminal answered into the input after it.
answered='t=$1; shift; "$@"; s=$?; stty -icanon -echo min 0 time 10; dd bs=512 count=1 of="$t/answer" 2>/dev/null;'
answered+=' stty sane; echo "[exit $s]"; exec sleep 100000'
MODES='#{pane_title}|#{mouse_any_flag}#{mouse_standard_flag}#{mouse_button_flag}#{mouse_all_flag}#{mouse_sgr_flag}|#{alternate_on}#{keypad_cursor_flag}#{keypad_flag}#{insert_flag}#{cursor_flag}'
run_answered() {  # WHAT COMMAND...: prints the modes, the buffers and the answer
    local what=$1
    shift
    rm -f "$E2E_TMP/answer"
    e2e_launch_under "$answered" 80 25 xterm-256color -- "$@"
    e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status of $what"
    printf '%s|buffers %s|answer %s\n' "$(e2e_info "$MODES")" \
        "$(e2e_tmux list-buffers | wc -l)" "$(od -An -c "$E2E_TMP/answer" | tr -s ' ')"
    while e2e_tmux delete-buffer >/dev/null 2>&1; do :; done
}
printf 'plain\r\n' >"$E2E_WORK/plain.ans"
calm=$(run_answered "the viewer of a plain file" "$VIEW_BIN" "$E2E_WORK/plain.ans")
# Applications may set tmux's buffers (the clipboard) from here on.
e2e_tmux set-option -g set-clipboard on
# The harness sees what the file does when it is let through.
raw=$(run_answered "cat of the hostile file" cat "$hostile")
e2e_log "plain file: $calm"
e2e_log "cat of the hostile file: $raw"
IFS='|' read -r raw_title raw_mouse _ <<<"$raw"
[ "$raw_title" != "${calm%%|*}" ] && [ "$raw_mouse" != 00000 ] && [[ $raw == *"buffers 1|"* ]] &&
    [ -s "$E2E_TMP/answer" ] ||
    e2e_fail "cat of the hostile file did not do what the test looks for"
for file in "$hostile" "$E2E_WORK/hostile-utf8.ans"; do
    for mode in "" --utf-8; do
        if [ -n "$mode" ]; then
            "$VIEW_BIN" --utf-8 "$file" >"$E2E_WORK/hostile.copy" || e2e_fail "--utf-8 of $file"
            got=$(run_answered "cat of the copy of $file" cat "$E2E_WORK/hostile.copy")
        else
            got=$(run_answered "the viewer of $file" "$VIEW_BIN" "$file")
        fi
        e2e_assert_eq "$calm" "$got" "modes, buffers and answer after ${mode:-the playback} of $file"
        e2e_shows "art " || e2e_fail "the art of $file is not shown"
    done
done

exit 0
