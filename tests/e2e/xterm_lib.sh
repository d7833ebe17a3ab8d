# shellcheck shell=bash
# Helpers for end-to-end tests in a real xterm on a virtual X display (Xvfb), for
# what tmux cannot show: how a stock xterm decodes our output and what it sends
# for keys (Alt and Meta, the mouse).
#
#   . "$(dirname "$0")/xterm_lib.sh"
#   xt_require                      # skips the test (status 77) without Xvfb/xterm/xdotool
#   xt_start xterm-256color -- "$TESSERAN_BIN"   # TERM [LANG] -- COMMAND [ARG...]
#   xt_keys F1 ctrl+b Escape        # xdotool key names, sent one after another
#   xt_type 'literal text'
#   xt_click 5 10 3                 # a click on row 5, column 10 (3: the right button)
#   xt_wait_for "text on screen"    # polls the xterm's screen; fails with a dump
#   xt_screen / xt_screen_esc       # the screen, without / with its SGR renditions
#   xt_row 3 / xt_attr_row 3        # one row's text (no trailing blanks) / colours,
#                                   # as e2e_attr_row shows them
#   xt_renditions [ROW]             # bold and reverse video, from the xterm's
#                                   # HTML dump
#   xt_default_background_cells     # cells on the xterm's own background colour
#   xt_pass_title                   # cuts the title short, waits for the canvas
#   xt_matrix_run TERM              # the terminal matrix's drawing, help, export, exit
#   e2e_noted_exit                  # exit status of the command once it ended
#   xt_pid                          # process id of $TESSERAN_BIN under this xterm
#
# Every test script gets its own X server on a display of its own (Xvfb picks a
# free one), its own xterm started with -xrm resources only (no user resources:
# XENVIRONMENT and HOME point at empty places) and in the locale the command gets,
# as a user's session would have it, a working directory ($E2E_WORK) and a temporary
# HOME; all of it is stopped and removed on exit. XT_XTERM_OPTS (an array) adds
# xterm options, e.g. resources a test wants to vary.
#
# The screen is read back with xterm's own print action (bound to Ctrl+Shift+F12,
# printAttributes 2: each cell with its full SGR), written to a file by the
# printerCommand: it is what the xterm holds, not what we sent. The print leaves
# out the change back to plain cells without colours (a bold cell and a plain one
# after it print as two bold cells) and blanks never written; the HTML dump
# (dump-html, Ctrl+Shift+F11) shows every cell, bold and colours, but not blink.
# So colours and blink come from the print, reverse video and bold without
# colours, and the colour of cells erased rather than written, from the dump.

set -u

# The steps every harness shares (temporary places, failing, waiting, the command's
# environment and exit status, colours) are lib.sh's; its tmux part stays idle.
: "${E2E_TIMEOUT:=30}"  # seconds a wait may take: an X server and xterm are slow under load
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$E2E_LIB_DIR/matrix_expected.sh"

XT_SKIP=77
XT_XVFB_PID=
XT_XTERM_PID=
XT_WINDOW=
XT_XTERM_OPTS=()

# Exits with the skip status when a tool is missing: the test cannot run here.
xt_require() {
    local tool
    for tool in Xvfb xterm xdotool; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (Debian packages xvfb, xterm, xdotool)"
            exit "$XT_SKIP"
        fi
    done
}

XT_PRINT=$E2E_TMP/print.txt
XT_DUMPS=$E2E_TMP/dumps  # the xterm's working directory, where its HTML dumps go
mkdir -p "$XT_DUMPS"
export XENVIRONMENT=$E2E_TMP/no-resources

xt_stop_xterm() {
    if [ -n "$XT_XTERM_PID" ]; then
        kill "$XT_XTERM_PID" 2>/dev/null
        wait "$XT_XTERM_PID" 2>/dev/null
    fi
    XT_XTERM_PID=
}

xt_stop_x() {
    if [ -n "$XT_XVFB_PID" ]; then
        kill "$XT_XVFB_PID" 2>/dev/null
        wait "$XT_XVFB_PID" 2>/dev/null
    fi
    XT_XVFB_PID=
}

E2E_ON_EXIT+=(xt_stop_x xt_stop_xterm)

# What e2e_fail shows: the xterm's screen, and what the xterm and Xvfb said.
xt_dump() {
    if [ -n "$XT_WINDOW" ] && xt_print 2>/dev/null; then
        e2e_log "--- xterm screen ---"
        perl -pe 's/\e#[0-9]//g; s/\e\[[0-9;]*m//g; s/\r$//' "$XT_PRINT" >&2
        e2e_log "--- end of screen ---"
    fi
    [ -s "$E2E_TMP/xterm.log" ] && e2e_log "xterm: $(cat "$E2E_TMP/xterm.log")"
    [ -s "$E2E_TMP/xvfb.log" ] && e2e_log "Xvfb: $(tail -n 5 "$E2E_TMP/xvfb.log")"
    e2e_log "DISPLAY=${DISPLAY:-}"
}
E2E_DUMP=xt_dump

# The X server, on a display it chooses itself (-displayfd), started once.
xt_start_x() {
    [ -n "$XT_XVFB_PID" ] && return
    rm -f "$E2E_TMP/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$E2E_TMP/display" \
        >"$E2E_TMP/xvfb.log" 2>&1 &
    XT_XVFB_PID=$!
    e2e_wait_until "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log" 2>/dev/null)" \
        test -s "$E2E_TMP/display"
    DISPLAY=:$(head -n 1 "$E2E_TMP/display")
    export DISPLAY
}

# xt_start TERM [LANG] -- COMMAND [ARG...]
# Runs COMMAND in a new 80 x 25 xterm (replacing an earlier one) in $E2E_WORK, with
# the clean environment of e2e_parse_command, and gives that xterm the focus. The
# xterm runs in LANG too: in C it is a terminal of 8-bit characters, not UTF-8.
# Its colours are black on white, so that a cell on the xterm's own background
# stands out from the editor's black.
xt_start() {
    e2e_parse_command "$@"
    local try note='cd "$1" || exit 1; shift; '"$E2E_NOTE_EXIT"
    for try in 1 2 3; do
        xt_start_x
        xt_stop_xterm
        rm -f "$E2E_TMP/exit"
        (cd "$XT_DUMPS" && LC_ALL=$E2E_LANG exec xterm -geometry 80x25 -tn "$E2E_TERM" -fg black -bg white \
            -xrm "XTerm*printerCommand: cat >'$XT_PRINT.new' && mv '$XT_PRINT.new' '$XT_PRINT'" \
            -xrm 'XTerm*printAttributes: 2' \
            -xrm 'XTerm*VT100.translations: #override Ctrl Shift <Key>F12: print()\n Ctrl Shift <Key>F11: dump-html()' \
            "${XT_XTERM_OPTS[@]}" \
            -e "${E2E_ENV[@]}" /bin/sh -c "$note" sh "$E2E_WORK" "$E2E_TMP" "${E2E_ARGS[@]}") \
            >"$E2E_TMP/xterm.log" 2>&1 &
        XT_XTERM_PID=$!
        XT_WINDOW=
        e2e_wait_until "no xterm window" xt_window_or_gone
        [ -n "$XT_WINDOW" ] && break
        # With many tests at once, an X server of another test that is going away
        # can still answer on the display number this one was given, and the xterm
        # cannot open it: a new X server gets a new number.
        e2e_log "try $try: the xterm could not open $DISPLAY; starting another X server"
        xt_stop_x
    done
    [ -n "$XT_WINDOW" ] || e2e_fail "no xterm window"
    xdotool windowfocus --sync "$XT_WINDOW" 2>/dev/null || e2e_fail "cannot focus the xterm"
}

# The xterm has a window, or it has ended (it could not open the display).
xt_window_or_gone() {
    xt_find_window && return
    local state
    state=$(cut -d')' -f2 "/proc/$XT_XTERM_PID/stat" 2>/dev/null | cut -d' ' -f2)
    [ -z "$state" ] || [ "$state" = Z ]
}

xt_find_window() {
    XT_WINDOW=$(xdotool search --onlyvisible --pid "$XT_XTERM_PID" 2>/dev/null | head -n 1)
    [ -n "$XT_WINDOW" ]
}

# Keys go to the focused xterm as real key presses (XTEST), as a user types them;
# xterm ignores synthetic events sent to a window.
xt_keys() { xdotool key --clearmodifiers --delay 15 "$@"; }
xt_type() { xdotool type --clearmodifiers --delay 15 -- "$1"; }

# Clicks BUTTON (1 left, 3 right; left by default) on the xterm's cell ROW, COL
# (from 1), through the pointer as a user would: the middle of the cell, inside the
# xterm's border of 2 pixels.
xt_click() {  # ROW COL [BUTTON]
    local WIDTH HEIGHT x y
    eval "$(xdotool getwindowgeometry --shell "$XT_WINDOW" | grep -E '^(WIDTH|HEIGHT)=')"
    x=$(((2 * $2 - 1) * (WIDTH - 4) / 160 + 2))
    y=$(((2 * $1 - 1) * (HEIGHT - 4) / 50 + 2))
    xdotool mousemove --window "$XT_WINDOW" "$x" "$y" click "${3:-1}"
}

# Has the xterm print its screen and waits for the file.
xt_print() {
    rm -f "$XT_PRINT"
    xdotool key --clearmodifiers ctrl+shift+F12
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until [ -e "$XT_PRINT" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.02
    done
}

# The printed screen: one line per row, trailing blanks as the xterm keeps them.
xt_screen_esc() {
    xt_print || e2e_fail "the xterm did not print its screen"
    perl -pe 's/\e#[0-9]//g; s/\r$//' "$XT_PRINT"
}
xt_screen() { xt_screen_esc | perl -pe 's/\e\[[0-9;]*m//g'; }
# Without its trailing blanks: the print keeps those that were written as blanks.
xt_row() { xt_screen | sed -n "${1}p" | sed 's/ *$//'; }

xt_shows() { xt_screen | grep -qF -- "$1"; }
xt_wait_for() { e2e_wait_until "the xterm never showed '$1'" xt_shows "$1"; }

# The colours of every printed cell, as e2e_attrs gives them; the print starts every
# line with its renditions.
xt_attrs() { xt_screen_esc | e2e_decode_attrs line; }
xt_attr_row() { xt_attrs | sed -n "${1}p"; }

# The process id of PROGRAM (by default $TESSERAN_BIN) among the xterm's
# descendants, or nothing.
xt_pid() {
    local want pid
    want=$(readlink -f "${1:-$TESSERAN_BIN}")
    for pid in $(e2e_processes | awk -v root="$XT_XTERM_PID" '
        { parent[$1] = $2 }
        END {
            for (p in parent) {
                for (q = p; q in parent && q != root; q = parent[q]) {}
                if (q == root && p != root) print p
            }
        }'); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$want" ] && echo "$pid" && return
    done
}

# Has the xterm dump its screen as HTML and prints the dump's file name. The file is
# named after the second it was made in; the directory holds only the newest one.
xt_dump_html() {
    rm -f "$XT_DUMPS"/*
    xdotool key --clearmodifiers ctrl+shift+F11
    local deadline=$((SECONDS + E2E_TIMEOUT)) file
    while :; do
        file=$(ls "$XT_DUMPS"/*html 2>/dev/null | head -n 1)
        [ -n "$file" ] && tail -n 1 "$file" | grep -q '</html>' && break
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the xterm did not dump its screen"
        sleep 0.02
    done
    printf '%s\n' "$file"
}

# Every cell of the HTML dump, one line per row, one word per cell:
# FOREGROUND/BACKGROUND/BOLD as the xterm shows them, colours as six hex digits
# (reverse video shows as the two colours swapped), bold as "b" or "-".
xt_html_cells() {
    local dump
    dump=$(xt_dump_html) || return 1
    perl -e '
        binmode STDOUT, ":utf8";
        my %entity = (lt => "<", gt => ">", amp => "&", quot => "\"", apos => "'\''");
        sub hex6 { join "", map { sprintf "%02x", int($_ * 255 / 100 + 0.5) } @_ }
        open my $in, "<:utf8", $ARGV[0] or die;
        my $html = do { local $/; <$in> };
        my ($pre) = $html =~ m{<pre>(.*)</pre>}s or die "no screen in the dump";
        for my $line (split /\n/, $pre) {
            my @cells;
            while ($line =~ m{<span class=.([^\x27]*).\s+style=.color: rgb\(([\d.]+)%, ([\d.]+)%, ([\d.]+)%\); background: rgb\(([\d.]+)%, ([\d.]+)%, ([\d.]+)%\).>(.*?)</span>}g) {
                my ($classes, $text) = ($1, $8);
                my $cell = hex6($2, $3, $4) . "/" . hex6($5, $6, $7) . "/" . ($classes =~ /\bbd\b/ ? "b" : "-");
                $text =~ s/&(\w+);/$entity{$1}/g;
                $text =~ s/&#(\d+);/chr $1/ge;
                $text =~ s/&#x([0-9a-f]+);/chr hex $1/gie;
                push @cells, ($cell) x length $text;
            }
            print "@cells\n";
        }' "$dump"
}

XT_BLACK=000000
XT_WHITE=ffffff  # the xterm's own background (xt_start sets black on white)

# The bold and reverse video of one row, or of every row, a line each: two
# characters a cell, "B" or "-" for bold, "R" or "-" for reverse video (the xterm's
# own colours swapped); "??" for a cell in any other colours.
xt_renditions() {  # [ROW]
    xt_html_cells | sed -n "${1:-1,\$}p" | awk -v k=$XT_BLACK -v w=$XT_WHITE '
        {
            out = ""
            for (i = 1; i <= NF; i++) {
                split($i, c, "/")
                bold = c[3] == "b" ? "B" : "-"
                if (c[1] == k && c[2] == w) out = out bold "-"
                else if (c[1] == w && c[2] == k) out = out bold "R"
                else out = out "??"
            }
            print out
        }'
}

# The cells, as ROW:COLUMN, that show the xterm's own background: on a screen the
# editor paints black, cells it erased in the terminal's default colours.
xt_default_background_cells() {
    xt_html_cells | awk -v w=$XT_WHITE '
        { for (i = 1; i <= NF; i++) { split($i, c, "/"); if (c[2] == w) printf "%d:%d ", NR, i } }
        END { print "" }' | sed 's/ *$//'
}

# Cuts the title short. Polls the screen, not the alternate screen, which not every
# TERM has.
xt_pass_title() { e2e_press_past_title xt_shows xt_keys 0.2; }

# F2, a wait for the complete file, and a copy of it in FILE.
xt_export_to() {  # NAME FILE
    rm -f "$E2E_WORK/TESSERAN.SCR"
    xt_keys F2
    e2e_wait_until "$1: no complete TESSERAN.SCR after F2" e2e_export_done
    cp "$E2E_WORK/TESSERAN.SCR" "$2"
}

# ---- The terminal matrix (see matrix_expected.sh) ----------------------------
# Three backgrounds, not the eight of the tmux runs: black, and two that tell
# the PC colour order from the ANSI one (1 is ANSI 4, 6 is ANSI 3), at a third of
# the keys' time.
XT_BACKGROUNDS=(0 1 6)

# Row i+1 on background XT_BACKGROUNDS[i]: the 16 foregrounds steady, then blinking.
xt_matrix_draw() {
    local b h keys=()
    for b in "${XT_BACKGROUNDS[@]}"; do
        keys+=(F10 "$b")
        for h in "${HEX_DIGITS[@]}"; do keys+=(F9 "$h" "$h"); done
        keys+=(F7)
        for h in "${HEX_DIGITS[@]}"; do keys+=(F9 "$h" "$h"); done
        keys+=(F8 Return)
    done
    keys+=(F10 0 F9 7)
    xt_keys "${keys[@]}"
    e2e_wait_until "the pen never came back to white on black" \
        eval '[ "$(xt_row 25)" = "$E2E_START_STATUS" ] && [ "$(xt_row ${#XT_BACKGROUNDS[@]})" = "$DRAWN_ROW" ]'
}

# The drawing cell by cell, and every cell of the screen on the editor's colours:
# none on the xterm's own white.
xt_matrix_check_drawing() {  # TERM
    local i rows=${#XT_BACKGROUNDS[@]}
    for i in "${!XT_BACKGROUNDS[@]}"; do
        e2e_assert_eq "$DRAWN_ROW" "$(xt_row $((i + 1)))" "$1: text of row $((i + 1))"
        e2e_assert_eq "$(matrix_expected_attrs "${XT_BACKGROUNDS[$i]}")" \
            "$(xt_attr_row $((i + 1)) | cut -c1-96)" "$1: colours of row $((i + 1)) (fg bg blink per cell)"
    done
    e2e_assert_eq "" "$(xt_screen | sed -n "$((rows + 1)),24p" | tr -d ' \n')" "$1: rows $((rows + 1))-24 blank"
    e2e_assert_eq "$E2E_START_STATUS" "$(xt_row 25)" "$1: status row"
    e2e_assert_eq "70-70-70-70-70-70-70-70-" "$(xt_attr_row 25 | cut -c1-24)" "$1: status colours"
    e2e_assert_eq "" "$(xt_default_background_cells)" "$1: cells on the xterm's own background"
}

# A few rows of the help page, exactly, and its colours.
xt_matrix_check_help() {  # TERM [ARROWS]
    local row text
    xt_keys F1
    xt_wait_for "PRESS F1 TO RETURN"
    while IFS=$'\t' read -r row text; do
        e2e_assert_eq "$text" "$(xt_row "$row")" "$1: help row $row"
    done < <(matrix_help_rows "${2:-}")
    e2e_assert_eq "70-70-70-70-70-" "$(xt_attr_row 15 | cut -c1-15)" "$1: help text colours"
    e2e_assert_eq "" "$(xt_default_background_cells)" "$1: help cells on the xterm's own background"
    xt_keys F1
    xt_wait_for "$E2E_START_STATUS"
}

xt_matrix_check_export() {  # TERM
    xt_export_to "$1" "$E2E_TMP/export.scr"
    matrix_expected_export "${XT_BACKGROUNDS[@]}" >"$E2E_TMP/expected.scr"
    cmp "$E2E_TMP/expected.scr" "$E2E_TMP/export.scr" >&2 || e2e_fail "$1: TESSERAN.SCR differs from the drawing's bytes"
}

# Exported and unchanged since: Esc leaves without the warning.
xt_matrix_check_exit() {  # TERM
    xt_keys Escape
    e2e_assert_eq 0 "$(e2e_noted_exit)" "$1: exit status after Esc"
}

xt_matrix_run() {  # TERM
    xt_start "$1" -- "$TESSERAN_BIN"
    xt_pass_title
    e2e_assert_eq "$E2E_START_STATUS" "$(xt_row 25)" "$1: status row at start"
    xt_matrix_draw
    xt_matrix_check_drawing "$1"
    xt_matrix_check_help "$1"
    xt_matrix_check_export "$1"
    xt_matrix_check_exit "$1"
    e2e_log "ok: $1"
}

