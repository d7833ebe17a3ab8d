#!/usr/bin/env bash
# By keys on the real binary: a save says that it saved, the run's first save keeps
# the file it replaces as NAME~ and later ones do not, tesseran FILE saves to FILE
# (in its own directory), and an opened file counts as saved until changed.
. "$(dirname "$0")/lib.sh"

hexdump() { od -An -v -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
wait_row24() {  # TEXT
    e2e_wait_until "row 24 never read '$1'" row24_is "$1"
}
row24_is() { [ "$(e2e_row 24 | sed 's/ *$//')" = "$1" ]; }
no_temp_files() {  # DIR: a save leaves no temporary file behind
    ! ls -a "$1" | grep -q '^\.'"[^.]"
}

# Without FILE: TESSERAN.SCR in the working directory; yesterday's drawing is kept.
printf 'yesterday' >"$E2E_WORK/TESSERAN.SCR"
e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN"
e2e_pass_title
e2e_type "A"
e2e_keys F2
wait_row24 "Saved TESSERAN.SCR (28 bytes); the old one is TESSERAN.SCR~"
e2e_assert_eq "yesterday" "$(cat "$E2E_WORK/TESSERAN.SCR~")" "the backup"
e2e_type "B"
wait_row24 ""
e2e_assert_eq "AB" "$(e2e_row 1 | sed 's/ *$//')" "the drawing"
e2e_keys F2
wait_row24 "Saved TESSERAN.SCR (47 bytes)"
e2e_assert_eq "yesterday" "$(cat "$E2E_WORK/TESSERAN.SCR~")" "the backup after a second save"
e2e_assert_eq 47 "$(wc -c <"$E2E_WORK/TESSERAN.SCR")" "the file after a second save"
no_temp_files "$E2E_WORK" || e2e_fail "a temporary file was left behind"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status after Esc"
rm "$E2E_WORK/TESSERAN.SCR" "$E2E_WORK/TESSERAN.SCR~"

# A FILE that does not exist yet, in another directory: a new drawing, unsaved
# until the first F2 creates it there.
mkdir "$E2E_WORK/pics"
e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN" pics/house.scr
e2e_pass_title
e2e_keys Escape
e2e_wait_for "W A R N I N G"
e2e_type "n"
e2e_wait_for "FRGND - "
e2e_keys F2
wait_row24 "Saved pics/house.scr (9 bytes)"
e2e_assert_eq "1b 5b 30 6d 1b 5b 32 4a 1a" "$(hexdump "$E2E_WORK/pics/house.scr")" "the new file"
[ -e "$E2E_WORK/pics/house.scr~" ] && e2e_fail "a new file got a backup"
no_temp_files "$E2E_WORK/pics" || e2e_fail "a temporary file was left in pics"
e2e_assert_eq "pics" "$(ls -A "$E2E_WORK")" "the working directory"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status after Esc"

# An existing FILE opens as saved: Esc leaves at once. F2 writes its header's
# whole-screen colours back and keeps the file it replaces.
printf '\033[0;44m\033[2J\032' >"$E2E_WORK/pics/house.scr"
e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN" pics/house.scr
e2e_pass_title
e2e_keys F2
wait_row24 "Saved pics/house.scr (12 bytes); the old one is pics/house.scr~"
e2e_assert_eq "1b 5b 30 3b 34 34 6d 1b 5b 32 4a 1a" "$(hexdump "$E2E_WORK/pics/house.scr")" \
    "the saved file"
e2e_assert_eq "1b 5b 30 3b 34 34 6d 1b 5b 32 4a 1a" "$(hexdump "$E2E_WORK/pics/house.scr~")" \
    "the backup"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status after Esc"
e2e_shows "W A R N I N G" && e2e_fail "Esc after opening a file asked before leaving"
echo "open_save: ok"
