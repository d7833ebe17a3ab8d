#!/usr/bin/env bash
# The exit warning in a real terminal: a colour chosen with F9 while the warning
# waits brings the warning back into view at once, with the cursor where the
# answer goes, and the "y" typed onto it ends the editor.
. "$(dirname "$0")/lib.sh"

WARNING="* * * * *   W A R N I N G   * * * * *"

e2e_start 80 25 screen-256color -- "$TESSERAN_BIN"
e2e_pass_title
e2e_wait_for "FRGND - WHITE"

e2e_type "ab"
e2e_keys Escape
e2e_wait_for "$WARNING"
e2e_keys F9
e2e_wait_for "Which color do you want to use in the FOREGROUND?"
e2e_type "4"
e2e_wait_gone "FOREGROUND?"
e2e_wait_for "$WARNING"
e2e_shows "Are you SURE???" || e2e_fail "the question is not on view"
e2e_wait_cursor "47 11 1"
e2e_running || e2e_fail "the colour key ended the editor"

e2e_type "y"
e2e_assert_eq 0 "$(e2e_wait_exit)" "exit status after the warning"
echo "exit_warning_test: ok"
