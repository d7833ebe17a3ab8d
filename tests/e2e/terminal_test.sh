#!/usr/bin/env bash
# The real terminal backend in tmux, on a 256-colour and an 8-colour terminal type:
# what reaches the screen (glyphs, explicit colours, the cursor), raw keys, a
# window too small and resized back, a larger window, and the start-up failures.
. "$(dirname "$0")/lib.sh"

ESC=$'\033'
STATUS="FRGND - WHITE"

# The editor's blank canvas with its status row, cursor at the top left.
check_start() {
    e2e_wait_for "$STATUS"
    e2e_wait_cursor "0 0 1"
    e2e_assert_eq 1 "$(e2e_info '#{alternate_on}')" "$1: alternate screen"
    e2e_assert_blank 1 24 "$1: rows 1-24 blank"
    e2e_row 25 | grep -q "^$STATUS " || e2e_fail "$1: status row not on row 25"
}

# Cells in light grey on black are drawn with both colours set, not left to the
# terminal's default colours (a light-background terminal would show them white).
check_explicit_colours() {
    local first
    first=$(e2e_screen_esc | head -n 1)
    case "$first" in
    "${ESC}[37m${ESC}[40m"*) ;;
    *) e2e_fail "$1: row 1 does not start in explicit grey on black: $(printf %q "$first")" ;;
    esac
}

# Typed text and code page 437 glyphs, typed as UTF-8, come back as the same text.
check_glyphs() {
    e2e_type 'Hello äöü░▒▓█é'
    e2e_wait_for 'Hello äöü░▒▓█é'
    e2e_wait_cursor "14 0 1"
}

# Control keys that a terminal would turn into signals or flow control arrive as
# keys, and the editor types them as their glyphs: ♥ ‼ ◄ → ∟ for codes 3 19 17 26 28.
check_raw_keys() {
    e2e_keys Enter C-c C-s C-q C-z 'C-\'
    e2e_wait_for '♥‼◄→∟'
    e2e_wait_cursor "5 1 1"
    e2e_running || e2e_fail "$1: the editor no longer runs"
}

# Arrow keys as the terminal sends them with the keypad in normal mode (tmux key
# names) and as raw bytes in both the CSI and SS3 forms.
check_arrows() {
    e2e_keys Up
    e2e_wait_cursor "5 0 1"
    e2e_keys Left Left
    e2e_wait_cursor "3 0 1"
    e2e_hex 1b 5b 42  # ESC [ B: down
    e2e_wait_cursor "3 1 1"
    e2e_hex 1b 4f 43  # ESC O C: right
    e2e_wait_cursor "4 1 1"
}

# Too small: the notice replaces the picture; back to size, the page and the
# cursor return whole. Larger: the page stays at the top left, the rest blank.
check_resize() {
    e2e_resize 60 20
    e2e_wait_for "Tesseran needs a window of at least 80 columns by 25 rows"
    e2e_wait_gone "$STATUS"
    e2e_resize 80 25
    e2e_wait_for "$STATUS"
    e2e_wait_gone "Tesseran needs"
    e2e_assert_eq 'Hello äöü░▒▓█é' "$(e2e_row 1)" "$1: row 1 after resize"
    e2e_wait_cursor "4 1 1"
    e2e_resize 100 30
    e2e_wait_until "$1: pane did not grow" e2e_cursor_is "4 1 1"
    e2e_wait_until "$1: status row not redrawn on row 25" \
        eval '[ "$(e2e_row 25 | cut -c1-13)" = "$STATUS" ]'
    e2e_assert_eq 'Hello äöü░▒▓█é' "$(e2e_row 1)" "$1: row 1 in a larger window"
    e2e_assert_blank 26 30 "$1: rows below the page"
    e2e_assert_eq 30 "$(e2e_screen | wc -l)" "$1: pane height"
}

for term in screen-256color screen; do
    # The run before ends hung up with its drawing unsaved: the copy it keeps would
    # be named on row 24.
    if e2e_running; then
        pid=$(e2e_pid)
        e2e_tmux kill-server >/dev/null 2>&1
        e2e_wait_until "the editor outlived its terminal" eval "[ ! -e /proc/$pid ]"
    fi
    rm -f "$E2E_WORK"/TESSERAN.SCR.save*
    e2e_start 80 25 "$term" -- "$TESSERAN_BIN"
    e2e_pass_title
    check_start "$term"
    check_explicit_colours "$term"
    check_glyphs "$term"
    check_raw_keys "$term"
    check_arrows "$term"
    check_resize "$term"
done

# Without a UTF-8 locale the glyphs are drawn as ASCII stand-ins, one per cell.
e2e_start 80 25 screen C -- "$TESSERAN_BIN"
e2e_pass_title
e2e_wait_for "$STATUS"
e2e_keys C-c C-s C-q C-z 'C-\'
e2e_wait_cursor "5 0 1"
row=$(e2e_row 1)
[[ "$row" =~ ^[\ -~]{5}$ ]] || e2e_fail "C locale: row 1 is not 5 ASCII cells: $(printf %q "$row")"

# Start-up failures: one line on stderr and status 1.
e2e_start_held 80 25 no-such-terminal -- "$TESSERAN_BIN"
e2e_assert_eq 1 "$(e2e_wait_held_exit)" "unknown TERM: exit status"
e2e_assert_eq 2 "$(e2e_screen | grep -c .)" "unknown TERM: one line, then the exit status"
e2e_row 1 | grep -q "^tesseran: .*no-such-terminal" || e2e_fail "unknown TERM: message"

e2e_start_held 80 25 dumb -- "$TESSERAN_BIN"
e2e_assert_eq 1 "$(e2e_wait_held_exit)" "TERM=dumb: exit status"
e2e_assert_eq 2 "$(e2e_screen | grep -c .)" "TERM=dumb: one line, then the exit status"

status=0
env -i PATH="$PATH" TERM=screen LANG=C.UTF-8 "$TESSERAN_BIN" </dev/null >"$E2E_TMP/out" \
    2>"$E2E_TMP/err" || status=$?
e2e_assert_eq 1 "$status" "no terminal: exit status"
e2e_assert_eq 1 "$(wc -l <"$E2E_TMP/err")" "no terminal: lines on stderr"
e2e_assert_eq 0 "$(wc -c <"$E2E_TMP/out")" "no terminal: bytes on stdout"

echo "terminal_test: ok"
