#!/usr/bin/env bash
# An export made by keys, byte for byte; the file played back by tesseran-view; a
# save that fails is named on row 24 while the drawing stays; Esc after a save
# leaves without asking.
. "$(dirname "$0")/lib.sh"

# "A" in white on black at row 1, column 1; a full block (set 4, key "-") in
# light red on blue, blinking, at row 2, column 5.
WANT='1b 5b 30 6d 1b 5b 32 4a
1b 5b 31 3b 31 48 1b 5b 34 30 3b 33 37 6d 41 1b 5b 30 6d
1b 5b 32 3b 35 48 1b 5b 34 34 3b 31 3b 33 31 3b 35 6d db 1b 5b 30 6d
1a'
hexdump() { od -An -v -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN"
e2e_pass_title
e2e_wait_for "FRGND - WHITE"

# A directory in the way: the save fails, the editor says why and keeps going.
mkdir "$E2E_WORK/TESSERAN.SCR"
e2e_type "A"
e2e_keys Down Right Right Right F10 1 F9 c F7 F6 - F2
e2e_wait_for "Could not save TESSERAN.SCR: Is a directory"
e2e_row 24 | grep -q "^Could not save" || e2e_fail "the failure is not on row 24"
e2e_assert_eq "A" "$(e2e_trimmed_row 1)" "the drawing stays after a failed save"
rmdir "$E2E_WORK/TESSERAN.SCR"

# Out of the way, F2 saves the picture exactly and the notice goes.
e2e_keys F2
e2e_wait_gone "Could not save"
e2e_wait_export "F2 after the failed save"
e2e_assert_eq "$(tr -s ' \n' ' ' <<<"$WANT" | sed 's/ $//')" "$(hexdump "$E2E_WORK/TESSERAN.SCR")" \
    "the exported bytes"
ls -a "$E2E_WORK" | grep -q '^\.TESSERAN' && e2e_fail "a temporary file was left behind"

# Saved and unchanged since: Esc leaves at once.
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status after Esc"
e2e_shows "W A R N I N G" && e2e_fail "Esc after a save asked before leaving"

# The file played back on a UTF-8 terminal: glyphs in their Unicode forms and
# colours, the cursor left below the picture.
cp "$E2E_WORK/TESSERAN.SCR" "$E2E_TMP/picture.scr"
e2e_start_held 80 25 xterm-256color -- "$TESSERAN_VIEW_BIN" "$E2E_TMP/picture.scr"
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "tesseran-view exit status"
e2e_assert_eq "A" "$(e2e_trimmed_row 1)" "viewer row 1"
e2e_assert_eq "    █" "$(e2e_trimmed_row 2)" "viewer row 2"
e2e_row_esc 2 | grep -q $'\033\\[[0-9;]*5[;m]' || e2e_fail "the block does not blink in the viewer"
echo "export: ok"
