# The terminal matrix: one run of the editor on one terminal type in a UTF-8 locale,
# sourced by the terminal_matrix_<type>_test.sh scripts (one CTest test each, so the
# types run in parallel):
#
#   . "$(dirname "$0")/terminal_matrix_common.sh"
#   matrix_run xterm
#
# Each run checks the start-up status row, a drawing in all 16 foregrounds on all 8
# backgrounds, steady and blinking, drawn by keys and read back cell by cell from
# the colours tmux reports, a few rows of the help page, the exported file byte for
# byte, and a clean exit.

. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/matrix_expected.sh"

STATUS_TEXT=$E2E_START_STATUS

# Starts the editor and cuts its title screen short with a key.
matrix_start() {  # TERM [LANG]
    e2e_start_held 80 25 "$1" "${2:-C.UTF-8}" -- "$TESSERAN_BIN"
    e2e_wait_until "no title screen and no status row" matrix_title_or_status
    if ! e2e_shows "FRGND - "; then
        e2e_type ' '
        e2e_wait_for "FRGND - "
    fi
}

matrix_title_or_status() { e2e_shows "The Tesseran" || e2e_shows "FRGND - "; }

# The status row and the empty canvas right after start-up.
matrix_check_start() {  # TERM
    e2e_assert_eq "$STATUS_TEXT" "$(e2e_row 25)" "$1: status row"
    e2e_assert_blank 1 24 "$1: rows 1-24 blank"
    local status_attrs
    status_attrs=$(e2e_attr_row 25 | cut -c1-24)
    e2e_assert_eq "70-70-70-70-70-70-70-70-" "$status_attrs" "$1: status label colours"
}

# Row b+1 (b = background 0-7): the 16 foregrounds steady, then the 16 blinking,
# each cell showing its foreground's hex digit. Enter ends the row.
matrix_row_keys() {  # BACKGROUND
    local keys=(F10 "$1") h
    for h in "${HEX_DIGITS[@]}"; do keys+=(F9 "$h" "$h"); done
    keys+=(F7)
    for h in "${HEX_DIGITS[@]}"; do keys+=(F9 "$h" "$h"); done
    keys+=(F8 Enter)
    printf '%s\n' "${keys[@]}"
}

matrix_draw() {
    local b keys=()
    for b in 0 1 2 3 4 5 6 7; do mapfile -t -O ${#keys[@]} keys < <(matrix_row_keys "$b"); done
    # Back to the default pen, so that nothing after the drawing is in its colours.
    keys+=(F10 0 F9 7)
    e2e_keys "${keys[@]}"
    # Row 8 first: the status row reads as at start-up before the keys are taken too.
    e2e_wait_row 8 "$DRAWN_ROW" "the last row drawn"
    e2e_wait_row 25 "$STATUS_TEXT" "the pen back to white on black"
}

matrix_check_drawing() {  # TERM
    local b row attrs
    for b in 0 1 2 3 4 5 6 7; do
        row=$((b + 1))
        e2e_assert_eq "$DRAWN_ROW" "$(e2e_row $row)" "$1: text of row $row"
        attrs=$(e2e_attr_row $row | cut -c1-96)
        e2e_assert_eq "$(matrix_expected_attrs $b)" "$attrs" "$1: colours of row $row (fg bg blink per cell)"
    done
    e2e_assert_blank 9 24 "$1: rows 9-24 blank"
}

# A few rows of the help page, exactly.
matrix_check_help() {  # TERM [ARROWS]
    local row text
    e2e_keys F1
    e2e_wait_for "PRESS F1 TO RETURN"
    while IFS=$'\t' read -r row text; do
        e2e_assert_eq "$text" "$(e2e_row "$row")" "$1: help row $row"
    done < <(matrix_help_rows "${2:-}")
    e2e_assert_eq "70-70-70-70-70-" "$(e2e_attr_row 15 | cut -c1-15)" "$1: help text colours"
    e2e_keys F1
    e2e_wait_for "$STATUS_TEXT"
}

matrix_export_done() { e2e_export_done; }  # the name scripts used before lib.sh had it

# F2, and a wait for the complete file.
matrix_export() {  # MESSAGE
    rm -f "$E2E_WORK/TESSERAN.SCR"
    e2e_keys F2
    e2e_wait_export "$1: F2"
}

matrix_check_export() {  # TERM
    matrix_export "$1"
    matrix_expected_export 0 1 2 3 4 5 6 7 >"$E2E_TMP/expected.scr"
    cmp "$E2E_TMP/expected.scr" "$E2E_WORK/TESSERAN.SCR" >&2 ||
        e2e_fail "$1: TESSERAN.SCR differs from the drawing's bytes"
}

# Exported and unchanged since: Esc leaves without the warning.
matrix_check_exit() {  # TERM
    e2e_keys Escape
    e2e_assert_eq 0 "$(e2e_wait_held_exit)" "$1: exit status after Esc"
}

matrix_run() {  # TERM
    matrix_start "$1"
    matrix_check_start "$1"
    matrix_draw
    matrix_check_drawing "$1"
    matrix_check_help "$1"
    matrix_check_export "$1"
    matrix_check_exit "$1"
    e2e_log "ok: $1"
}
