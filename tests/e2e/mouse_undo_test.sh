#!/usr/bin/env bash
# The mouse and undo as a user meets them: a click moves the editing position, a
# drag paints the last glyph typed, Alt+U takes the whole stroke back and Alt+E
# brings it again; undone back to the saved drawing, Esc leaves without asking.
# The mouse reports are sent as the terminal sends them, in the SGR form. The
# editor switches the terminal's reporting on (button events, SGR form) while it
# runs, also again after a stop, and off when it ends; --no-mouse, and a terminal
# that cannot report in that form, leave it off.
. "$(dirname "$0")/lib.sh"

hex() { printf '%s' "$1" | od -An -tx1 | tr -s ' \n' ' '; }
esc=$'\033'
# ESC [ < button ; column ; row, M pressed or moved, m released.
# shellcheck disable=SC2046 # one byte a word
mouse() { e2e_hex $(hex "$esc[<$1;$3;$2$4"); }
# What the pane's program asked for: button-event tracking and the SGR form.
reporting() { e2e_info '#{mouse_button_flag} #{mouse_sgr_flag}'; }
reporting_is() { [ "$(reporting)" = "$1" ]; }

e2e_start_held 80 25 xterm-256color -- "$TESSERAN_BIN"
e2e_pass_title
e2e_wait_row 25 "$E2E_START_STATUS" "start-up"
e2e_assert_eq "1 1" "$(reporting)" "mouse reporting while the editor runs"

e2e_type '#'
e2e_keys F2
e2e_wait_export "F2"

mouse 0 5 10 M
mouse 0 5 10 m
e2e_wait_cursor "9 4 1"
e2e_assert_blank 2 24 "a click paints nothing"

# Press on row 8, column 20; the drag is reported at three cells only.
mouse 0 8 20 M
mouse 32 8 30 M
mouse 32 12 30 M
mouse 0 12 30 m
stroke_row8="$(printf '%19s' '')###########"
stroke_col30="$(printf '%29s' '')#"
e2e_wait_row 8 "$stroke_row8" "the drag along row 8"
for row in 9 10 11 12; do
    e2e_assert_eq "$stroke_col30" "$(e2e_trimmed_row $row)" "the drag down column 30, row $row"
done
e2e_wait_cursor "29 11 1"

e2e_keys M-u
e2e_wait_row 8 "" "Alt+U takes the stroke back"
e2e_assert_blank 2 24 "the whole stroke in one step"
e2e_assert_eq "#" "$(e2e_trimmed_row 1)" "the typed key stays"
e2e_wait_cursor "19 7 1"

e2e_keys M-e
e2e_wait_row 8 "$stroke_row8" "Alt+E brings it again"
e2e_assert_eq "$stroke_col30" "$(e2e_trimmed_row 12)" "all of it"

e2e_keys M-u
e2e_wait_row 8 "" "undone again"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "back to the saved drawing, Esc leaves at once"
e2e_assert_eq "0 0" "$(reporting)" "mouse reporting off after the exit"

# Stopped and continued: off while the shell has the terminal, on again after.
# (This process group has no job-control shell, so the stop itself passes.)
e2e_start_held 80 25 xterm-256color -- "$TESSERAN_BIN"
e2e_pass_title
kill -TSTP "$(e2e_pid)"
sleep 0.2
kill -CONT "$(e2e_pid)"
e2e_type 'x'
e2e_wait_row 1 "x" "running after the stop"
e2e_assert_eq "1 1" "$(reporting)" "mouse reporting on again after a stop"
e2e_keys Escape
e2e_wait_for "W A R N I N G"
e2e_type 'y'
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit after the stop"

for run in "xterm-256color --no-mouse" "linux"; do
    # shellcheck disable=SC2086 # TERM and the options
    set -- $run
    e2e_start_held 80 25 "$1" -- "$TESSERAN_BIN" "${@:2}"
    e2e_pass_title_seen
    e2e_wait_row 25 "$E2E_START_STATUS" "$run: start-up"
    e2e_assert_eq "0 0" "$(reporting)" "$run: the mouse is left to the terminal"
    e2e_keys Escape
    e2e_wait_for "W A R N I N G"
    e2e_type 'y'
    e2e_assert_eq 0 "$(e2e_wait_held_exit)" "$run: exit"
done

echo "mouse_undo_test: ok"
