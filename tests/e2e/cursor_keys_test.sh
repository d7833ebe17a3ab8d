#!/usr/bin/env bash
# The terminal layer as a user meets it on screen-256color and screen: where the
# cursor is, whether it shows and in what shape on every screen, Esc without delay,
# the arrows and Enter wrapping, colours and glyphs drawn by keys, type-ahead and
# pastes taken in order, and the terminal given back after the exit.
. "$(dirname "$0")/lib.sh"

ESC=$'\033'
STREAM=$E2E_TMP/stream

# --- The cursor's shape, from what the editor sends ------------------------------
# tmux reports where the cursor is and whether it shows, not its shape, so the
# bytes the editor writes are recorded. Both terminal types share these strings:
# civis ESC[?25l, cnorm ESC[34h ESC[?25h, cvvis (the block) ESC[34l. A very-visible
# request alone does not show a hidden cursor.
record_output() {
    : >"$STREAM"
    e2e_tmux pipe-pane -O -t "$E2E_SESSION" "cat >>'$STREAM'"
}

# The cursor as those strings left it: hidden, normal or block. Showing and the
# very-visible mode are separate switches of the terminal.
cursor_shape() {
    perl -e '
        local $/;
        my $s = <STDIN> // "";
        my ($shown, $very) = (1, 0);
        while ($s =~ /\e\[(\?25|34)([lh])/g) {
            if ($1 eq "?25") { $shown = $2 eq "h" } else { $very = $2 eq "l" }
        }
        print !$shown ? "hidden" : $very ? "block" : "normal";' <"$STREAM"
}
wait_shape() {  # SHAPE MESSAGE
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until [ "$(cursor_shape)" = "$1" ]; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$2: the cursor is $(cursor_shape), not $1"
        sleep 0.05
    done
}

# CURSOR ("x y flag" as tmux counts, from 0) and SHAPE, both waited for.
expect_cursor() {  # "x y flag" SHAPE MESSAGE
    e2e_wait_until "$3: cursor never at '$1'" e2e_cursor_is "$1"
    wait_shape "$2" "$3"
}

# Starts the editor on TERM with its output recorded from the first byte: the
# command waits for the recording before it runs. STARTER is e2e_start or
# e2e_start_held.
start_editor() {  # TERM [STARTER]
    local gate='until [ -e "$0" ]; do sleep 0.01; done; exec "$@"'
    rm -f "$E2E_TMP/go"
    "${2:-e2e_start}" 80 25 "$1" -- /bin/sh -c "$gate" "$E2E_TMP/go" "$TESSERAN_BIN"
    record_output
    touch "$E2E_TMP/go"
}

# Starts the editor and waits for the canvas, for the checks that are not about
# the title.
start_on_canvas() {  # TERM [STARTER]
    start_editor "$@"
    e2e_pass_title
    e2e_wait_row 25 "$E2E_START_STATUS" "$1: start-up"
}

# Ctrl+W: a blank canvas, the editing position at the top left.
wipe() {  # TERM
    e2e_keys C-w
    expect_cursor "0 0 1" block "$1: home"
}

# --- Every screen's cursor --------------------------------------------------------
# The title hides the cursor; every screen after it shows a block: the canvas, the
# canvas after insert's and delete's rewrite, the help page (row 1, column 80), the
# colour menus (after their question), the exit warning (row 12, column 48). The
# scatter's count prompt shows the cursor while the line is read, its key prompt
# hides it, and the scatter ends with the block again.
check_cursor_screens() {  # TERM
    local t=$1
    start_editor "$t"
    e2e_wait_for "The Tesseran"
    expect_cursor "0 0 0" hidden "$t: title"
    e2e_keys F3
    e2e_wait_row 25 "$E2E_START_STATUS" "$t: start-up"
    expect_cursor "0 0 1" block "$t: canvas after the title"

    e2e_type 'ABC'
    e2e_keys Left Left Tab
    e2e_type 'X'
    e2e_wait_row 1 "AXBC" "$t: insert"
    expect_cursor "2 0 1" block "$t: after an insert"
    e2e_keys BSpace
    e2e_wait_row 1 "ABC" "$t: delete"
    expect_cursor "1 0 1" block "$t: after a delete"
    e2e_keys Tab

    e2e_keys F1
    e2e_wait_for "PRESS F1 TO RETURN"
    expect_cursor "79 0 1" block "$t: help page"
    e2e_keys F1
    e2e_wait_gone "PRESS F1 TO RETURN"
    expect_cursor "1 0 1" block "$t: back from the help page"

    e2e_keys F9
    e2e_wait_for "Which color do you want to use in the FOREGROUND?"
    expect_cursor "64 21 1" block "$t: foreground menu"
    e2e_type '7'
    e2e_wait_row 25 "$E2E_START_STATUS" "$t: foreground chosen"
    expect_cursor "1 0 1" block "$t: after the foreground menu"
    e2e_keys F10
    e2e_wait_for "Which color do you want to use in the BACKGROUND?"
    expect_cursor "64 21 1" block "$t: background menu"
    e2e_type '0'
    e2e_wait_row 25 "$E2E_START_STATUS" "$t: background chosen"
    expect_cursor "1 0 1" block "$t: after the background menu"

    e2e_keys F4 C-r
    e2e_wait_for "Number of symbols to place?"
    expect_cursor "28 0 1" block "$t: scatter count prompt"
    e2e_type '3'
    e2e_keys Enter
    e2e_wait_for "Press the key assigned to the symbol you wish to use"
    expect_cursor "0 4 0" hidden "$t: scatter key prompt"
    e2e_type 'A'
    e2e_wait_gone "Press the key assigned"
    expect_cursor "1 0 1" block "$t: after the scatter"
    e2e_keys F3

    e2e_keys Escape
    e2e_wait_for "$E2E_WARNING_BANNER"
    expect_cursor "47 11 1" block "$t: exit warning"
    e2e_type 'n'
    e2e_wait_gone "$E2E_WARNING_BANNER"
    expect_cursor "1 0 1" block "$t: exit cancelled"
}

# --- Esc ---------------------------------------------------------------------------
# Milliseconds from sending Esc until the exit warning is on screen.
esc_delay_ms() {
    local start deadline=$((SECONDS + E2E_TIMEOUT))
    start=$(date +%s%N)
    e2e_keys Escape
    until e2e_shows "$E2E_WARNING_BANNER"; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "Esc never showed the warning"
    done
    echo $((($(date +%s%N) - start) / 1000000))
}

# A lone Esc waits only for the short spell that tells it from a key's escape
# sequence. The best of three tries counts, so that a busy machine does not fail
# the test; a delay built into the input fails all three.
check_esc_delay() {  # TERM
    local best=100000 ms
    for _ in 1 2 3; do
        ms=$(esc_delay_ms) || exit 1
        [ "$ms" -lt "$best" ] && best=$ms
        e2e_type 'n'
        e2e_wait_gone "$E2E_WARNING_BANNER"
    done
    [ "$best" -lt 200 ] || e2e_fail "$1: Esc took ${best} ms to show the warning"
}

# Esc followed by other keys, each its own write. A second Esc answers the
# warning (no); an arrow moves the editing position under the warning; F1 shows
# the help page while the warning waits for its answer, and the next key brings
# the warning back. An Esc and a key's sequence that reach the editor in one read
# are rxvt's Alt with that key, and a busy machine may join two of tmux's writes
# into one read, so each Esc is seen taken before a key's sequence follows it.
# (A letter or digit within the short spell after Esc is the terminal's Alt with
# that key, so the answers are typed once the warning shows.)
check_esc_then_keys() {  # TERM
    local t=$1
    wipe "$t"
    # Two Escs at once stay two keys, however they are read.
    e2e_keys Escape
    e2e_keys Escape
    e2e_wait_until "$t: Esc Esc left the warning up" e2e_not_shows "$E2E_WARNING_BANNER"
    e2e_keys Right
    expect_cursor "1 0 1" block "$t: Esc Esc, then an arrow"
    e2e_keys Left
    expect_cursor "0 0 1" block "$t: Esc Esc, then the arrow back"
    e2e_type 'e'
    e2e_wait_row 1 "e" "$t: Esc Esc, then a letter"
    expect_cursor "1 0 1" block "$t: Esc Esc"
    e2e_keys Escape
    e2e_wait_for "$E2E_WARNING_BANNER"
    e2e_keys Down
    e2e_keys Right
    e2e_type 'n'
    e2e_wait_gone "$E2E_WARNING_BANNER"
    expect_cursor "2 1 1" block "$t: Esc, arrows, no"
    e2e_keys Escape
    e2e_wait_for "$E2E_WARNING_BANNER"
    e2e_keys F1
    e2e_wait_for "PRESS F1 TO RETURN"
    e2e_type 'n'  # brings the warning back into view
    e2e_wait_for "$E2E_WARNING_BANNER"
    expect_cursor "47 11 1" block "$t: the warning back after the help page"
    e2e_type 'n'
    e2e_wait_row 25 "$E2E_START_STATUS" "$t: Esc, F1, no"
    e2e_assert_eq "e" "$(e2e_trimmed_row 1)" "$t: nothing typed by the answers"
    expect_cursor "2 1 1" block "$t: Esc, F1, no"
}

# --- Arrows and Enter ------------------------------------------------------------
# From the top left: each step's keys and where the cursor must then be.
MOVES=(
    "Up:0 22"         # row 1 up to row 23
    "Down:0 0"        # row 23 down to row 1
    "Left:79 0"       # column 1 left to column 80
    "Right:0 0"       # column 80 right to column 1
    "Up Right Right:2 22"
    "Enter:0 0"       # Enter on row 23 goes to row 1, column 1
    "Right Right Enter:0 1"
    "Left Left:78 1"  # the row stays
    "Up Up:78 22"
)

check_moves() {  # TERM
    local entry keys want
    wipe "$1"
    for entry in "${MOVES[@]}"; do
        keys=${entry%%:*}
        want=${entry#*:}
        # shellcheck disable=SC2086  # the keys are words
        e2e_keys $keys
        e2e_wait_until "$1: after '$keys' the cursor is not at '$want 1'" e2e_cursor_is "$want 1"
    done
    e2e_assert_blank 1 24 "$1: moves wrote nothing"
}

# --- Colours and glyphs ----------------------------------------------------------
# Three cells by keys: light red on blue, the same blinking, the default pen; then
# glyphs of sets 2, 3 and 4, among them code 27 (an arrow, not an escape) and 127.
check_colours_glyphs() {  # TERM
    wipe "$1"
    e2e_keys F9 c F10 1
    e2e_type 'R'
    e2e_keys F7
    e2e_type 'B'
    e2e_keys F8 F9 7 F10 0
    e2e_type 'W'
    e2e_wait_row 1 "RBW" "$1: coloured cells"
    e2e_wait_row 25 "$E2E_START_STATUS" "$1: pen back to the default"
    e2e_assert_eq "C1-C1b70-" "$(e2e_attr_row 1 | cut -c1-9)" "$1: colours of the cells (fg bg blink)"
    e2e_keys Enter F4
    e2e_type 'A[]\'
    e2e_keys F5
    e2e_type '6a'
    e2e_keys F6
    e2e_type '1-='
    e2e_keys F3
    e2e_wait_row 2 "☺░▒←⌂α┌█■" "$1: glyphs of sets 2, 3 and 4"
    expect_cursor "9 1 1" block "$1: after the glyphs"
}

# --- Type-ahead and pastes --------------------------------------------------------
export_bytes() {  # TEXT: the export of TEXT typed from row 1, column 1 in white on black
    local out="${ESC}[0m${ESC}[2J" i
    for ((i = 0; i < ${#1}; i++)); do
        out+="${ESC}[1;$((i + 1))H${ESC}[40;37m${1:i:1}${ESC}[0m"
    done
    printf '%s\032' "$out"
}

check_export_is() {  # TEXT MESSAGE
    e2e_wait_export "$2"
    cmp -s <(export_bytes "$1") "$E2E_WORK/TESSERAN.SCR" ||
        e2e_fail "$2: TESSERAN.SCR is $(od -An -c "$E2E_WORK/TESSERAN.SCR" | tr -s ' ')"
}

# Keys arriving faster than the editor takes them keep their order, also across
# a function key, a menu and the export in between.
check_type_ahead() {  # TERM
    local t=$1
    wipe "$t"
    rm -f "$E2E_WORK/TESSERAN.SCR"
    # One write: text, F2 as screen sends it, more text, two Left arrows, a letter.
    e2e_type "abc${ESC}OQdef${ESC}[D${ESC}[DX"
    e2e_wait_row 1 "abcdXf" "$t: pasted keys"
    expect_cursor "5 0 1" block "$t: after the pasted keys"
    check_export_is "abc" "$t: F2 inside a paste"

    wipe "$t"
    rm -f "$E2E_WORK/TESSERAN.SCR"
    e2e_hex 61 1b 4f 51  # "a" and F2 in one write
    check_export_is "a" "$t: a, then F2 at once"

    # A menu and what is typed behind it, in one burst.
    e2e_keys F9 c x y z F9 7
    e2e_wait_row 1 "axyz" "$t: keys typed behind the menu"
    e2e_wait_row 25 "$E2E_START_STATUS" "$t: the pen back to white"
    e2e_assert_eq "70-C0-C0-C0-" "$(e2e_attr_row 1 | cut -c1-12)" "$t: colours typed behind the menu"

    # A paste of several rows: newlines arrive as Enter, long text wraps.
    local long
    long=$(printf '%.0s0123456789' {1..9})
    wipe "$t"
    e2e_tmux set-buffer -b e2e -- "first line
second line
$long"
    e2e_tmux paste-buffer -b e2e -t "$E2E_SESSION"
    e2e_wait_row 4 "0123456789" "$t: the paste's wrapped end"
    e2e_assert_eq "first line" "$(e2e_trimmed_row 1)" "$t: pasted row 1"
    e2e_assert_eq "second line" "$(e2e_trimmed_row 2)" "$t: pasted row 2"
    e2e_assert_eq "${long:0:80}" "$(e2e_trimmed_row 3)" "$t: pasted row 3"
    expect_cursor "10 3 1" block "$t: after the paste"
}

# --- Leaving ------------------------------------------------------------------------
# After the exit the pane is back on the normal screen, the cursor shown in its
# normal shape, the tty modes as they were, the exit status 0.
check_left() {  # WHAT
    e2e_assert_eq 0 "$(e2e_wait_held_exit)" "$1: exit status"
    e2e_assert_eq "0 1" "$(e2e_info '#{alternate_on} #{cursor_flag}')" \
        "$1: alternate screen left, cursor shown"
    wait_shape normal "$1: cursor shape given back"
    e2e_tty_restored || e2e_fail "$1: tty modes not restored"
}

check_leaving() {  # TERM
    start_on_canvas "$1" e2e_start_held
    e2e_type 'q'
    e2e_keys Escape
    e2e_wait_for "$E2E_WARNING_BANNER"
    e2e_type 'y'
    check_left "$1: Esc, y"

    start_on_canvas "$1" e2e_start_held
    e2e_type 'q'
    e2e_keys F2 Escape
    check_left "$1: F2, Esc"
    check_export_is "q" "$1: F2 before leaving"
}

for term in screen-256color screen; do
    check_cursor_screens "$term"
    check_esc_delay "$term"
    check_esc_then_keys "$term"
    check_moves "$term"
    check_colours_glyphs "$term"
    check_type_ahead "$term"
    check_leaving "$term"
done

echo "cursor_keys_test: ok"
