#!/usr/bin/env bash
# The terminal is given back whole however the editor is ended from outside: the
# pane leaves the alternate screen, the cursor is shown, the tty modes are the ones
# the editor started with, and the exit status tells the signal. A signal the
# editor was started with ignored (as nohup leaves SIGHUP) stays ignored.
. "$(dirname "$0")/lib.sh"

# signal, expected exit status: 128 + the signal for the ones the editor ends on,
# the shell's report of death by signal (also 128 + n) for the crash signals,
# which are raised again after the terminal is restored.
CASES=(
    "TERM 143"
    "HUP 129"
    "INT 130"
    "QUIT 131"
    "USR1 138"
    "USR2 140"
    "ALRM 142"
    "PIPE 141"
    "XCPU 152"
    "VTALRM 154"
    "PROF 155"
    "SEGV 139"
    "ABRT 134"
)

# The editor ends at once, also under a steady stream of output: a key every
# 50 ms makes it draw, so a signal often lands in the middle of a frame.
keep_typing() {
    while e2e_tmux send-keys -t "$E2E_SESSION" -l x 2>/dev/null; do sleep 0.05; done
}

for term in screen screen-256color; do
    for entry in "${CASES[@]}"; do
        read -r sig expected <<<"$entry"
        what="$term, SIG$sig"
        e2e_start_held 80 25 "$term" -- "$TESSERAN_BIN"
        e2e_pass_title
        e2e_wait_cursor "0 0 1"
        keep_typing &
        typist=$!
        sleep 0.2
        kill -s "$sig" "$(e2e_pid)"
        e2e_assert_eq "$expected" "$(e2e_wait_held_exit)" "$what: exit status"
        kill "$typist" 2>/dev/null
        wait "$typist" 2>/dev/null
        e2e_assert_eq "0 1" "$(e2e_info '#{alternate_on} #{cursor_flag}')" \
            "$what: alternate screen left, cursor shown"
        e2e_tty_restored || e2e_fail "$what: tty modes not restored"
    done
done

# Started with SIGHUP ignored, the editor lets it pass and goes on drawing.
e2e_launch_under 'shift; trap "" HUP; exec "$@"' 80 25 screen-256color -- "$TESSERAN_BIN"
e2e_pass_title
pid=$(e2e_info '#{pane_pid}')  # the editor itself, after the exec
kill -HUP "$pid"
e2e_type 'A'
e2e_wait_until "SIGHUP ignored at start: the editor did not go on" e2e_row_is 1 A
kill -0 "$pid" 2>/dev/null || e2e_fail "SIGHUP ignored at start ended the editor"

echo "terminal_restore_test: ok"
