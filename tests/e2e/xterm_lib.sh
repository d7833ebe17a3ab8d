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
#   xt_wait_for "text on screen"    # polls the xterm's screen; fails with a dump
#   xt_screen / xt_screen_esc       # the screen, without / with its SGR renditions
#   xt_row 3 / xt_attr_row 3        # one row's text (no trailing blanks) / colours,
#                                   # as e2e_attr_row shows them
#   xt_renditions [ROW]             # bold and reverse video, from the xterm's
#                                   # HTML dump
#   xt_default_background_cells     # cells on the xterm's own background colour
#   xt_pass_title                   # cuts the title short, waits for the canvas
#   xt_matrix_run TERM              # the terminal matrix's drawing, help, export, exit
#   xt_wait_exit                    # exit status of the command once it ended
#   xt_pid                          # process id of $TESSERAN_BIN under this xterm
#
# Every test script gets its own X server on a display of its own (Xvfb picks a
# free one), its own xterm started with -xrm resources only (no user resources:
# XENVIRONMENT and HOME point at empty places) and in the locale the command gets,
# as a user's session would have it, a working directory ($XT_WORK) and a temporary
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

[ -n "${PATH:-}" ] || PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export PATH

XT_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$XT_LIB_DIR/matrix_expected.sh"
: "${TESSERAN_BIN:=$XT_LIB_DIR/../../build/tesseran}"
: "${XT_TIMEOUT:=30}"  # seconds a wait may take: an X server and xterm are slow under load

XT_SKIP=77
XT_XVFB_PID=
XT_XTERM_PID=
XT_WINDOW=
XT_XTERM_OPTS=()

xt_log() { printf '%s\n' "$*" >&2; }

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

XT_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tesseran-xterm.XXXXXX") || exit 1
XT_WORK=$XT_TMP/work
XT_PRINT=$XT_TMP/print.txt
XT_DUMPS=$XT_TMP/dumps  # the xterm's working directory, where its HTML dumps go
mkdir -p "$XT_WORK" "$XT_TMP/home" "$XT_TMP/tmp" "$XT_DUMPS"
export HOME=$XT_TMP/home TMPDIR=$XT_TMP/tmp XENVIRONMENT=$XT_TMP/no-resources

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

xt_cleanup() {
    xt_stop_xterm
    xt_stop_x
    rm -rf "$XT_TMP"
}
trap xt_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

xt_fail() {
    xt_log "FAIL: $*"
    if [ -n "$XT_WINDOW" ] && xt_print 2>/dev/null; then
        xt_log "--- xterm screen ---"
        perl -pe 's/\e#[0-9]//g; s/\e\[[0-9;]*m//g; s/\r$//' "$XT_PRINT" >&2
        xt_log "--- end of screen ---"
    fi
    [ -s "$XT_TMP/xterm.log" ] && xt_log "xterm: $(cat "$XT_TMP/xterm.log")"
    [ -s "$XT_TMP/xvfb.log" ] && xt_log "Xvfb: $(tail -n 5 "$XT_TMP/xvfb.log")"
    xt_log "DISPLAY=${DISPLAY:-}"
    exit 1
}

xt_assert_eq() {  # expected actual message
    [ "$1" = "$2" ] || xt_fail "$3: expected '$1', got '$2'"
}

# Polls until CONDITION succeeds; fails with MESSAGE after XT_TIMEOUT seconds.
xt_wait_until() {  # MESSAGE CONDITION...
    local message=$1
    shift
    local deadline=$((SECONDS + XT_TIMEOUT))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || xt_fail "$message (waited ${XT_TIMEOUT}s)"
        sleep 0.05
    done
}

# The X server, on a display it chooses itself (-displayfd), started once.
xt_start_x() {
    [ -n "$XT_XVFB_PID" ] && return
    rm -f "$XT_TMP/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$XT_TMP/display" \
        >"$XT_TMP/xvfb.log" 2>&1 &
    XT_XVFB_PID=$!
    xt_wait_until "Xvfb did not start: $(cat "$XT_TMP/xvfb.log" 2>/dev/null)" \
        test -s "$XT_TMP/display"
    DISPLAY=:$(head -n 1 "$XT_TMP/display")
    export DISPLAY
}

# xt_start TERM [LANG] -- COMMAND [ARG...]
# Runs COMMAND in a new 80 x 25 xterm (replacing an earlier one) in $XT_WORK, with
# a clean environment (PATH, HOME, TERM, LANG), and gives that xterm the focus. The
# xterm runs in LANG too: in C it is a terminal of 8-bit characters, not UTF-8.
# Its colours are black on white, so that a cell on the xterm's own background
# stands out from the editor's black.
xt_start() {
    local term=$1 lang=C.UTF-8
    shift
    if [ "${1:-}" != "--" ]; then
        lang=$1
        shift
    fi
    [ "${1:-}" = "--" ] || xt_fail "xt_start: missing -- before the command"
    shift
    local try
    for try in 1 2 3; do
        xt_start_x
        xt_stop_xterm
        rm -f "$XT_TMP/exit"
        local note='cd "$1" || exit 1; t=$2; shift 2; "$@"; echo $? >"$t/exit.new"; mv "$t/exit.new" "$t/exit"'
        (cd "$XT_DUMPS" && LC_ALL=$lang exec xterm -geometry 80x25 -tn "$term" -fg black -bg white \
            -xrm "XTerm*printerCommand: cat >'$XT_PRINT.new' && mv '$XT_PRINT.new' '$XT_PRINT'" \
            -xrm 'XTerm*printAttributes: 2' \
            -xrm 'XTerm*VT100.translations: #override Ctrl Shift <Key>F12: print()\n Ctrl Shift <Key>F11: dump-html()' \
            "${XT_XTERM_OPTS[@]}" \
            -e env -i "PATH=$PATH" "HOME=$HOME" "TMPDIR=$TMPDIR" "TERM=$term" "LANG=$lang" \
            /bin/sh -c "$note" sh "$XT_WORK" "$XT_TMP" "$@") >"$XT_TMP/xterm.log" 2>&1 &
        XT_XTERM_PID=$!
        XT_WINDOW=
        xt_wait_until "no xterm window" xt_window_or_gone
        [ -n "$XT_WINDOW" ] && break
        # With many tests at once, an X server of another test that is going away
        # can still answer on the display number this one was given, and the xterm
        # cannot open it: a new X server gets a new number.
        xt_log "try $try: the xterm could not open $DISPLAY; starting another X server"
        xt_stop_x
    done
    [ -n "$XT_WINDOW" ] || xt_fail "no xterm window"
    xdotool windowfocus --sync "$XT_WINDOW" 2>/dev/null || xt_fail "cannot focus the xterm"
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

# Has the xterm print its screen and waits for the file.
xt_print() {
    rm -f "$XT_PRINT"
    xdotool key --clearmodifiers ctrl+shift+F12
    local deadline=$((SECONDS + XT_TIMEOUT))
    until [ -e "$XT_PRINT" ]; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.02
    done
}

# The printed screen: one line per row, trailing blanks as the xterm keeps them.
xt_screen_esc() {
    xt_print || xt_fail "the xterm did not print its screen"
    perl -pe 's/\e#[0-9]//g; s/\r$//' "$XT_PRINT"
}
xt_screen() { xt_screen_esc | perl -pe 's/\e\[[0-9;]*m//g'; }
# Without its trailing blanks: the print keeps those that were written as blanks.
xt_row() { xt_screen | sed -n "${1}p" | sed 's/ *$//'; }

xt_shows() { xt_screen | grep -qF -- "$1"; }
xt_wait_for() { xt_wait_until "the xterm never showed '$1'" xt_shows "$1"; }

# The colours of every printed cell, three characters each as e2e_attrs gives
# them: foreground and background as PC colour numbers (bold on a base colour
# counts as its bright form), then "b" for blink or "-".
xt_attrs() {
    xt_screen_esc | perl -e '
        binmode STDIN, ":utf8";
        my @pc = (0, 4, 2, 6, 1, 5, 3, 7);
        while (my $line = <STDIN>) {
            chomp $line;
            my ($fg, $bg, $bold, $blink) = (-1, -1, 0, 0);
            my $out = "";
            while (length $line) {
                if ($line =~ s/^\e\[([0-9;]*)m//) {
                    for my $n (split /;/, ($1 eq "" ? "0" : $1)) {
                        if ($n == 0) { ($fg, $bg, $bold, $blink) = (-1, -1, 0, 0) }
                        elsif ($n == 1) { $bold = 1 }
                        elsif ($n == 5) { $blink = 1 }
                        elsif ($n >= 30 && $n <= 37) { $fg = $n - 30 }
                        elsif ($n >= 90 && $n <= 97) { $fg = $n - 90 + 8 }
                        elsif ($n >= 40 && $n <= 47) { $bg = $n - 40 }
                    }
                    next;
                }
                $line =~ s/^.//s;
                my $f = $fg < 0 ? "?" : sprintf "%X", $pc[$fg & 7] + (($fg & 8) || ($bold ? 8 : 0));
                my $b = $bg < 0 ? "?" : $pc[$bg];
                $out .= $f . $b . ($blink ? "b" : "-");
            }
            print $out, "\n";
        }'
}
xt_attr_row() { xt_attrs | sed -n "${1}p"; }

# The process id of PROGRAM (by default $TESSERAN_BIN) among the xterm's
# descendants, or nothing.
xt_pid() {
    local want tree=" $XT_XTERM_PID " grew=1 stat pid rest fields
    want=$(readlink -f "${1:-$TESSERAN_BIN}")
    while [ "$grew" = 1 ]; do
        grew=0
        for stat in /proc/[0-9]*/stat; do
            { read -r pid rest <"$stat"; } 2>/dev/null || continue
            rest=${rest##*) }  # the name in parentheses may hold blanks
            read -r -a fields <<<"$rest"  # state, parent, ...
            case $tree in *" $pid "*) continue ;; esac
            case $tree in *" ${fields[1]} "*) tree+="$pid " grew=1 ;; esac
        done
    done
    for pid in $tree; do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$want" ] && echo "$pid" && return
    done
}

# Has the xterm dump its screen as HTML and prints the dump's file name. The file is
# named after the second it was made in; the directory holds only the newest one.
xt_dump_html() {
    rm -f "$XT_DUMPS"/*
    xdotool key --clearmodifiers ctrl+shift+F11
    local deadline=$((SECONDS + XT_TIMEOUT)) file
    while :; do
        file=$(ls "$XT_DUMPS"/*html 2>/dev/null | head -n 1)
        [ -n "$file" ] && tail -n 1 "$file" | grep -q '</html>' && break
        [ "$SECONDS" -lt "$deadline" ] || xt_fail "the xterm did not dump its screen"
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

XT_STATUS_TEXT="FRGND - WHITE             BKGND - BLACK                         CHRSET - 1"

# Cuts the title short: F3 ends its wait, and on the canvas selects set 1 again.
# Polls the screen, not the alternate screen, which not every TERM has.
xt_pass_title() {
    local deadline=$((SECONDS + XT_TIMEOUT))
    until xt_shows "FRGND - "; do
        [ "$SECONDS" -lt "$deadline" ] || xt_fail "the canvas never came up"
        xt_keys F3
        sleep 0.2
    done
}

xt_export_done() {
    [ -s "$XT_WORK/TESSERAN.SCR" ] && [ "$(tail -c 1 "$XT_WORK/TESSERAN.SCR" | od -An -tx1 | tr -d ' ')" = 1a ]
}

# F2, a wait for the complete file, and a copy of it in FILE.
xt_export_to() {  # NAME FILE
    rm -f "$XT_WORK/TESSERAN.SCR"
    xt_keys F2
    xt_wait_until "$1: no complete TESSERAN.SCR after F2" xt_export_done
    cp "$XT_WORK/TESSERAN.SCR" "$2"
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
    xt_wait_until "the pen never came back to white on black" \
        eval '[ "$(xt_row 25)" = "$XT_STATUS_TEXT" ] && [ "$(xt_row ${#XT_BACKGROUNDS[@]})" = "$DRAWN_ROW" ]'
}

# The drawing cell by cell, and every cell of the screen on the editor's colours:
# none on the xterm's own white.
xt_matrix_check_drawing() {  # TERM
    local i rows=${#XT_BACKGROUNDS[@]}
    for i in "${!XT_BACKGROUNDS[@]}"; do
        xt_assert_eq "$DRAWN_ROW" "$(xt_row $((i + 1)))" "$1: text of row $((i + 1))"
        xt_assert_eq "$(matrix_expected_attrs "${XT_BACKGROUNDS[$i]}")" \
            "$(xt_attr_row $((i + 1)) | cut -c1-96)" "$1: colours of row $((i + 1)) (fg bg blink per cell)"
    done
    xt_assert_eq "" "$(xt_screen | sed -n "$((rows + 1)),24p" | tr -d ' \n')" "$1: rows $((rows + 1))-24 blank"
    xt_assert_eq "$XT_STATUS_TEXT" "$(xt_row 25)" "$1: status row"
    xt_assert_eq "70-70-70-70-70-70-70-70-" "$(xt_attr_row 25 | cut -c1-24)" "$1: status colours"
    xt_assert_eq "" "$(xt_default_background_cells)" "$1: cells on the xterm's own background"
}

# A few rows of the help page, exactly, and its colours.
xt_matrix_check_help() {  # TERM [ARROWS]
    local row text
    xt_keys F1
    xt_wait_for "PRESS F1 TO RETURN"
    while IFS=$'\t' read -r row text; do
        xt_assert_eq "$text" "$(xt_row "$row")" "$1: help row $row"
    done < <(matrix_help_rows "${2:-}")
    xt_assert_eq "70-70-70-70-70-" "$(xt_attr_row 15 | cut -c1-15)" "$1: help text colours"
    xt_assert_eq "" "$(xt_default_background_cells)" "$1: help cells on the xterm's own background"
    xt_keys F1
    xt_wait_for "$XT_STATUS_TEXT"
}

xt_matrix_check_export() {  # TERM
    xt_export_to "$1" "$XT_TMP/export.scr"
    matrix_expected_export "${XT_BACKGROUNDS[@]}" >"$XT_TMP/expected.scr"
    cmp "$XT_TMP/expected.scr" "$XT_TMP/export.scr" >&2 || xt_fail "$1: TESSERAN.SCR differs from the drawing's bytes"
}

# Exported and unchanged since: Esc leaves without the warning.
xt_matrix_check_exit() {  # TERM
    xt_keys Escape
    xt_assert_eq 0 "$(xt_wait_exit)" "$1: exit status after Esc"
}

xt_matrix_run() {  # TERM
    xt_start "$1" -- "$TESSERAN_BIN"
    xt_pass_title
    xt_assert_eq "$XT_STATUS_TEXT" "$(xt_row 25)" "$1: status row at start"
    xt_matrix_draw
    xt_matrix_check_drawing "$1"
    xt_matrix_check_help "$1"
    xt_matrix_check_export "$1"
    xt_matrix_check_exit "$1"
    xt_log "ok: $1"
}

# Waits for the command to end and prints its exit status.
xt_wait_exit() {
    xt_wait_until "the command did not end" test -s "$XT_TMP/exit"
    cat "$XT_TMP/exit"
}

[ -x "$TESSERAN_BIN" ] || xt_fail "no binary at TESSERAN_BIN=$TESSERAN_BIN"
TESSERAN_BIN=$(cd "$(dirname "$TESSERAN_BIN")" && pwd)/$(basename "$TESSERAN_BIN")
