#!/usr/bin/env bash
# Drawing as a user sees it in a real terminal: the status row at start-up, typing,
# insert and delete, the wipe and the row after it, the exit warning with both
# answers and an answer typed while the warning is out of view.
. "$(dirname "$0")/lib.sh"

INS_STATUS="FRGND - WHITE             BKGND - BLACK                    INS  CHRSET - 1"

# Starts the editor and waits for the canvas. A shell holds the pane and prints
# the exit status: a dead pane does not always report one.
start_editor() {
    e2e_start_held 80 25 screen-256color -- "$TESSERAN_BIN"
    e2e_pass_title
    e2e_wait_row 25 "$E2E_START_STATUS" "start-up"
    e2e_wait_cursor "0 0 1"
}

# --- Status row, typing, insert and delete -----------------------------------
start_editor
e2e_assert_blank 1 24 "start-up: the canvas is not blank"

e2e_type 'ABC'
e2e_wait_row 1 "ABC" "typing"
e2e_wait_cursor "3 0 1"
e2e_keys Left Left Tab
e2e_wait_row 25 "$INS_STATUS" "Tab"
e2e_wait_cursor "1 0 1"
e2e_type 'X'
e2e_wait_row 1 "AXBC" "insert"
e2e_wait_cursor "2 0 1"
e2e_keys BSpace
e2e_wait_row 1 "ABC" "Backspace"
e2e_wait_cursor "1 0 1"
e2e_keys C-d
e2e_wait_row 1 "BC" "Ctrl+D"
e2e_wait_cursor "0 0 1"
e2e_keys C-d
e2e_keys Tab
e2e_wait_row 25 "$E2E_START_STATUS" "Tab again"
e2e_assert_eq "BC" "$(e2e_trimmed_row 1)" "Ctrl+D in column 1 changes nothing"
e2e_wait_cursor "0 0 1"

# Column 80 wraps to the next row.
e2e_keys End  # to column 80
e2e_type 'Z!'
e2e_wait_row 2 "!" "wrap at column 80"
e2e_assert_eq "Z" "$(e2e_row 1 | cut -c80)" "column 80"
e2e_wait_cursor "1 1 1"

# --- The wipe: the row after it shows the state (insert on) -------------------
e2e_keys Tab
e2e_wait_row 25 "$INS_STATUS" "insert on before the wipe"
e2e_keys C-w
e2e_wait_until "Ctrl+W: the canvas is not blank" e2e_rows_blank 1 24
e2e_wait_row 25 "$INS_STATUS" "after Ctrl+W"
e2e_wait_cursor "0 0 1"
e2e_keys Tab
e2e_type 'new'
e2e_wait_row 1 "new" "typing after the wipe"

# --- The exit warning ---------------------------------------------------------
e2e_keys Escape
e2e_wait_for "$E2E_WARNING_BANNER"
e2e_wait_row 5 "                    $E2E_WARNING_BANNER" "warning banner"
e2e_wait_row 8 "        The current screen has been modified, but has NOT been saved!" "warning"
e2e_wait_row 12 "                               Are you SURE???" "question"
e2e_wait_cursor "47 11 1"

# Any key but Y and y returns to the drawing as it was.
e2e_type 'n'
e2e_wait_row 1 "new" "cancelled exit"
e2e_wait_row 25 "$E2E_START_STATUS" "cancelled exit"
e2e_wait_cursor "3 0 1"

# F1 shows the help page while the warning waits: a y typed then only brings the
# warning back; the next y, typed onto the warning, ends the program.
e2e_keys Escape
e2e_wait_for "$E2E_WARNING_BANNER"
e2e_keys F1
e2e_wait_for "F1  = Display Help Screen"
e2e_type 'y'
e2e_wait_for "$E2E_WARNING_BANNER"
e2e_wait_cursor "47 11 1"
e2e_running || e2e_fail "a y out of view ended the program"
e2e_type 'y'
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "y: exit status"
e2e_running && e2e_fail "the editor still runs after the y"

# Upper-case Y leaves as well.
start_editor
e2e_keys Escape
e2e_wait_for "$E2E_WARNING_BANNER"
e2e_type 'Y'
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "Y: exit status"
[ ! -e "$E2E_WORK/TESSERAN.SCR" ] || e2e_fail "leaving saved a file"

echo "drawing_test: ok"
