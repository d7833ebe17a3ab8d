#!/usr/bin/env bash
# The glyph run of the terminal matrix in a real xterm: in a UTF-8 locale every
# glyph in its Unicode form; without one (LANG=C, the xterm then a terminal of 8-bit
# characters) every glyph as its ASCII stand-in, nothing else reaching the screen,
# and the export byte for byte the UTF-8 one.
. "$(dirname "$0")/xterm_lib.sh"
xt_require

# The glyphs of sets 2, 3 and 4, the printable characters in yellow on blue, then
# the control codes that are no command (Ctrl+G, K, L, ^ and _), which draw their
# pictographs.
draw_glyphs() {  # CONTROLS-ROW
    local set controls=$1
    for set in F4 F5 F6; do
        xt_keys "$set"
        xt_type "$GLYPH_LAYOUT"
        xt_keys Return
    done
    xt_keys F3 F10 1 F9 E
    xt_type "$GLYPH_PRINTABLE"
    xt_keys ctrl+g ctrl+k ctrl+l ctrl+asciicircum ctrl+underscore F10 0 F9 7
    e2e_wait_until "the pen never came back to white on black" \
        eval '[ "$(xt_row 25)" = "$E2E_START_STATUS" ] && [ "$(xt_row 5)" = "${GLYPH_PRINTABLE:80}$controls" ]'
}

check_canvas() {  # NAME ROW...
    local name=$1 r
    shift
    for r in 1 2 3; do
        e2e_assert_eq "${!r}" "$(xt_row $r)" "$name: glyph row $r"
    done
    e2e_assert_eq "${GLYPH_PRINTABLE:0:80}" "$(xt_row 4)" "$name: ASCII row 4"
    e2e_assert_eq "${GLYPH_PRINTABLE:80}$4" "$(xt_row 5)" "$name: ASCII row 5"
    e2e_assert_eq "E1-E1-E1-" "$(xt_attr_row 5 | cut -c1-9)" "$name: ASCII in yellow on blue"
    e2e_assert_eq "" "$(xt_screen | sed -n 6,24p | tr -d ' \n')" "$name: rows 6-24 blank"
    e2e_assert_eq "$E2E_START_STATUS" "$(xt_row 25)" "$name: status row"
    e2e_assert_eq "" "$(xt_default_background_cells)" "$name: cells on the xterm's own background"
}

# The key map of set 4 on the help page and the arrows of the command list.
check_help() {  # NAME KEYMAP-ROW-4 ARROWS
    local keymap=$2
    xt_keys F6 F1
    xt_wait_for "PRESS F1 TO RETURN"
    e2e_wait_until "$1: set 4 in the key map" eval '[ "$(xt_row 4)" = "$keymap" ]'
    e2e_assert_eq "F9  = Set Foreground Color             $3 = Cursor movement" \
        "$(xt_row 22)" "$1: help row 22"
    xt_keys F1 F3
    xt_wait_for "$E2E_START_STATUS"
}

run() {  # LANG TERM
    local name="LANG=$1 TERM=$2"
    xt_start "$2" "$1" -- "$TESSERAN_BIN"
    xt_pass_title
    if [ "$1" = C.UTF-8 ]; then
        draw_glyphs "${GLYPH_UTF8_ROWS[3]}"
        check_canvas "$name" "${GLYPH_UTF8_ROWS[@]}"
        check_help "$name" "$GLYPH_UTF8_KEYMAP_ROW4" "$GLYPH_UTF8_ARROWS"
    else
        draw_glyphs "${GLYPH_ASCII_ROWS[3]}"
        check_canvas "$name" "${GLYPH_ASCII_ROWS[@]}"
        check_help "$name" "$GLYPH_ASCII_KEYMAP_ROW4" "$GLYPH_ASCII_ARROWS"
    fi
    xt_export_to "$name" "$E2E_TMP/$1.$2.scr"
    e2e_log "ok: $name"
}

glyph_runs_agree run
echo "xterm_ascii_test: ok"
