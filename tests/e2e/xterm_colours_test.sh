#!/usr/bin/env bash
# The editor in a real xterm (Xvfb), on the TERM a stock xterm sets and on
# xterm-256color: a drawing in all 16 foregrounds, steady and blinking, on three
# backgrounds, drawn by keys and read back cell by cell from what the xterm holds;
# the export those keys make, byte for byte; and a clean exit.
. "$(dirname "$0")/xterm_lib.sh"
xt_require

STATUS_TEXT="FRGND - WHITE             BKGND - BLACK                         CHRSET - 1"
HEX_DIGITS=(0 1 2 3 4 5 6 7 8 9 A B C D E F)
DRAWN_ROW=0123456789ABCDEF0123456789ABCDEF
ANSI_DIGIT=(0 4 2 6 1 5 3 7)
BACKGROUNDS=(0 1 6)

# Cuts the title short: F3 ends its wait, and on the canvas selects set 1 again.
pass_title() {
    local deadline=$((SECONDS + XT_TIMEOUT))
    until xt_shows "FRGND - "; do
        [ "$SECONDS" -lt "$deadline" ] || xt_fail "the canvas never came up"
        xt_keys F3
        sleep 0.2
    done
}

# Row i+1 on background BACKGROUNDS[i]: the 16 foregrounds steady, then blinking.
draw() {
    local b h keys=()
    for b in "${BACKGROUNDS[@]}"; do
        keys+=(F10 "$b")
        for h in "${HEX_DIGITS[@]}"; do keys+=(F9 "$h" "$h"); done
        keys+=(F7)
        for h in "${HEX_DIGITS[@]}"; do keys+=(F9 "$h" "$h"); done
        keys+=(F8 Return)
    done
    keys+=(F10 0 F9 7)
    xt_keys "${keys[@]}"
    xt_wait_until "the pen never came back to white on black" \
        eval '[ "$(xt_row 25)" = "$STATUS_TEXT" ] && [ "$(xt_row ${#BACKGROUNDS[@]})" = "$DRAWN_ROW" ]'
}

check_drawing() {  # TERM
    local i b blink f want
    for i in "${!BACKGROUNDS[@]}"; do
        b=${BACKGROUNDS[$i]}
        xt_assert_eq "$DRAWN_ROW" "$(xt_row $((i + 1)))" "$1: text of row $((i + 1))"
        want=""
        for blink in - b; do
            for f in "${HEX_DIGITS[@]}"; do want+="$f$b$blink"; done
        done
        xt_assert_eq "$want" "$(xt_attr_row $((i + 1)) | cut -c1-96)" \
            "$1: colours of row $((i + 1)) (fg bg blink per cell)"
    done
    xt_assert_eq "70-70-70-70-70-70-70-70-" "$(xt_attr_row 25 | cut -c1-24)" "$1: status colours"
}

expected_export() {
    local e=$'\033' i b c f blink fgcode
    printf '%s' "$e[0m$e[2J"
    for i in "${!BACKGROUNDS[@]}"; do
        b=${BACKGROUNDS[$i]}
        for c in $(seq 1 32); do
            f=$(((c - 1) % 16))
            if [ $f -lt 8 ]; then fgcode="3${ANSI_DIGIT[$f]}"; else fgcode="1;3${ANSI_DIGIT[$((f - 8))]}"; fi
            if [ $c -gt 16 ]; then blink=";5m"; else blink="m"; fi
            printf '%s' "$e[$((i + 1));${c}H$e[4${ANSI_DIGIT[$b]};$fgcode$blink${HEX_DIGITS[$f]}$e[0m"
        done
    done
    printf '\032'
}

export_done() {
    [ -s "$XT_WORK/TESSERAN.SCR" ] && [ "$(tail -c 1 "$XT_WORK/TESSERAN.SCR" | od -An -tx1 | tr -d ' ')" = 1a ]
}

for term in xterm xterm-256color; do
    rm -f "$XT_WORK/TESSERAN.SCR"
    xt_start "$term" -- "$TESSERAN_BIN"
    pass_title
    xt_assert_eq "$STATUS_TEXT" "$(xt_row 25)" "$term: status row"
    draw
    check_drawing "$term"
    xt_keys F2
    xt_wait_until "$term: no TESSERAN.SCR after F2" export_done
    expected_export >"$XT_TMP/expected.scr"
    cmp "$XT_TMP/expected.scr" "$XT_WORK/TESSERAN.SCR" >&2 || xt_fail "$term: TESSERAN.SCR differs"
    xt_keys Escape
    xt_assert_eq 0 "$(xt_wait_exit)" "$term: exit status after Esc"
    xt_log "ok: $term"
done
echo "xterm_colours_test: ok"
