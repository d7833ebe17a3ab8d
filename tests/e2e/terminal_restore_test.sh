#!/usr/bin/env bash
# The terminal is given back whole however the editor is ended from outside: the
# pane leaves the alternate screen, the cursor is shown, the tty modes are the ones
# the editor started with, and the exit status tells the signal.
. "$(dirname "$0")/lib.sh"

# signal, expected exit status: 128 + the signal for the ones the editor ends on,
# the shell's report of death by signal (also 128 + n) for the crash signals,
# which are raised again after the terminal is restored.
CASES=(
    "TERM 143"
    "HUP 129"
    "INT 130"
    "SEGV 139"
    "ABRT 134"
)

for term in screen screen-256color; do
    for entry in "${CASES[@]}"; do
        read -r sig expected <<<"$entry"
        what="$term, SIG$sig"
        e2e_start_held 80 25 "$term" -- "$TESSERAN_BIN"
        e2e_pass_title
        e2e_wait_cursor "0 0 1"
        kill -s "$sig" "$(e2e_pid)"
        e2e_assert_eq "$expected" "$(e2e_wait_held_exit)" "$what: exit status"
        e2e_assert_eq "0 1" "$(e2e_info '#{alternate_on} #{cursor_flag}')" \
            "$what: alternate screen left, cursor shown"
        e2e_tty_restored || e2e_fail "$what: tty modes not restored"
    done
done

echo "terminal_restore_test: ok"
