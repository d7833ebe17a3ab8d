#!/usr/bin/env bash
# A FILE the user may write in a directory they may not: F2 saves it in place (the
# rename of a new file cannot work there) after keeping the old one in $HOME, and a
# termination keeps the unsaved drawing in $HOME, since the directory takes no new
# file. Run as root (as in CI), the editor runs as nobody, since root may write
# anything; otherwise the directory is made read-only for the user.
. "$(dirname "$0")/lib.sh"

LOCKED=$E2E_TMP/locked
mkdir "$LOCKED"
E=$'\033'
OLD="$E[0m$E[2J$E[1;1H$E[40;37mA$E[0m"$'\032'
printf '%s' "$OLD" >"$LOCKED/art.ans"
run_as=()
if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null 2>&1 || { echo "SKIP: no setpriv"; exit 77; }
    chmod 755 "$E2E_TMP" "$E2E_WORK"
    chown 65534:65534 "$LOCKED/art.ans" "$HOME"
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    chmod 555 "$LOCKED"
fi
ino=$(stat -c %i "$LOCKED/art.ans")

start() {
    rm -f "$E2E_TMP/exit"
    local note='t=$1; shift; (exec "$@" 2>"$t/stderr"); echo $? >"$t/exit.new"; mv "$t/exit.new" "$t/exit"'
    e2e_launch_under "$note" 80 25 screen-256color -- "${run_as[@]}" "$TESSERAN_BIN" "$LOCKED/art.ans"
    e2e_pass_title
}

start
e2e_keys Right
e2e_type B
e2e_keys F2
e2e_wait_for "the old one is"
e2e_assert_eq "Saved" "$(e2e_row 24 | cut -c 1-5)" "row 24 after F2"
e2e_row 24 | grep -qF "home/art.ans~" || e2e_fail "the backup is not named in HOME: $(e2e_row 24)"
printf '%s' "$OLD" | cmp - "$HOME/art.ans~" >&2 || e2e_fail "HOME/art.ans~ is not the old file"
e2e_assert_eq "$E[0m$E[2J$E[1;1H$E[40;37mA$E[0m$E[1;2H$E[40;37mB$E[0m"$'\032' \
    "$(cat "$LOCKED/art.ans")" "art.ans after F2"
e2e_assert_eq "$ino" "$(stat -c %i "$LOCKED/art.ans")" "art.ans written in place"

e2e_type C
e2e_wait_for BC
kill -TERM "$(e2e_pid)"
e2e_wait_until "the editor did not end" test -s "$E2E_TMP/exit"
e2e_assert_eq 143 "$(cat "$E2E_TMP/exit")" "SIGTERM: exit status"
[ -s "$HOME/art.ans.save" ] || e2e_fail "no art.ans.save in HOME: $(ls -A "$HOME")"
grep -qF "tesseran: unsaved drawing kept in $HOME/art.ans.save (not in $LOCKED/art.ans.save: " \
    "$E2E_TMP/stderr" || e2e_fail "stderr: $(cat "$E2E_TMP/stderr")"
e2e_assert_eq "art.ans" "$(ls -A "$LOCKED")" "nothing new in the locked directory"
chmod 755 "$LOCKED"
echo "unwritable_dir_test: ok"
