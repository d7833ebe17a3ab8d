#!/usr/bin/env bash
# --vga-palette in a real xterm (TERM=xterm-256color, whose entry has ccc): while
# the editor runs, a cell on the brown background shows the VGA brown AA5500 (the
# xterm's own colour 3 is an olive) in the VGA light grey AAAAAA; once the editor
# has left, the same colours show as the xterm's own again.
. "$(dirname "$0")/xterm_lib.sh"
xt_require

cell() {  # ROW COLUMN: FOREGROUND/BACKGROUND/BOLD of that cell in the HTML dump
    xt_html_cells | sed -n "${1}p" | cut -d' ' -f"$2"
}

xt_start xterm-256color -- /bin/sh -c \
    '"$0" --vga-palette; printf "\033[43;37mXX\033[0m\n[left]\n"; exec cat' "$TESSERAN_BIN"
xt_pass_title
xt_keys F10
xt_wait_for "Which color do you want to use in the BACKGROUND?"
xt_keys 6
xt_wait_for "BKGND - BROWN"
xt_type M
e2e_wait_until "M not drawn" eval '[ "$(xt_row 1)" = M ]'
e2e_assert_eq "aaaaaa/aa5500/-" "$(cell 1 1)" "a brown cell while the editor runs"

xt_keys Escape
xt_wait_for "W A R N I N G"
xt_type y
xt_wait_for "[left]"
row=$(xt_screen | grep -n '^XX' | cut -d: -f1)
[ -n "$row" ] || e2e_fail "the shell's colour cells not found"
own=$(cell "$row" 1)
case $own in
    */aa5500/* | aaaaaa/*) e2e_fail "the VGA colours stayed after the editor left: $own" ;;
esac
e2e_log "ok: the xterm's own colours back ($own)"
echo "xterm_vga_palette_test: ok"
