#!/usr/bin/env bash
# A stack overflow still gives the terminal back: the crash handler runs on a stack
# of its own. The probe takes the terminal as the editor does (raw modes, the
# alternate screen) and overflows its stack at the first key; the process dies of
# SIGSEGV, and the shell behind it finds its tty modes, the main screen and the
# cursor as they were.
. "$(dirname "$0")/lib.sh"

probe=${TESSERAN_STACK_PROBE_BIN:-$E2E_LIB_DIR/../../build/stack_overflow_probe}
[ -x "$probe" ] || e2e_fail "no probe at $probe"

for term in screen-256color xterm-256color; do
    e2e_start_held 80 25 "$term" -- "$probe"
    e2e_wait_for S
    e2e_wait_started
    e2e_keys x
    e2e_assert_eq 139 "$(e2e_wait_held_exit)" "$term: exit status"
    e2e_assert_eq "0 1" "$(e2e_info '#{alternate_on} #{cursor_flag}')" \
        "$term: alternate screen left, cursor shown"
    e2e_tty_restored || e2e_fail "$term: tty modes not restored"
done
echo "stack_overflow_test: ok"
