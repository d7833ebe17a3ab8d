#!/usr/bin/env bash
# Alt+1 ... Alt+9 and Alt+0 stand for F1 ... F10 on keyboards or terminals without
# function keys. Terminals send Alt+digit as Esc followed by the digit; each digit is
# tried both as tmux's M- key and as those two raw bytes in one write.
. "$(dirname "$0")/terminal_matrix_common.sh"

# digit | what the pane then shows | a key answering it ("" for none) | what that shows
CASES=(
    "1|PRESS F1 TO RETURN||"
    "1|$STATUS_TEXT||"
    "4|CHRSET - 2||"
    "5|CHRSET - 3||"
    "6|CHRSET - 4||"
    "3|CHRSET - 1||"
    "7|BLINK||"
    "9|Which color do you want to use in the FOREGROUND?|c|FRGND - LIGHT RED "
    "0|Which color do you want to use in the BACKGROUND?|1|BKGND - BLUE "
)

alt() {  # FORM DIGIT
    if [ "$1" = tmux ]; then
        e2e_keys "M-$2"
    else
        e2e_hex 1b "3$2"
    fi
}

check_digits() {  # FORM
    local entry digit shows answer answered
    for entry in "${CASES[@]}"; do
        IFS='|' read -r digit shows answer answered <<<"$entry"
        alt "$1" "$digit"
        e2e_wait_for "$shows"
        if [ -n "$answer" ]; then
            e2e_type "$answer"
            e2e_wait_for "$answered"
        fi
    done
    alt "$1" 8
    e2e_wait_gone BLINK
    e2e_assert_blank 1 24 "$1: Alt keys typed nothing"
}

# Alt+2 exports: one "A" typed in light red on blue, blinking (from the cases above).
check_export() {  # FORM
    local e=$'\033'
    e2e_keys F7
    e2e_wait_for BLINK
    e2e_type A
    rm -f "$E2E_WORK/TESSERAN.SCR"
    alt "$1" 2
    e2e_wait_export "$1: Alt+2"
    printf '%s\032' "$e[0m$e[2J$e[1;1H$e[44;1;31;5mA$e[0m" >"$E2E_TMP/expected.scr"
    cmp "$E2E_TMP/expected.scr" "$E2E_WORK/TESSERAN.SCR" >&2 || e2e_fail "$1: Alt+2 export"
}

for form in tmux raw; do
    matrix_start xterm-256color
    check_digits "$form"
    check_export "$form"
    e2e_log "ok: Alt+digit as $form keys"
done
