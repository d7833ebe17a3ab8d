#!/usr/bin/env bash
# Draws the README's example screen in the real editor, by keys alone, in a private
# tmux server; exports it (TESSERAN.SCR), writes the keys it took to
# docs/example-keys.txt, captures the screen and renders it to docs/example.png
# (scripts/render-screen.sh needs rsvg-convert or ImageMagick; only here, never in
# the build or the tests).
#
#   scripts/example-drawing.sh [path/to/tesseran]
set -uo pipefail  # no -e: the tmux helpers test for failure themselves

root=$(cd "$(dirname "$0")/.." && pwd)
export TESSERAN_BIN=${1:-${TESSERAN_BIN:-$root/build/tesseran}}
. "$root/tests/e2e/lib.sh"

# The drawing as a list of steps: "k NAME" is a tmux key name, "t TEXT" typed text.
# The editing position is followed here, so that `at` can walk to a cell with the
# arrow keys; every key that draws moves it one cell on, from column 80 to the
# next row.
STEPS=()
LOG=()
ROW=1 COL=1
advance() {
    COL=$((COL + $1))
    while [ "$COL" -gt 80 ]; do COL=$((COL - 80)) ROW=$((ROW + 1)); done
}
key() { local k; for k in "$@"; do STEPS+=("k $k"); done; LOG+=("$*"); }  # commands
put() { key "$@"; advance $#; }                                           # glyph keys
text() { STEPS+=("t $1"); LOG+=("\"$1\""); advance ${#1}; }
times() {  # N KEY: a drawing key N times
    local i
    for ((i = 0; i < $1; i++)); do STEPS+=("k $2"); done
    LOG+=("$2 x$1")
    advance "$1"
}
walk() {  # N KEY: an arrow key N times
    local i
    [ "$1" -gt 0 ] || return 0
    for ((i = 0; i < $1; i++)); do STEPS+=("k $2"); done
    LOG+=("$2 x$1")
}
at() {  # ROW COL
    if [ "$1" -ge "$ROW" ]; then walk $(($1 - ROW)) Down; else walk $((ROW - $1)) Up; fi
    if [ "$2" -ge "$COL" ]; then walk $(($2 - COL)) Right; else walk $((COL - $2)) Left; fi
    ROW=$1 COL=$2
}
pen() { key F9 "$1" F10 "$2"; }   # foreground 0-F, background 0-7
glyphs() { key "F$(($1 + 2))"; }  # glyph set 1-4 is F3-F6
say() { LOG+=("" "# $*"); }

say "Title box: double lines (set 4: A ╔  S ╗  D ═  F ║  Z ╚  X ╝), light cyan on blue"
pen B 1
glyphs 4
put A; times 78 D; put S
put F
glyphs 1
text "              TESSERAN  -  ANSI screens drawn from the keyboard               "
glyphs 4
put F
put Z; times 78 D; put X

say "A yellow sun (set 2: O ☼) and white clouds of shades (set 2: [ ░  ] ▒)"
pen E 0
glyphs 1
at 5 6; text '\ | /'
at 6 6; text '- '; glyphs 2; put O; glyphs 1; text ' -'
at 7 6; text '/ | \'
pen F 0
glyphs 2
at 5 44; text "[[]]]][["
at 6 40; text "[[]]]]]]]]]]][["
pen 7 0
at 7 46; text "[[[]]["

say "A house of single lines (set 4: 1 ┌  2 ┐  3 ─  4 │  Q └  W ┘  = ■), a red roof of blocks (set 4: [ ▄  - █)"
glyphs 4
pen C 0
at 8 12; times 10 '['
at 9 10; times 14 -
pen 7 0
at 10 11; put 1; times 10 3; put 2
at 11 11; put 4; text "  "; pen E 0; put = =; pen 7 0; text "  "; pen 6 0; put 1 2; pen 7 0; text "  "; put 4
at 12 11; put 4; text "      "; pen 6 0; put 4 4; pen 7 0; text "  "; put 4
at 13 11; put Q; times 6 3; pen 6 0; put 4 4; pen 7 0; times 2 3; put W

say "A tree (set 2: F ♠) on a trunk (set 4: 4 │)"
pen A 0
glyphs 2
at 10 56; text "FFF"
at 11 55; text "FFFFF"
at 12 54; text "FFFFFFF"
pen 6 0
glyphs 4
at 13 57; put 4

say "Green hills: blocks (set 4: [ ▄  - █) and shades (set 2: ] ▒)"
pen 2 0
at 14 1; times 30 '['; times 22 -; times 28 '['
pen A 2
glyphs 2
times 80 ']'
pen 2 0
glyphs 4
times 80 -

say "The sixteen colours as swatches (set 4: - █) and their digits"
at 18 1
for c in 0 1 2 3 4 5 6 7 8 9 A B C D E F; do pen "$c" 0; times 5 -; done
glyphs 1
pen 7 0
for c in 0 1 2 3 4 5 6 7 8 9 A B C D E F; do text "  $c  "; done

say "A blinking line (F7 blink on, F8 off) between hearts (set 2: C ♥)"
pen C 0
key F7
glyphs 2
at 21 23; put C
glyphs 1
text " F2 saves it all as TESSERAN.SCR "
glyphs 2
put C
key F8

say "Back to the pen of start-up and set 1, then F2 exports"
glyphs 1
pen 7 0
at 23 1
key F2

# The editor, 80 x 25, title screen cut short by a key.
e2e_start 80 25 xterm-256color -- "$TESSERAN_BIN"
e2e_wait_until "no title screen and no status row" eval 'e2e_shows "The Tesseran" || e2e_shows "FRGND - "'
e2e_shows "FRGND - " || e2e_type ' '
e2e_wait_for "FRGND - "
for step in "${STEPS[@]}"; do
    case $step in
    k\ *) e2e_keys "${step#k }" ;;
    t\ *) e2e_type "${step#t }" ;;
    esac
done
e2e_wait_until "the drawing was not exported" [ -s "$E2E_WORK/TESSERAN.SCR" ]
e2e_wait_for "CHRSET - 1"
sleep 0.5  # the last frame
mkdir -p "$root/docs"
e2e_screen_esc >"$E2E_TMP/capture.txt"
cp "$E2E_WORK/TESSERAN.SCR" "$root/docs/example.scr"
{
    echo "# The keys that drew docs/example.png (scripts/example-drawing.sh sends them),"
    echo "# after the title screen: tmux key names, typed text in quotes, KEY xN = N times."
    echo "# The arrow keys move the editing position without drawing."
    printf '%s\n' "${LOG[@]}"
} >"$root/docs/example-keys.txt"
"$root/scripts/render-screen.sh" "$E2E_TMP/capture.txt" "$root/docs/example.png"
rm -f "$root/docs/example.svg"
