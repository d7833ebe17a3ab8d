#!/usr/bin/env bash
# kill %1 on the stopped editor in an interactive bash (which sends SIGTERM, then
# SIGCONT): the editor ends at once with its drawing kept, in the background and
# without touching the tty, whose modes stay the shell's, instead of stopping again
# for a SIGTTOU. Also with SIGHUP, and after a SIGSTOP the editor never saw.
. "$(dirname "$0")/lib.sh"

command -v bash >/dev/null || exit 77
AB_FILE=$'\033[0m\033[2J\033[1;1H\033[40;37mA\033[0m\033[1;2H\033[40;37mB\033[0m\032'

# Types a command line into the shell; the line then prints MARK (built by the
# shell, so that the typed line itself does not show it).
run_line() {  # LINE MARK
    e2e_type "$1; echo $2-\$((1+1))"
    e2e_keys Enter
    e2e_wait_for "$2-2"
}

for entry in "TSTP TERM" "TSTP HUP" "STOP TERM"; do
    read -r stop sig <<<"$entry"
    what="SIG$stop, then kill -s $sig %1"
    rm -f "$E2E_WORK"/TESSERAN.SCR.save* "$E2E_TMP"/tty.*
    e2e_launch 80 25 screen-256color -- bash --norc --noprofile -i
    run_line "stty -g >$E2E_TMP/tty.before" shell
    e2e_type "$TESSERAN_BIN"
    e2e_keys Enter
    e2e_pass_title
    e2e_type AB
    e2e_wait_cursor "2 0 1"
    pid=$(e2e_pid)
    kill -s "$stop" "$pid"
    e2e_wait_for "Stopped"
    e2e_type "kill -s $sig %1"
    e2e_keys Enter
    e2e_wait_until "$what: the job did not end" eval '! kill -0 "$pid" 2>/dev/null'
    run_line "stty -g >$E2E_TMP/tty.after" after
    printf '%s' "$AB_FILE" | cmp -s - "$E2E_WORK/TESSERAN.SCR.save" ||
        e2e_fail "$what: the drawing was not kept"
    e2e_shows "tesseran: unsaved drawing kept in TESSERAN.SCR.save" ||
        e2e_fail "$what: no word of the kept drawing"
    e2e_tty_restored || e2e_fail "$what: the shell's tty modes changed"
done
echo "stopped_job_kill_test: ok"
