#!/usr/bin/env bash
# A crash of the program's own still gives the terminal back. The probe takes the
# terminal as the editor does (raw modes, the alternate screen) and fails at the
# first key: a stack overflow (the crash handler runs on a stack of its own) dies of
# SIGSEGV, abort() of the SIGABRT it sends itself, which is a crash, not an ending
# sent from outside. The shell behind it finds its tty modes, the main screen and
# the cursor as they were.
. "$(dirname "$0")/lib.sh"

probe=${TESSERAN_CRASH_PROBE_BIN:-$E2E_LIB_DIR/../../build/crash_probe}
[ -x "$probe" ] || e2e_fail "no probe at $probe"

for entry in "stack 139" "abort 134"; do
    read -r fault status <<<"$entry"
    for term in screen-256color xterm-256color; do
        what="$fault, $term"
        e2e_start_held 80 25 "$term" -- "$probe" "$fault"
        e2e_wait_for S
        e2e_wait_started
        e2e_keys x
        e2e_assert_eq "$status" "$(e2e_wait_held_exit)" "$what: exit status"
        e2e_assert_eq "0 1" "$(e2e_info '#{alternate_on} #{cursor_flag}')" \
            "$what: alternate screen left, cursor shown"
        e2e_tty_restored || e2e_fail "$what: tty modes not restored"
    done
done
echo "crash_test: ok"
