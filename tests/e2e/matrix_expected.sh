# shellcheck shell=bash
# What the terminal matrix must show and export, whatever drives the editor: the
# tmux runs (terminal_matrix_common.sh, terminal_matrix_ascii_test.sh) and the runs
# in a real xterm (xterm_lib.sh) source it. Definitions only, no terminal of its own.
#
# The matrix drawing: row i holds, on one background, the 16 foregrounds steady
# and then the 16 blinking, each cell showing its foreground's hex digit.

HEX_DIGITS=(0 1 2 3 4 5 6 7 8 9 A B C D E F)
DRAWN_ROW=0123456789ABCDEF0123456789ABCDEF
# The ANSI digit of each PC colour 0-7 (ANSI puts red in bit 0, the PC blue).
ANSI_DIGIT=(0 4 2 6 1 5 3 7)

# The colours a drawn row must read back as, three characters a cell as the
# attribute readers give them (foreground, background, blink).
matrix_expected_attrs() {  # BACKGROUND
    local blink f out=""
    for blink in - b; do
        for f in "${HEX_DIGITS[@]}"; do out+="$f$1$blink"; done
    done
    printf '%s' "$out"
}

# The bytes the drawing must export to: header, one record per drawn cell in row
# order, end mark. Row i+1 is drawn on the i-th BACKGROUND given.
matrix_expected_export() {  # BACKGROUND...
    local e=$'\033' row=0 b c f blink fgcode
    printf '%s' "$e[0m$e[2J"
    for b in "$@"; do
        row=$((row + 1))
        for c in $(seq 1 32); do
            f=$(((c - 1) % 16))
            if [ $f -lt 8 ]; then fgcode="3${ANSI_DIGIT[$f]}"; else fgcode="1;3${ANSI_DIGIT[$((f - 8))]}"; fi
            if [ $c -gt 16 ]; then blink=";5m"; else blink="m"; fi
            printf '%s' "$e[$row;${c}H$e[4${ANSI_DIGIT[$b]};$fgcode$blink${HEX_DIGITS[$f]}$e[0m"
        done
    done
    printf '\032'
}

# A few rows of the help page, exactly, as "ROW<TAB>TEXT" lines; set 1 leaves every
# glyph cell blank. ARROWS: how the command list writes the four arrows.
matrix_help_rows() {  # [ARROWS]
    local arrows=${1:-↑↓→←}
    printf '%s\t%s\n' \
        2 "  !     @     #     \$     %     ^     &     *     (     )     _     +" \
        8 "      A     S     D     F     G     H     J     K     L     ;     '     \`" \
        15 "F1  = Display Help Screen              <Esc> = Exit" \
        22 "F9  = Set Foreground Color             $arrows = Cursor movement" \
        25 "                             PRESS F1 TO RETURN"
}

# ---- The glyph run: every glyph the editor can place, in UTF-8 and without it ----

# Every key of the layout, typed in sets 2, 3 and 4 (one row each; keys without a
# glyph place nothing), then the printable ASCII characters in set 1.
GLYPH_LAYOUT="!@#\$%^&*()_+1234567890-=QWERTYUIOP[]ASDFGHJKL;'\`\\ZXCVBNM,./"
GLYPH_PRINTABLE=$(printf '%b' "$(printf '\\%03o' $(seq 32 126))")

# Rows 1-3 and the control codes' pictographs at the end of row 5, as the code page
# 437 table draws them, in UTF-8 and as stand-ins ("," and "." of set 2 draw codes
# 28 and 29 as their glyphs).
GLYPH_UTF8_ROWS=(
    "áíóú≡ÄÅÉôöòûoÿÖÜ¢◄↨♣↕¶↓§☼►░▒☺‼♦♠◘←→↑♥▬☻♫∟↔ƒ"
    "¡ñ½£¼ª⌂º∞æÆÑÇçêëè¥ïîì₧⌐¬αßΓπΣσµτΦΘΩδφε∩âäàå«»¿"
    "±≥≤⌠⌡÷≈°∙·√ⁿ┌┐─│├┼╞╡╛╘█■└┘┬┴┤╪╒╕╤╧▄▀╔╗═║╠╬╟╢╜╙▌▐²╚╝╦╩╣╫╓╖╥╨"
    "•♂♀▲▼"
)
GLYPH_ASCII_ROWS=(
    "aiou=AAEooouoyOUc<|*|PvS*>##o!**#<>^*-@JL-f"
    "!n2L4a^o8aANCceeeYiiiP--aBGpSsutFOOdfenaaaa<>?"
    "+><||/~o..vn++-|++++++##++++++++++##++=|++++++##2++++++++++"
    "*mf^v"
)
# Row 4 of the help page's key map in set 4, and the arrows of its command list.
GLYPH_UTF8_KEYMAP_ROW4="  1 ┌   2 ┐   3 ─   4 │   5 ├   6 ┼   7 ╞   8 ╡   9 ╛   0 ╘   - █   = ■"
GLYPH_ASCII_KEYMAP_ROW4="  1 +   2 +   3 -   4 |   5 +   6 +   7 +   8 +   9 +   0 +   - #   = #"
GLYPH_UTF8_ARROWS="↑↓→←"
GLYPH_ASCII_ARROWS="^v><"
# 43 + 46 + 59 glyphs, 95 characters and 5 control codes: the records of its export.
GLYPH_RECORDS=248

# The glyph run in UTF-8 (TERM=xterm-256color), then under LANG=C in two terminals:
# RUN LANG TERM leaves its export in $E2E_TMP/LANG.TERM.scr, and the 8-bit runs'
# exports are the UTF-8 one byte for byte.
glyph_runs_agree() {  # RUN
    local reference=$E2E_TMP/C.UTF-8.xterm-256color.scr records term
    "$1" C.UTF-8 xterm-256color
    records=$(grep -o $'\033\[[0-9]*;[0-9]*H' "$reference" | wc -l)
    e2e_assert_eq "$GLYPH_RECORDS" "$records" "records in the UTF-8 export"
    for term in xterm-256color screen; do
        "$1" C "$term"
        cmp "$reference" "$E2E_TMP/C.$term.scr" >&2 ||
            e2e_fail "LANG=C TERM=$term: export differs from the UTF-8 one"
    done
}
