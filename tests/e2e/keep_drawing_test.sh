#!/usr/bin/env bash
# A drawing with changes not saved outlives a hang-up or a termination: it is kept,
# as F2 writes it, in TESSERAN.SCR.save (then .save.1, .save.2, ..., never over an
# earlier copy), one line on stderr names the copy, and the status is the signal's.
# The terminal going away counts: the pane killed under the editor, also when it was
# started with SIGHUP ignored (nohup), when only its input failing tells it. With
# nothing unsaved nothing is written. A float up at the ending is kept where it
# floated, as the screen showed it.
. "$(dirname "$0")/lib.sh"

E=$'\033'
# "AB" typed at the top left in the start-up pen, as F2 writes it.
AB_FILE="$E[0m$E[2J$E[1;1H$E[40;37mA$E[0m$E[1;2H$E[40;37mB$E[0m"$'\032'

# start_noting [SHELL-SETUP]: the editor in a pane, its stderr and exit status noted
# in files by the shell around it (which SHELL-SETUP may tell how to treat SIGHUP).
start_noting() {
    rm -f "$E2E_TMP/exit" "$E2E_TMP/stderr"
    local note='t=$1; shift; (exec "$@" 2>"$t/stderr"); echo $? >"$t/exit.new"; mv "$t/exit.new" "$t/exit"'
    e2e_launch_under "${1:-}$note" 80 25 screen-256color -- "$TESSERAN_BIN"
    e2e_pass_title
}

draw_ab() {
    e2e_type AB
    e2e_wait_cursor "2 0 1"
}

# The status once the shell noted it; also when the pane is gone.
noted_exit() {
    e2e_wait_until "the editor did not end" test -s "$E2E_TMP/exit"
    cat "$E2E_TMP/exit"
}

# NAME holds the drawing and stderr names it.
assert_kept() {  # WHAT NAME
    printf '%s' "$AB_FILE" | cmp - "$E2E_WORK/$2" >&2 || e2e_fail "$1: $2 is not the drawing"
    e2e_assert_eq "tesseran: unsaved drawing kept in $2" "$(cat "$E2E_TMP/stderr")" "$1: stderr"
}

# The work directory holds exactly these names (dot files too: no temporary file).
assert_files() {  # WHAT NAMES...
    local what=$1
    shift
    e2e_assert_eq "$*" "$(cd "$E2E_WORK" && ls -A | tr '\n' ' ' | sed 's/ $//')" "$what: files"
}

clear_work() { rm -rf "${E2E_WORK:?}"/* "$E2E_WORK"/.[!.]*; }

# Terminations, one after another: each copy gets a fresh name.
n=0
for entry in "TERM 143 TESSERAN.SCR.save" "TERM 143 TESSERAN.SCR.save.1" \
    "QUIT 131 TESSERAN.SCR.save.2"; do
    read -r sig status name <<<"$entry"
    start_noting
    draw_ab
    kill -s "$sig" "$(e2e_pid)"
    e2e_assert_eq "$status" "$(noted_exit)" "SIG$sig: exit status"
    assert_kept "SIG$sig" "$name"
    n=$((n + 1))
done
assert_files "after three terminations" TESSERAN.SCR.save TESSERAN.SCR.save.1 TESSERAN.SCR.save.2

# The pane killed under the editor: a hang-up, and with SIGHUP ignored the input
# failing.
for setup in 'trap : HUP; ' 'trap "" HUP; '; do
    clear_work
    start_noting "$setup"
    draw_ab
    e2e_tmux kill-window -t "$E2E_SESSION"
    e2e_assert_eq 129 "$(noted_exit)" "pane killed ($setup): exit status"
    assert_kept "pane killed ($setup)" TESSERAN.SCR.save
    assert_files "pane killed ($setup)" TESSERAN.SCR.save
done

# A block cut and floated lower down (X, then Alt+V) when the ending comes: the copy
# holds what the screen showed, "AB" where it floated, and stderr says so.
AB_ROW3_FILE="$E[0m$E[2J$E[3;2H$E[40;37mA$E[0m$E[3;3H$E[40;37mB$E[0m"$'\032'
for sig in TERM HUP; do
    clear_work
    start_noting 'trap : HUP; '
    draw_ab
    e2e_keys Left Left M-a Right
    e2e_wait_until "SIG$sig with a float: no block" e2e_shows "BLOCK 2x1"
    e2e_type x
    e2e_wait_until "SIG$sig with a float: nothing cut" e2e_row_is 1 ""
    e2e_keys Down Down M-v
    e2e_wait_row 3 " AB" "SIG$sig with a float: the float"
    kill -s "$sig" "$(e2e_pid)"
    e2e_assert_eq $((128 + $(kill -l "$sig"))) "$(noted_exit)" "SIG$sig with a float: exit status"
    printf '%s' "$AB_ROW3_FILE" | cmp - "$E2E_WORK/TESSERAN.SCR.save" >&2 ||
        e2e_fail "SIG$sig with a float: the copy is not the drawing shown"
    e2e_assert_eq "tesseran: unsaved drawing kept in TESSERAN.SCR.save, the floating block stamped at row 3, column 2" \
        "$(cat "$E2E_TMP/stderr")" "SIG$sig with a float: stderr"
done

# Nothing unsaved: saved just before, or nothing drawn yet.
clear_work
start_noting
draw_ab
e2e_keys F2
e2e_wait_export "F2 before SIGTERM"
kill -TERM "$(e2e_pid)"
e2e_assert_eq 143 "$(noted_exit)" "SIGTERM after F2: exit status"
assert_files "SIGTERM after F2" TESSERAN.SCR
e2e_assert_eq "" "$(cat "$E2E_TMP/stderr")" "SIGTERM after F2: stderr"

clear_work
start_noting
kill -TERM "$(e2e_pid)"
e2e_assert_eq 143 "$(noted_exit)" "SIGTERM before drawing: exit status"
assert_files "SIGTERM before drawing"

echo "keep_drawing_test: ok"
