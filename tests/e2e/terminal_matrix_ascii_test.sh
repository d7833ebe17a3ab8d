#!/usr/bin/env bash
# Without a UTF-8 locale (LANG=C) the editor draws every glyph it can place as a
# readable ASCII stand-in: the glyphs of sets 2, 3 and 4 and the keyboard's own
# characters, boxes as + - |, blocks and shades as #. Rows stay in place, the status
# row stays whole, and the export is byte for byte the one the same keys give in a
# UTF-8 locale, since the file holds code page 437 codes whatever the terminal.
. "$(dirname "$0")/terminal_matrix_common.sh"

# The glyph run of matrix_expected.sh, the printable characters in yellow on blue,
# then the control codes that are no command (Ctrl+G, K, L, ^ and _; Ctrl+J is
# Enter), which draw their pictographs.
draw_glyphs() {
    local set
    for set in F4 F5 F6; do
        e2e_keys "$set"
        e2e_type "$GLYPH_LAYOUT"
        e2e_keys Enter
    done
    e2e_keys F3 F10 1 F9 E
    e2e_type "$GLYPH_PRINTABLE"
    e2e_hex 07 0b 0c 1e 1f
    e2e_keys F10 0 F9 7
    e2e_wait_row 25 "$STATUS_TEXT" "the pen back to white on black"
}

check_canvas() {  # NAME ROW...
    local name=$1 r
    shift
    local controls=$4
    for r in 1 2 3; do
        e2e_assert_eq "${!r}" "$(e2e_row $r)" "$name: glyph row $r"
    done
    e2e_assert_eq "${GLYPH_PRINTABLE:0:80}" "$(e2e_screen | sed -n 4p)" "$name: ASCII row 4"
    e2e_assert_eq "${GLYPH_PRINTABLE:80}$controls" "$(e2e_row 5)" "$name: ASCII row 5"
    e2e_assert_eq "E1-E1-E1-" "$(e2e_attr_row 5 | cut -c1-9)" "$name: ASCII in yellow on blue"
    e2e_assert_blank 6 24 "$name: rows 6-24 blank"
    e2e_assert_eq "$STATUS_TEXT" "$(e2e_row 25)" "$name: status row"
    e2e_assert_eq "20 4 1" "$(e2e_cursor)" "$name: cursor after the last character"
}

# The key map of set 4 on the help page and the arrows of the command list.
check_help() {  # NAME KEYMAP-ROW-4 ARROWS
    e2e_keys F6 F1
    e2e_wait_for "PRESS F1 TO RETURN"
    e2e_wait_row 4 "$2" "$1: set 4 in the key map"
    e2e_assert_eq "F9  = Set Foreground Color             $3 = Cursor movement" \
        "$(e2e_row 22)" "$1: help row 22"
    e2e_keys F1 F3
    e2e_wait_for "$STATUS_TEXT"
}

export_to() {  # NAME FILE
    matrix_export "$1"
    cp "$E2E_WORK/TESSERAN.SCR" "$2"
}

run() {  # LANG TERM
    local name="LANG=$1 TERM=$2"
    matrix_start "$2" "$1"
    draw_glyphs
    if [ "$1" = C.UTF-8 ]; then
        check_canvas "$name" "${GLYPH_UTF8_ROWS[@]}"
        check_help "$name" "$GLYPH_UTF8_KEYMAP_ROW4" "$GLYPH_UTF8_ARROWS"
    else
        check_canvas "$name" "${GLYPH_ASCII_ROWS[@]}"
        check_help "$name" "$GLYPH_ASCII_KEYMAP_ROW4" "$GLYPH_ASCII_ARROWS"
    fi
    export_to "$name" "$E2E_TMP/$1.$2.scr"
    e2e_log "ok: $name"
}

glyph_runs_agree run
