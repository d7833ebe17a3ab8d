#!/usr/bin/env bash
# A terminal that stops reading (a frozen emulator, a stalled ssh) cannot hold an
# ending up. Here nobody reads the pane's pty: the tmux server is stopped, and
# resizes make the editor repaint its full screen until the pty's buffer is full
# and its output waits. A termination or a hang-up then still ends it at once,
# with the drawing kept, its status the signal's, and the tty modes given back.
. "$(dirname "$0")/lib.sh"

server=
trap '[ -n "$server" ] && kill -CONT "$server" 2>/dev/null; e2e_cleanup' EXIT

# A full screen of text: every repaint sends all of it.
ROW=$(printf '%080d' 0 | tr 0 M)

for entry in "TERM 143" "HUP 129"; do
    read -r sig status <<<"$entry"
    rm -f "$E2E_WORK"/TESSERAN.SCR.save* "$E2E_TMP/stderr"
    e2e_start_held 80 25 screen-256color -- /bin/sh -c 'exec "$0" 2>"$1"' \
        "$TESSERAN_BIN" "$E2E_TMP/stderr"
    e2e_pass_title
    for _ in $(seq 23); do e2e_type "$ROW"; done
    e2e_wait_until "SIG$sig: the screen was not filled" e2e_row_is 23 "$ROW"
    pid=$(e2e_pid)
    server=$(e2e_info '#{pid}')

    kill -STOP "$server"
    # Repaints for a second or two: far more than the pty's buffer holds
    # (each one is some 2 kB), however slowly the machine runs.
    until_time=$((SECONDS + 2))
    while [ "$SECONDS" -lt "$until_time" ]; do
        kill -WINCH "$pid"
        sleep 0.005
    done
    kill -s "$sig" "$pid"
    deadline=$((SECONDS + 5))
    while kill -0 "$pid" 2>/dev/null; do
        [ "$SECONDS" -lt "$deadline" ] || {
            kill -CONT "$server"
            e2e_fail "SIG$sig: the editor did not end while its terminal took no output"
        }
        sleep 0.05
    done
    [ -s "$E2E_WORK/TESSERAN.SCR.save" ] || {
        kill -CONT "$server"
        e2e_fail "SIG$sig: no drawing kept"
    }
    kill -CONT "$server"
    server=
    e2e_assert_eq "$status" "$(e2e_wait_held_exit)" "SIG$sig: exit status"
    e2e_tty_restored || e2e_fail "SIG$sig: tty modes not restored"
    e2e_assert_eq "tesseran: unsaved drawing kept in TESSERAN.SCR.save" \
        "$(tr -d '\r' <"$E2E_TMP/stderr")" "SIG$sig: stderr"
done
echo "frozen_terminal_test: ok"
