#!/usr/bin/env bash
# A save cut short from outside leaves no trace but its report. Past the file size
# limit the write fails as a save does (a notice on row 24), instead of the editor
# being killed by SIGXFSZ; and a termination that lands while saves are under way
# leaves no temporary file behind. A temporary file a kill left is removed by the
# next save of that file, and only one of our own names: the user's own files of
# like names stay.
. "$(dirname "$0")/lib.sh"

# The work directory holds exactly these names (sorted, dot files included).
work_holds() {  # NAMES...
    [ "$(cd "$E2E_WORK" && ls -A | tr '\n' ' ')" = "$*${*:+ }" ]
}

# 60 cells make a file of 60 records of 19 bytes, well past a limit of 1000.
e2e_start 80 25 screen-256color -- prlimit --fsize=1000 "$TESSERAN_BIN"
e2e_pass_title
e2e_type "$(printf 'x%.0s' $(seq 60))"
e2e_wait_cursor "60 0 1"
e2e_keys F2
e2e_wait_row 24 "Could not save TESSERAN.SCR: File too large" "over the file size limit"
e2e_running || e2e_fail "the editor did not survive the file size limit"
work_holds || e2e_fail "a failed save left files: $(ls -A "$E2E_WORK")"
e2e_keys Escape
e2e_wait_for "$E2E_WARNING_BANNER"
e2e_type y
e2e_assert_eq 0 "$(e2e_wait_exit)" "exit status after the failed save"

# Each F2 writes, syncs and renames a temporary file: a SIGTERM sent amid a burst of
# them lands in the middle of one about every other time.
f2s=()
for _ in $(seq 200); do f2s+=(F2); done
for round in 1 2 3 4 5 6 7 8; do
    rm -f "$E2E_WORK"/* "$E2E_WORK"/.[!.]*
    e2e_start 80 25 screen-256color -- "$TESSERAN_BIN"
    e2e_pass_title
    e2e_type A
    e2e_wait_for A
    e2e_keys "${f2s[@]}"
    sleep "0.0$round"
    kill -TERM "$(e2e_pid)"
    e2e_assert_eq 143 "$(e2e_wait_exit)" "round $round: exit status"
    # The drawing is saved, or, when the signal came first, kept as a copy.
    work_holds TESSERAN.SCR || work_holds TESSERAN.SCR.save ||
        e2e_fail "round $round: left behind: $(ls -A "$E2E_WORK")"
done
# An hour old, as an earlier run would have left them: the user's backup and notes
# beside art.ans, and one temporary file of ours.
rm -f "$E2E_WORK"/* "$E2E_WORK"/.[!.]*
printf 'art\r\n' >"$E2E_WORK/art.ans"
for name in .art.ans.backup .art.ans.old123 .art.ans.tesseran-AbC123; do
    printf 'theirs\n' >"$E2E_WORK/$name"
    touch -d '1 hour ago' "$E2E_WORK/$name"
done
e2e_start 80 25 screen-256color -- "$TESSERAN_BIN" art.ans
e2e_pass_title
e2e_type B
e2e_wait_for Brt
e2e_keys F2
e2e_wait_until "F2 on art.ans: no notice" e2e_shows "Saved art.ans"
work_holds .art.ans.backup .art.ans.old123 art.ans art.ans~ ||
    e2e_fail "after F2 on art.ans: $(ls -A "$E2E_WORK")"
for name in .art.ans.backup .art.ans.old123; do
    e2e_assert_eq theirs "$(cat "$E2E_WORK/$name")" "$name after F2"
done
echo "save_interrupted_test: ok"
