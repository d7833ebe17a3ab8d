#!/usr/bin/env bash
# The questions the editor asks its terminal at start, in tmux under
# TERM=xterm-256color, whose entry has rep: tmux repeats ASCII only, so the answer
# for a UTF-8 glyph is no, and help and back on a canvas of shades writes every
# shade; nothing of the questions shows, and no answer is taken for a key.
. "$(dirname "$0")/lib.sh"

SHADES=$(printf '▒%.0s' $(seq 80))
head -c 1840 /dev/zero | tr '\0' '\261' >"$E2E_WORK/shade.ans"
e2e_captured "$TESSERAN_BIN" shade.ans
e2e_start 80 25 xterm-256color -- "${E2E_CAPTURED[@]}"
e2e_wait_for "The Tesseran"

grep -qF $'\e[6n' "$E2E_CAPTURE" || e2e_fail "the terminal was not asked"
e2e_assert_eq "" "$(e2e_row 2 | tr -d ' ')" "title row 2"
e2e_assert_eq "                                The Tesseran" "$(e2e_trimmed_row 3)" "title row 3"
e2e_assert_eq "" "$(e2e_row 4 | tr -d ' ')" "title row 4"
e2e_screen | grep -qE '▒|#' && e2e_fail "what was asked shows on the title"

e2e_pass_title
for r in 1 23; do e2e_wait_row $r "$SHADES" "canvas row $r"; done
e2e_assert_blank 24 24 "no notice, nothing typed"

start=$(e2e_capture_size)
e2e_keys F1
e2e_wait_for "PRESS F1 TO RETURN"
e2e_keys F1
e2e_wait_row 25 "$E2E_START_STATUS" "back on the canvas"
end=$(e2e_capture_size)
for r in $(seq 1 23); do e2e_assert_eq "$SHADES" "$(e2e_row $r)" "canvas row $r after the help"; done
e2e_assert_blank 24 24 "row 24 after the help"

bytes=$(e2e_capture_from "$start" | head -c $((end - start)) | od -An -tx1 | tr -d ' \n')
e2e_log "help and back on a canvas of shades: $((end - start)) bytes"
# A shade is e2 96 92; rep is CSI, digits and b.
grep -qE '^(..)*e296921b5b(3[0-9])+62' <<<"$bytes" &&
    e2e_fail "a shade was repeated with rep, which tmux does not do"
[ $((end - start)) -gt $((1840 * 3)) ] || e2e_fail "fewer bytes than the shades of the canvas"
echo "PASS"
