#!/usr/bin/env bash
# Stopped and continued from outside, the editor takes its terminal back by itself.
# SIGSTOP cannot be seen: while the editor is stopped, the tty is put back in the
# shell's modes (as a job-control shell does) and the window is resized; after
# SIGCONT the screen is repainted at the new size without a key, and the editor's
# raw mode is back: Ctrl+C types its glyph instead of interrupting. SIGTSTP and
# SIGCONT leave it running and repainted too (here its process group has no
# job-control shell, so the system does not stop it). Under a job-control shell
# SIGTSTP stops it: the shell gets its tty modes and its screen back meanwhile, and
# after fg (here with the window resized) the editor repaints without a key.
. "$(dirname "$0")/lib.sh"

STATUS="FRGND - WHITE"

repainted() {  # ROW-1-TEXT
    [ "$(e2e_row 1)" = "$1" ] && [ "$(e2e_row 25 | cut -c1-13)" = "$STATUS" ]
}

for term in screen-256color linux; do
    e2e_start_held 80 25 "$term" -- "$TESSERAN_BIN"
    e2e_pass_title_seen
    e2e_type 'AB'
    e2e_wait_for 'AB'
    pid=$(e2e_pid)
    tty=$(e2e_info '#{pane_tty}')

    kill -STOP "$pid"
    stty "$(cat "$E2E_TMP/tty.before")" <"$tty"
    e2e_resize 90 30
    e2e_tmux clear-history -t "$E2E_SESSION"
    sleep 0.2
    kill -CONT "$pid"
    e2e_wait_until "$term: not repainted at 90x30 after SIGSTOP and SIGCONT" repainted 'AB'
    e2e_keys C-c
    e2e_wait_until "$term: Ctrl+C after the continue did not type its glyph" repainted 'AB♥'

    kill -TSTP "$pid"
    sleep 0.2
    kill -CONT "$pid"
    e2e_type 'D'
    e2e_wait_until "$term: not running after SIGTSTP and SIGCONT" repainted 'AB♥D'

    e2e_keys Escape
    e2e_wait_for "W A R N I N G"
    e2e_type 'y'
    e2e_assert_eq 0 "$(e2e_wait_held_exit)" "$term: exit status"
    e2e_tty_restored || e2e_fail "$term: tty modes not restored"
    e2e_resize 80 25
done
# A job-control shell (set -m) that reports the stop and, once told to, brings the
# editor back with fg.
mkfifo "$E2E_TMP/go"
job_shell='t=$1; shift; set -m; stty -g >"$t/tty.before"; "$@"; echo "[stopped $?]";'
job_shell+=' read go <"$t/go"; fg >/dev/null; s=$?; stty -g >"$t/tty.after"; echo "[exit $s]";'
job_shell+=' exec sleep 100000'
for term in screen-256color linux; do
    e2e_launch_under "$job_shell" 80 25 "$term" -- "$TESSERAN_BIN"
    e2e_pass_title_seen
    e2e_type 'AB'
    e2e_wait_for 'AB'
    pid=$(e2e_pid)
    tty=$(e2e_info '#{pane_tty}')

    kill -TSTP "$pid"
    e2e_wait_for "[stopped 148]"
    e2e_assert_eq "$(cat "$E2E_TMP/tty.before")" "$(stty -g <"$tty")" \
        "$term: the shell's tty modes while stopped by SIGTSTP"
    [ "$term" = linux ] || e2e_assert_eq 0 "$(e2e_info '#{alternate_on}')" \
        "$term: the shell's screen while stopped by SIGTSTP"
    e2e_resize 90 30
    e2e_tmux clear-history -t "$E2E_SESSION"
    echo go >"$E2E_TMP/go"
    e2e_wait_until "$term: not repainted at 90x30 after SIGTSTP and fg" repainted 'AB'
    e2e_keys C-c
    e2e_wait_until "$term: Ctrl+C after fg did not type its glyph" repainted 'AB♥'
    e2e_keys Escape
    e2e_wait_for "W A R N I N G"
    e2e_type 'y'
    e2e_assert_eq 0 "$(e2e_wait_held_exit)" "$term: exit status after fg"
    e2e_tty_restored || e2e_fail "$term: tty modes not restored after fg"
    e2e_resize 80 25
done
echo "stop_continue_test: ok"
