#!/usr/bin/env bash
# Alt+digit in a stock xterm, which on its own sets the eighth bit for Alt (Alt+1
# types "±"): while the editor runs, the xterm sends Esc first, so Alt+1 opens the
# help page and Alt+0 the background menu; once the editor has left, the xterm's
# own setting is back, and Alt+1 typed into cat -v shows the 8-bit form again.
. "$(dirname "$0")/xterm_lib.sh"
xt_require

# cat -v shows Alt+1 with its eighth bit set: "M-1" for the byte B1, "M-BM-1" for
# "±" in UTF-8; with Esc first it would be "^[1".
eight_bit_alt() { xt_screen | grep -qE '^(M-1|M-BM-1)$'; }

for term in xterm xterm-256color; do
    xt_start "$term" -- /bin/sh -c '"$0"; echo "[left $?]"; exec cat -v' "$TESSERAN_BIN"
    xt_pass_title
    xt_keys alt+1
    xt_wait_for "PRESS F1 TO RETURN"
    xt_keys alt+1
    xt_wait_for "FRGND - "
    xt_keys alt+0
    xt_wait_for "Which color do you want to use in the BACKGROUND?"
    xt_keys 1
    xt_wait_for "BKGND - BLUE"
    # A stop gives the xterm its own setting back, the continue takes it again
    # (here no job-control shell stops the editor, but it goes through both steps).
    pid=$(xt_pid)
    [ -n "$pid" ] || e2e_fail "$term: the editor's process not found"
    kill -TSTP "$pid"
    sleep 0.3
    xt_keys alt+1
    xt_wait_for "PRESS F1 TO RETURN"
    xt_keys Escape
    xt_wait_for "W A R N I N G"
    xt_type y
    xt_wait_for "[left 0]"
    xt_keys alt+1 Return
    e2e_wait_until "$term: after the editor, Alt+1 no longer sets the eighth bit" eight_bit_alt
    e2e_log "ok: $term"
done
echo "xterm_alt_digit_test: ok"
