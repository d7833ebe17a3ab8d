#!/usr/bin/env bash
# The colour menus in a real terminal: F9 and F10 show their menus, refuse keys
# that name no colour, are left with Esc alone, and name the chosen colour on the
# status row.
. "$(dirname "$0")/lib.sh"

e2e_start 80 25 screen-256color -- "$TESSERAN_BIN"
e2e_pass_title
e2e_wait_for "FRGND - WHITE"

e2e_type "ab"
e2e_keys F9
e2e_wait_for "Which color do you want to use in the FOREGROUND?"
e2e_assert_eq "                      █████                 █████                 █████" \
    "$(e2e_trimmed_row 1)" "foreground menu row 1"
e2e_assert_eq "       0              █████  ← 4            █████  ← 8            █████  ← C" \
    "$(e2e_trimmed_row 2)" "foreground menu row 2"
e2e_assert_eq "CYAN                  WHITE               LITE CYAN         HI-INTENS. WHITE" \
    "$(e2e_trimmed_row 19)" "foreground menu row 19"

# Refused: a letter beyond F, then Enter, each its own write. The menu stays and
# takes the colour key after them, so the drawing comes back with nothing typed.
e2e_type "g"
e2e_keys Enter
e2e_type "c"
e2e_wait_for "FRGND - LIGHT RED"
e2e_assert_eq "ab" "$(e2e_trimmed_row 1)" "the drawing is back, the keys not typed"

# Esc alone leaves the menu without a colour, and types nothing.
e2e_keys F9
e2e_wait_for "FOREGROUND?"
e2e_keys Escape
e2e_wait_gone "FOREGROUND?"
e2e_shows "FRGND - LIGHT RED" || e2e_fail "Esc changed the foreground"
e2e_assert_eq "ab" "$(e2e_trimmed_row 1)" "Esc typed nothing"

e2e_keys F10
e2e_wait_for "Which color do you want to use in the BACKGROUND?"
e2e_assert_eq "       ← 0            █████  ← 4" "$(e2e_trimmed_row 2)" \
    "background menu row 2"
# 8 is refused: the 1 after it is the colour, not a typed key.
e2e_type "8"
e2e_type "1"
e2e_wait_for "BKGND - BLUE"
e2e_type "z"
e2e_wait_row 1 abz "z typed after the menus"

# Ctrl+B repaints the drawing through the same menu.
e2e_keys C-b
e2e_wait_for "BACKGROUND?"
e2e_type "2"
e2e_wait_for "BKGND - GREEN"
e2e_assert_eq "abz" "$(e2e_trimmed_row 1)" "Ctrl+B keeps the characters"

echo "colour_menus_test: ok"
