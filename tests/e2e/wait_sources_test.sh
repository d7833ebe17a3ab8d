#!/usr/bin/env bash
# The one wait on the real backend, with sources besides the terminal: the probe
# waits as the editor does, with a named pipe watched and two timers. A 300 ms timer
# runs no sooner than its time on the terminal's clock; a byte written into the pipe
# and keys typed around it come in the order they were sent; with a timer still
# armed an hour ahead, the idle wait sleeps (no CPU time to speak of).
. "$(dirname "$0")/lib.sh"

probe=${TESSERAN_WAIT_PROBE_BIN:-$E2E_LIB_DIR/../../build/wait_sources_probe}
[ -x "$probe" ] || e2e_fail "no probe at $probe"

fifo=$E2E_TMP/fifo
mkfifo "$fifo" || e2e_fail "cannot make a FIFO"
e2e_start 80 25 xterm-256color -- "$probe" "$fifo"
e2e_wait_for "ready"
e2e_wait_for "timer after"
ms=$(e2e_row 2 | sed -n 's/^timer after \([0-9]*\) ms.*/\1/p')
[ -n "$ms" ] && [ "$ms" -ge 300 ] || e2e_fail "the timer ran after '$ms' ms, not 300 or more"

e2e_type a
e2e_wait_row 3 "key a" "the key before the pipe"
printf x >"$fifo"
e2e_wait_row 4 "fifo x" "the pipe's byte"
e2e_type b
e2e_wait_row 5 "key b" "the key after the pipe"

# Idle for two seconds: a wait that spun would take most of them.
pid=$(e2e_pid)
cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(cpu)
sleep 2
used=$(($(cpu) - before))
[ "$used" -le 10 ] || e2e_fail "the idle probe used $used ticks of CPU in 2 s"
e2e_not_shows "an hour" || e2e_fail "the hour's timer ran"

e2e_type q
e2e_assert_eq 0 "$(e2e_wait_exit)" "exit status"
echo "wait_sources_test: ok"
