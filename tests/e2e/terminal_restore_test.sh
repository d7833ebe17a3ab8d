#!/usr/bin/env bash
# The terminal is given back whole however the editor is ended from outside, by
# any signal whose default action ends a process: the pane leaves the alternate
# screen, the cursor is shown, the tty modes are the ones the editor started with,
# and the exit status tells the signal. The drawing, changed by the typing, is kept
# as a new .save for every one of them: sent with kill, the crash signals too are a
# request to end, not a fault (crash_test.sh has the program's own crashes, which
# keep nothing). A signal the editor was started with ignored (as nohup leaves
# SIGHUP) stays ignored.
. "$(dirname "$0")/lib.sh"

# signal, expected exit status, .save files written: 128 + the signal, which the
# editor raises again once the drawing is kept and the terminal restored.
CASES=(
    "TERM 143 1"
    "HUP 129 1"
    "INT 130 1"
    "QUIT 131 1"
    "USR1 138 1"
    "USR2 140 1"
    "ALRM 142 1"
    "PIPE 141 1"
    "XCPU 152 1"
    "VTALRM 154 1"
    "PROF 155 1"
    "STKFLT 144 1"
    "IO 157 1"
    "PWR 158 1"
    "RTMIN 162 1"
    "RTMIN+5 167 1"
    "RTMAX 192 1"
    "SEGV 139 1"
    "BUS 135 1"
    "FPE 136 1"
    "ILL 132 1"
    "ABRT 134 1"
    "TRAP 133 1"
    "SYS 159 1"
)

typed() { case $(e2e_row 1) in x*) return 0 ;; *) return 1 ;; esac; }
saves() { find "$E2E_WORK" -name 'TESSERAN.SCR.save*' | wc -l; }

# The editor ends at once, also under a steady stream of output: a key every
# 50 ms makes it draw, so a signal often lands in the middle of a frame.
keep_typing() {
    while e2e_tmux send-keys -t "$E2E_SESSION" -l x 2>/dev/null; do sleep 0.05; done
}

for term in screen screen-256color; do
    for entry in "${CASES[@]}"; do
        read -r sig expected kept <<<"$entry"
        what="$term, SIG$sig"
        e2e_start_held 80 25 "$term" -- "$TESSERAN_BIN"
        e2e_pass_title
        e2e_wait_cursor "0 0 1"
        keep_typing &
        typist=$!
        e2e_wait_until "$what: nothing typed" typed
        saved=$(saves)
        kill -s "$sig" "$(e2e_pid)"
        e2e_assert_eq "$expected" "$(e2e_wait_held_exit)" "$what: exit status"
        kill "$typist" 2>/dev/null
        wait "$typist" 2>/dev/null
        e2e_assert_eq "$kept" "$(($(saves) - saved))" "$what: drawings kept"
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
