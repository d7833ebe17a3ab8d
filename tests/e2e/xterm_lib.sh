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
#   xt_row 3 / xt_attr_row 3        # one row's text / colours, as e2e_attr_row shows them
#   xt_wait_exit                    # exit status of the command once it ended
#   xt_pid                          # process id of $TESSERAN_BIN under this xterm
#
# Every test script gets its own X server on a display of its own (Xvfb picks a
# free one), its own xterm started with -xrm resources only (no user resources:
# XENVIRONMENT and HOME point at empty places), a working directory ($XT_WORK)
# and a temporary HOME; all of it is stopped and removed on exit. XT_XTERM_OPTS
# (an array) adds xterm options, e.g. resources a test wants to vary.
#
# The screen is read back with xterm's own print action (bound to Ctrl+Shift+F12,
# printAttributes 2: each cell with its full SGR), written to a file by the
# printerCommand: it is what the xterm holds, not what we sent.

set -u

[ -n "${PATH:-}" ] || PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export PATH

XT_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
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
mkdir -p "$XT_WORK" "$XT_TMP/home"
export HOME=$XT_TMP/home XENVIRONMENT=$XT_TMP/no-resources

xt_stop_xterm() {
    if [ -n "$XT_XTERM_PID" ]; then
        kill "$XT_XTERM_PID" 2>/dev/null
        wait "$XT_XTERM_PID" 2>/dev/null
    fi
    XT_XTERM_PID=
}

xt_cleanup() {
    xt_stop_xterm
    if [ -n "$XT_XVFB_PID" ]; then
        kill "$XT_XVFB_PID" 2>/dev/null
        wait "$XT_XVFB_PID" 2>/dev/null
    fi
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
# a clean environment (PATH, HOME, TERM, LANG), and gives that xterm the focus.
xt_start() {
    local term=$1 lang=C.UTF-8
    shift
    if [ "${1:-}" != "--" ]; then
        lang=$1
        shift
    fi
    [ "${1:-}" = "--" ] || xt_fail "xt_start: missing -- before the command"
    shift
    xt_start_x
    xt_stop_xterm
    rm -f "$XT_TMP/exit"
    local note='cd "$1" || exit 1; t=$2; shift 2; "$@"; echo $? >"$t/exit.new"; mv "$t/exit.new" "$t/exit"'
    xterm -geometry 80x25 -tn "$term" \
        -xrm "XTerm*printerCommand: cat >'$XT_PRINT.new' && mv '$XT_PRINT.new' '$XT_PRINT'" \
        -xrm 'XTerm*printAttributes: 2' \
        -xrm 'XTerm*VT100.translations: #override Ctrl Shift <Key>F12: print()' \
        "${XT_XTERM_OPTS[@]}" \
        -e env -i "PATH=$PATH" "HOME=$HOME" "TERM=$term" "LANG=$lang" \
        /bin/sh -c "$note" sh "$XT_WORK" "$XT_TMP" "$@" >"$XT_TMP/xterm.log" 2>&1 &
    XT_XTERM_PID=$!
    XT_WINDOW=
    xt_wait_until "no xterm window: $(cat "$XT_TMP/xterm.log")" xt_find_window
    xdotool windowfocus --sync "$XT_WINDOW" 2>/dev/null || xt_fail "cannot focus the xterm"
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
xt_row() { xt_screen | sed -n "${1}p"; }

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

# Waits for the command to end and prints its exit status.
xt_wait_exit() {
    xt_wait_until "the command did not end" test -s "$XT_TMP/exit"
    cat "$XT_TMP/exit"
}

[ -x "$TESSERAN_BIN" ] || xt_fail "no binary at TESSERAN_BIN=$TESSERAN_BIN"
TESSERAN_BIN=$(cd "$(dirname "$TESSERAN_BIN")" && pwd)/$(basename "$TESSERAN_BIN")
