#!/usr/bin/env bash
# What an earlier program left in the terminal (a scroll region, line drawing in G0,
# insert mode, autowrap off: each a printf in the same pane just before the editor)
# changes nothing the editor shows: the canvas with typed text and a full row, and
# the help page, are the screens of a run in a clean pane, colours and cursor alike.
. "$(dirname "$0")/lib.sh"

LEFT_BEHIND=('\033[1;20r' '\033(0' '\033[4h' '\033[?7l')

# The screen with its colours and the cursor, once it has stopped changing.
settled_screen() {
    local now last=""
    for _ in $(seq 1 "$((E2E_TIMEOUT * 5))"); do
        now="$(e2e_screen_esc)
cursor $(e2e_cursor)"
        [ "$now" = "$last" ] && break
        last=$now
        sleep 0.2
    done
    printf '%s' "$now"
}

shows_screen() { [ "$(settled_screen)" = "$1" ]; }

# Text with letters that line drawing would turn into lines, then a row typed full.
draw() {
    e2e_type 'hello qx lmjk'
    e2e_wait_for 'hello'
    e2e_keys Enter
    e2e_type "$(printf '%080d' 0 | tr 0 '#')"
}

for term in tmux-256color screen xterm-256color; do
    e2e_start 80 25 "$term" -- "$TESSERAN_BIN"
    e2e_pass_title
    draw
    canvas=$(settled_screen)
    e2e_keys F1
    e2e_wait_gone "FRGND - "
    help=$(settled_screen)
    case "$canvas" in
    *"hello qx lmjk"*) ;;
    *) e2e_fail "$term: the clean run shows no typed text: $canvas" ;;
    esac

    for before in "${LEFT_BEHIND[@]}"; do
        what="$term after printf '$before'"
        e2e_start 80 25 "$term" -- /bin/sh -c "printf '$before'; exec \"\$0\"" "$TESSERAN_BIN"
        e2e_pass_title
        draw
        e2e_wait_until "$what: the canvas differs from a clean run's" \
            shows_screen "$canvas"
        e2e_keys F1
        e2e_wait_until "$what: the help page differs from a clean run's" \
            shows_screen "$help"
    done
done
echo "earlier modes: ok"
