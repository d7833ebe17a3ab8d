#!/usr/bin/env bash
# Nothing happens out of the user's sight: a save's failure at F2 pressed over the
# help page or the exit warning is on view once the canvas comes back, and keys
# typed while the window is too small are ignored rather than run after the resize.
. "$(dirname "$0")/lib.sh"

FAILED="Could not save TESSERAN.SCR"

# A directory in the file's place: the save fails, whoever runs it.
mkdir "$E2E_WORK/TESSERAN.SCR"
e2e_start 80 25 screen-256color -- "$TESSERAN_BIN"
e2e_pass_title
e2e_type "A"
e2e_keys F1
e2e_wait_for "PRESS F1 TO RETURN"
e2e_keys F2 F1
e2e_wait_for "$FAILED"
# A barrier that is no key: the too-small screen and the canvas again take the
# editor through its waits, and the failure is still there for the key to end it.
e2e_resize 70 20
e2e_wait_for "Tesseran needs a window"
e2e_resize 80 25
e2e_wait_for "FRGND - "
e2e_shows "$FAILED" || e2e_fail "the failure went before the next key"
e2e_type "B"
e2e_wait_gone "$FAILED"
e2e_assert_eq "AB" "$(e2e_trimmed_row 1)" "row 1 after the help page"

e2e_keys Escape
e2e_wait_for "W A R N I N G"
e2e_keys F2
e2e_type "n"
e2e_wait_for "$FAILED"
e2e_assert_eq "AB" "$(e2e_trimmed_row 1)" "row 1 after the warning"
e2e_keys Right
e2e_wait_gone "$FAILED"

# Esc and "y" (and Ctrl+W, F9) typed into a 70 x 20 window: after the resize the
# drawing is there, no warning or menu came, and the editor still runs.
e2e_resize 70 20
e2e_wait_for "Tesseran needs a window"
notice=$(e2e_screen | tr -s ' \n' '  ')
case "$notice" in
*"Keys pressed until then are ignored."*) ;;
*) e2e_fail "the too-small notice does not say keys are ignored: $notice" ;;
esac
e2e_keys Escape
sleep 0.3 # a lone Esc, not the start of a sequence
e2e_type "y"
e2e_keys C-w F9
sleep 0.3 # the keys reach the editor while the window is still too small
e2e_resize 80 25
e2e_wait_for "FRGND - "
# The barrier: "C" comes after those keys. Run after the resize, they would have
# ended the editor (Esc, "y") or opened the menu, which would take the "C".
e2e_type "C"
e2e_wait_until "C never reached the canvas after the resize" e2e_row_is 1 "AB C"
e2e_running || e2e_fail "keys typed while the window was too small left the editor"
e2e_not_shows "W A R N I N G" || e2e_fail "the warning came after the resize"
e2e_not_shows "Which color" || e2e_fail "the menu came after the resize"

e2e_keys Escape
e2e_wait_for "W A R N I N G"
e2e_type "y"
e2e_assert_eq 0 "$(e2e_wait_exit)" "exit status after the warning"
echo "nothing_unseen: ok"
