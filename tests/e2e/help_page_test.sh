#!/usr/bin/env bash
# The help page as a user sees it: F1 right after start-up with the blank key map of
# set 1, then with set 4's glyphs beside every key, cell for cell, and back.
. "$(dirname "$0")/lib.sh"

COMMANDS='F1  = Display Help Screen              <Esc> = Exit
F3  = Select Character Set 1             ^F = Set Default Foreground
F4  = Select Character Set 2             ^I = Toggle Insert Mode On/Off
F5  = Select Character Set 3             ^D = Delete Character to Left
F6  = Select Character Set 4             ^R = Random graphic placement
F7  = Character Blink ON                 ^W = Wipe Screen
F8  = Character Blink OFF
F9  = Set Foreground Color             ↑↓→← = Cursor movement
F10 = Set Background Color
PgDn: more keys
                             PRESS F1 TO RETURN'

SET1='
  !     @     #     $     %     ^     &     *     (     )     _     +

  1     2     3     4     5     6     7     8     9     0     -     =

    Q     W     E     R     T     Y     U     I     O     P     [     ]

      A     S     D     F     G     H     J     K     L     ;     '"'"'     `

  \     Z     X     C     V     B     N     M     ,     .     /




'

SET4='
  ! ±   @ ≥   # ≤   $ ⌠   % ⌡   ^ ÷   & ≈   * °   ( ∙   ) ·   _ √   + ⁿ

  1 ┌   2 ┐   3 ─   4 │   5 ├   6 ┼   7 ╞   8 ╡   9 ╛   0 ╘   - █   = ■

    Q └   W ┘   E ┬   R ┴   T ┤   Y ╪   U ╒   I ╕   O ╤   P ╧   [ ▄   ] ▀

      A ╔   S ╗   D ═   F ║   G ╠   H ╬   J ╟   K ╢   L ╜   ; ╙   '"'"' ▌   ` ▐

  \ ²   Z ╚   X ╝   C ╦   V ╩   B ╣   N ╫   M ╓   , ╖   . ╥   / ╨




'

page() { e2e_screen | sed 's/ *$//'; }

for term in screen-256color xterm-256color; do
    e2e_start 80 25 "$term" -- "$TESSERAN_BIN"
    e2e_pass_title
    e2e_wait_for "FRGND - WHITE"

    e2e_keys F1
    e2e_wait_for "PRESS F1 TO RETURN"
    e2e_assert_eq "$SET1$COMMANDS" "$(page)" "$term: help page with set 1"
    e2e_wait_cursor "79 0 1"

    e2e_keys F1
    e2e_wait_for "FRGND - WHITE"
    e2e_wait_cursor "0 0 1"

    e2e_keys F6 F1
    e2e_wait_for "PRESS F1 TO RETURN"
    e2e_wait_for "- █"
    e2e_assert_eq "$SET4$COMMANDS" "$(page)" "$term: help page with set 4"
    e2e_wait_cursor "65 9 1"

    # Typed while the help page shows: lands on the canvas, seen after F1.
    e2e_type "ab"
    e2e_keys F1
    e2e_wait_for "CHRSET - 4"
    e2e_assert_eq "╔╣" "$(e2e_trimmed_row 1)" "$term: keys typed under the help page"
    e2e_tmux kill-session -t "$E2E_SESSION"
done
echo "help page: ok"
