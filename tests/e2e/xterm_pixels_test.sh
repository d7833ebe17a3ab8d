#!/usr/bin/env bash
# Half-block pixels by mouse in a real xterm, which answers the pixel-mode question
# (DECRQM for SGR pixel positions, 1016): with the pixel tool on, a drag across the
# upper halves of row 3 paints them alone (▀), a click on the lower half of a cell of
# row 5 paints that half (▄); the saved file holds those glyphs. Once the tool has
# ended (Esc, another tool), a click moves the editing position again. Then the
# help's second page, PgDn from the first and PgUp back.
. "$(dirname "$0")/xterm_lib.sh"
xt_require

# A font of 10 x 20 pixel cells, and xterm's border of 2 pixels.
XT_XTERM_OPTS=(-fn 10x20 -xrm 'XTerm*internalBorder: 2')
CELL_W=10 CELL_H=20 BORDER=2
# The window's pixel at the middle of a cell's upper or lower half.
at() {  # ROW COL upper|lower
    local y=$((BORDER + ($1 - 1) * CELL_H + CELL_H / 4))
    [ "$3" = lower ] && y=$((y + CELL_H / 2))
    echo "$((BORDER + ($2 - 1) * CELL_W + CELL_W / 2)) $y"
}
mouse_to() { xdotool mousemove --window "$XT_WINDOW" $(at "$@"); sleep 0.05; }

xt_start xterm-256color -- "$TESSERAN_BIN"
xt_pass_title
# A bright pen: a pixel in it is always the half block's foreground.
xt_keys F9
xt_wait_for "Which color"
xt_type c
xt_wait_for "FRGND - LIGHT RED"
xt_keys alt+h
xt_wait_for "PIXELS x 1 y 1 upper"
sleep 0.3 # the question and its answer
mouse_to 3 5 upper
xdotool mousedown 1
for col in 6 7 8; do mouse_to 3 "$col" upper; done
xdotool mouseup 1
mouse_to 5 5 lower
xdotool click 1
xt_wait_for "PIXELS x 5 y 10 lower"
[ "$(xt_row 3)" = "    ▀▀▀▀" ] ||
    e2e_fail "row 3 is '$(xt_row 3)', not four upper halves (did the xterm answer the pixel-mode question?)"
[ "$(xt_row 5)" = "    ▄" ] || e2e_fail "row 5 is '$(xt_row 5)', not a lower half"

rm -f "$E2E_WORK/TESSERAN.SCR"
xt_keys F2
e2e_wait_until "no complete TESSERAN.SCR after F2" e2e_export_done
cells=$(perl -0777 -ne 'while (/\e\[(\d+);(\d+)H\e\[[\d;]+m(.)\e\[0m/gs) { printf "%d,%d,%02x ", $1, $2, ord $3 }' \
    "$E2E_WORK/TESSERAN.SCR")
[ "$cells" = "3,5,df 3,6,df 3,7,df 3,8,df 5,5,dc " ] || e2e_fail "the file's cells: $cells"

xt_keys Escape
xt_wait_for "                    " # the tool's status gone
# The tool's end gives the mouse back in cells (SGR reports, not xterm's old form):
# a click moves the editing position, after Esc and after another tool's start.
row_is() { [ "$(xt_row "$1")" = "$2" ]; }  # ROW TEXT
click_types() {  # ROW COL GLYPH
    mouse_to "$1" "$2" lower
    xdotool click 1
    xt_type "$3"
    e2e_wait_until "a click on row $1, column $2 did not move the editing position" \
        row_is "$1" "$(printf "%*s" "$2" "$3")"
}
click_types 10 20 z
xt_keys alt+h
xt_wait_for "PIXELS x"
xt_keys alt+l Escape
xt_wait_for "                    "
click_types 12 30 y
xt_keys alt+u alt+u # back to the saved drawing
xt_wait_for "                    "
[ "$(xt_row 10)$(xt_row 12)" = "" ] || e2e_fail "Alt+U left '$(xt_row 10)' '$(xt_row 12)'"
xt_keys F1
xt_wait_for "PgDn: more keys"
xt_keys Next
xt_wait_for "PgUp: first page"
xt_shows " Alt+H         half-block pixels on/off" || e2e_fail "the second page lacks the pixel tool"
xt_shows "Moving" || e2e_fail "the second page lacks a group"
xt_keys Prior
xt_wait_for "PgDn: more keys"
xt_keys Next F1
xt_wait_for "BKGND"
xt_keys Escape
[ "$(e2e_noted_exit)" = 0 ] || e2e_fail "the editor did not leave at once after the save"
echo "xterm_pixels_test: ok"
