#!/usr/bin/env bash
# On a terminal without an alternate screen (TERM=linux) the cleared pages are what
# stays on the screen after Esc: neither the drawing nor the exit warning.
. "$(dirname "$0")/lib.sh"
for answer in exported warned; do
    e2e_start_held 80 25 linux -- "$TESSERAN_BIN"
    e2e_pass_title_seen
    e2e_type 'DRAWING'
    e2e_wait_for 'DRAWING'
    if [ $answer = exported ]; then
        e2e_keys F2
        e2e_wait_until "no export" test -s "$E2E_WORK/TESSERAN.SCR"
        e2e_keys Escape
    else
        e2e_keys Escape
        e2e_wait_for "W A R N I N G"
        e2e_type 'y'
    fi
    e2e_assert_eq 0 "$(e2e_wait_held_exit)" "$answer: exit status"
    e2e_assert_eq "[exit 0]" "$(e2e_screen | grep -v '^ *$' | tr -s ' ')" "$answer: the screen after the exit"
    rm -f "$E2E_WORK/TESSERAN.SCR"
done
echo "terminal_linux_exit_test: ok"
