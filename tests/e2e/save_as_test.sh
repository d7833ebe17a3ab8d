#!/usr/bin/env bash
# Alt+S in tmux: a Ctrl+B sky saved under sky.ans is scene ANSI with a SAUCE record
# (the record's own row count), and the save notice names the format; Alt+I
# gives the record a title that the next F2 writes, and the opened notice shows it.
. "$(dirname "$0")/lib.sh"

e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN"
e2e_pass_title
e2e_wait_for "FRGND - WHITE"

e2e_keys C-b
e2e_type "1"
e2e_type "Hi"
e2e_keys M-s
e2e_wait_for "Save as screen file (Tab changes): TESSERAN.SCR"
for _ in $(seq 12); do e2e_keys BSpace; done
e2e_type "sky.ans"
e2e_keys Enter
e2e_wait_for "Saved sky.ans as ANSI with SAUCE ("
sky=$E2E_WORK/sky.ans
[ -f "$E2E_WORK/TESSERAN.SCR" ] && e2e_fail "Alt+S wrote the old name too"
e2e_assert_eq "1b 5b 30 6d" "$(head -c 4 "$sky" | od -An -tx1 | sed 's/^ //')" "the scene file's start"
e2e_assert_eq "SAUCE00" "$(tail -c 128 "$sky" | head -c 7)" "the record at the end"
e2e_assert_eq "17 00" "$(tail -c 128 "$sky" | tail -c +99 | head -c 2 | od -An -tx1 | sed 's/^ //')" \
    "TInfo2: the drawing's 23 rows"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "Esc after the save leaves at once"

e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN" sky.ans
e2e_pass_title
e2e_wait_for "FRGND - WHITE"
e2e_keys M-i
e2e_wait_for "SAUCE record"
e2e_type "Sky"
e2e_keys Enter
e2e_wait_gone "SAUCE record"
e2e_keys F2
e2e_wait_for "Saved sky.ans as ANSI with SAUCE ("
e2e_assert_eq "Sky" "$(tail -c 128 "$sky" | tail -c +8 | head -c 3)" "the title written"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status"

e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN" sky.ans
e2e_pass_title
e2e_wait_for 'Opened sky.ans: "Sky"'
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status"
echo "save as: ok"
