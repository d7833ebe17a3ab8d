# shellcheck shell=bash
# Helpers for end-to-end tests that drive the real binary inside tmux.
#
#   . "$(dirname "$0")/lib.sh"
#   e2e_start 80 25 screen-256color -- "$TESSERAN_BIN"   # width height TERM [LANG] -- command
#   e2e_wait_for "text on screen"          # polls the pane; fails with a dump on timeout
#   e2e_keys Escape F1 C-c                 # tmux key names
#   e2e_type 'literal text'                # typed as is
#   e2e_hex 1b 5b 41                       # raw bytes
#   e2e_screen / e2e_screen_esc            # pane text, without / with colour escapes
#   e2e_row 3                              # one row of the pane (1-based)
#   e2e_trimmed_row 3 / e2e_row_is 3 TEXT  # without trailing blanks / equal to TEXT
#   e2e_wait_row 3 TEXT "what"             # polls until row 3 reads TEXT
#   e2e_assert_blank 1 24 "what"           # rows 1-24 hold nothing but blanks
#   e2e_wait_export "what"                 # a complete TESSERAN.SCR in $E2E_WORK
#   e2e_attrs / e2e_attr_row 3             # colours of every cell, decoded
#   e2e_cursor                             # "x y visible" (0-based, visible 0/1)
#   e2e_resize 60 20
#   e2e_pass_title                         # cuts the title short, waits for the canvas
#   e2e_wait_exit                          # exit status of the command once it ended
#   e2e_running                            # the command is still running
#   e2e_start_held ... ; e2e_wait_held_exit  # the same, with a shell left in the pane
#
# Every test script gets a private tmux server on a socket in its own temporary
# directory (started with -f /dev/null, so no user configuration is read), a fresh
# working directory for the command ($E2E_WORK), and a temporary HOME, TMPDIR and XDG
# directories, all empty at the start; the server and the directory are removed on exit.
#
# The first part of this file is what every harness needs, the xterm one
# (xterm_lib.sh, which sources this file) too: the temporary places, failing with
# a dump of the screen, waiting, the command's clean environment and its exit
# status, the exported file, the decoding of colours. The tmux part starts no
# server until a test starts a command. Panes stay after their command ends
# (remain-on-exit) so that the last screen and the exit status can be checked.
# Needs no terminal and copes with an empty environment, as in CI (run as root).
# The command runs with a clean environment: PATH, HOME, TMPDIR, TERM and LANG only, and the
# sanitizers' *_OPTIONS when the test runs with them.

set -u

[ -n "${PATH:-}" ] || PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export PATH
unset TMUX TMUX_PANE

# ---- Common to every harness ---------------------------------------------------

# The editor's status row at start-up, and the banner of its exit warning.
E2E_START_STATUS="FRGND - WHITE             BKGND - BLACK                         CHRSET - 1"
E2E_WARNING_BANNER="* * * * *   W A R N I N G   * * * * *"

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${TESSERAN_BIN:=$E2E_LIB_DIR/../../build/tesseran}"
: "${E2E_TIMEOUT:=10}"  # seconds a wait may take before the test fails

E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tesseran-e2e.XXXXXX") || exit 1
E2E_WORK=$E2E_TMP/work
mkdir -p "$E2E_WORK" "$E2E_TMP/home" "$E2E_TMP/tmp" "$E2E_TMP/xdg/config" "$E2E_TMP/xdg/data" \
    "$E2E_TMP/xdg/state" "$E2E_TMP/xdg/cache" "$E2E_TMP/xdg/runtime"
chmod 700 "$E2E_TMP/xdg/runtime"
# The editor looks for and keeps an unsaved drawing in HOME and TMPDIR too (its
# directory gone, as at the cleanup): the test's own, empty, never the machine's;
# so are the XDG directories of the tools a test runs (tmux, xterm).
export HOME=$E2E_TMP/home TMPDIR=$E2E_TMP/tmp SHELL=/bin/sh
export XDG_CONFIG_HOME=$E2E_TMP/xdg/config XDG_DATA_HOME=$E2E_TMP/xdg/data \
    XDG_STATE_HOME=$E2E_TMP/xdg/state XDG_CACHE_HOME=$E2E_TMP/xdg/cache \
    XDG_RUNTIME_DIR=$E2E_TMP/xdg/runtime

# What a harness stops on exit (its servers, its terminal), last started first, and
# what it shows of the screen when a test fails.
E2E_ON_EXIT=()
E2E_DUMP=e2e_dump_pane
e2e_cleanup() {
    local i
    for ((i = ${#E2E_ON_EXIT[@]} - 1; i >= 0; i--)); do "${E2E_ON_EXIT[$i]}"; done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

e2e_log() { printf '%s\n' "$*" >&2; }

# Prints the message and the screen, then ends the test as failed.
e2e_fail() {
    e2e_log "FAIL: $*"
    "$E2E_DUMP"
    exit 1
}

e2e_assert_eq() {  # expected actual message
    [ "$1" = "$2" ] || e2e_fail "$3: expected '$1', got '$2'"
}

# Polls until CONDITION (a shell command) succeeds; fails with MESSAGE after TIMEOUT s.
e2e_wait_until() {  # MESSAGE CONDITION...
    local message=$1
    shift
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$message (waited ${E2E_TIMEOUT}s)"
        sleep 0.05
    done
}

# e2e_parse_command TERM [LANG] -- COMMAND [ARG...]
# Sets E2E_TERM, E2E_LANG (C.UTF-8 unless given), E2E_ARGS (the command) and
# E2E_ENV, the env command that gives it a clean environment: PATH, HOME, TERM and
# LANG, and the sanitizers' settings when the test runs with them.
e2e_parse_command() {
    E2E_TERM=$1 E2E_LANG=C.UTF-8
    shift
    if [ "${1:-}" != "--" ]; then
        E2E_LANG=$1
        shift
    fi
    [ "${1:-}" = "--" ] || e2e_fail "missing -- before the command"
    shift
    E2E_ENV=(env -i "PATH=$PATH" "HOME=$HOME" "TMPDIR=$TMPDIR" "TERM=$E2E_TERM" "LANG=$E2E_LANG")
    local var
    for var in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
        [ -n "${!var:-}" ] && E2E_ENV+=("$var=${!var}")
    done
    E2E_ARGS=("$@")
}

# A /bin/sh script that runs its arguments after the first, then notes their exit
# status in the file "exit" of the first, whole or not at all.
E2E_NOTE_EXIT='t=$1; shift; "$@"; echo $? >"$t/exit.new"; mv "$t/exit.new" "$t/exit"'
e2e_exit_noted() { test -s "$E2E_TMP/exit"; }
e2e_noted_exit() {  # waits for the note and prints the status
    e2e_wait_until "the command did not end" e2e_exit_noted
    cat "$E2E_TMP/exit"
}

# Every process, "PID PARENT" a line.
e2e_processes() {
    local stat pid rest fields
    for stat in /proc/[0-9]*/stat; do
        { read -r pid rest <"$stat"; } 2>/dev/null || continue
        rest=${rest##*) }  # the name in parentheses may hold blanks
        read -r -a fields <<<"$rest"  # state, parent, ...
        echo "$pid ${fields[1]}"
    done
}

# TESSERAN.SCR in the command's directory is complete: it ends with the end mark.
e2e_export_done() {
    [ -s "$E2E_WORK/TESSERAN.SCR" ] &&
        [ "$(tail -c 1 "$E2E_WORK/TESSERAN.SCR" | od -An -tx1 | tr -d ' ')" = 1a ]
}
e2e_wait_export() {  # MESSAGE
    e2e_wait_until "$1: no complete TESSERAN.SCR" e2e_export_done
}

# What the command writes to its terminal, kept whole: run it under script(1), whose
# pseudo-terminal passes the keys and the terminal's answers through,
#   e2e_captured "$TESSERAN_BIN" FILE; e2e_start ... -- "${E2E_CAPTURED[@]}"
# e2e_capture_size waits until nothing has come for a moment and prints the bytes
# so far (script's own first line among them); e2e_capture_from N prints what came
# after the first N.
E2E_CAPTURE=$E2E_TMP/output
e2e_captured() { E2E_CAPTURED=(script -qfc "$(printf '%q ' "$@")" "$E2E_CAPTURE"); }
e2e_capture_size() {
    local before=-1 now deadline=$((SECONDS + E2E_TIMEOUT))
    now=$(stat -c %s "$E2E_CAPTURE" 2>/dev/null || echo 0)
    until [ "$now" = "$before" ]; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the output never settled"
        sleep 0.3
        before=$now
        now=$(stat -c %s "$E2E_CAPTURE")
    done
    echo "$now"
}
e2e_capture_from() { tail -c +$(($1 + 1)) "$E2E_CAPTURE"; }

# Presses F3 until SHOWS (a harness's e2e_shows) finds the status row: F3 ends the
# title's wait and, on the canvas, only selects glyph set 1, the set in use from
# start-up, so it is safe to send whether the title is still up or has just ended.
e2e_press_past_title() {  # SHOWS KEYS PAUSE
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until "$1" "FRGND - "; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the canvas never came up"
        "$2" F3
        sleep "$3"
    done
}

# The colours of every cell of a screen, decoded from its SGR escapes on standard
# input (a pane's capture-pane -e, an xterm's print): one line per row, three
# characters per cell: foreground 0-F and background 0-7 as PC colour numbers (blue
# 1, red 4; bright = base + 8), then "b" when the cell blinks, else "-". Bold on a base colour counts as its bright form, as 8-colour terminals
# show it; "?" stands for the terminal's default colour. Cells past the end of a
# captured line are blank and show as "...". Renditions carry from one line to the
# next (tmux), or each line starts plain (an xterm's print).
e2e_decode_attrs() {  # carry | line
    perl -e '
        my $per_line = $ARGV[0] eq "line";
        @ARGV = ();
        binmode STDIN, ":utf8";
        my @pc = (0, 4, 2, 6, 1, 5, 3, 7);    # ANSI colour 0-7 -> PC colour
        my ($fg, $bg, $bold, $blink) = (-1, -1, 0, 0);
        sub sgr {
            my @p = split /;/, $_[0], -1;
            @p = (0) unless @p;
            while (@p) {
                my $n = shift @p;
                $n = 0 if $n eq "";
                if ($n == 0) { ($fg, $bg, $bold, $blink) = (-1, -1, 0, 0) }
                elsif ($n == 1) { $bold = 1 }
                elsif ($n == 22) { $bold = 0 }
                elsif ($n == 5) { $blink = 1 }
                elsif ($n == 25) { $blink = 0 }
                elsif ($n >= 30 && $n <= 37) { $fg = $n - 30 }
                elsif ($n >= 90 && $n <= 97) { $fg = $n - 90 + 8 }
                elsif ($n == 39) { $fg = -1 }
                elsif ($n >= 40 && $n <= 47) { $bg = $n - 40 }
                elsif ($n >= 100 && $n <= 107) { $bg = $n - 100 + 8 }
                elsif ($n == 49) { $bg = -1 }
                elsif ($n == 38 || $n == 48) {
                    my $kind = shift @p // 0;
                    my $v = $kind == 5 ? (shift @p // 0) : (splice(@p, 0, 3), 256)[-1];
                    $v = -2 if $v > 15;
                    if ($n == 38) { $fg = $v } else { $bg = $v }
                }
            }
        }
        sub colour {
            my ($c, $boldens) = @_;
            return "?" if $c == -1;
            return "x" if $c < -1;
            $c |= 8 if $boldens && $bold;
            return sprintf "%X", $pc[$c & 7] + ($c & 8);
        }
        while (my $line = <STDIN>) {
            chomp $line;
            ($fg, $bg, $bold, $blink) = (-1, -1, 0, 0) if $per_line;
            my $out = "";
            my $cells = 0;
            while (length $line) {
                if ($line =~ s/^\e\[([0-9;]*)m//) { sgr($1); next }
                if ($line =~ s/^\e[^a-zA-Z]*[a-zA-Z]//) { next }
                $line =~ s/^.//s;
                $out .= colour($fg, 1) . colour($bg, 0) . ($blink ? "b" : "-");
                $cells++;
            }
            print $out, "..." x (80 - $cells), "\n";
        }' "$1"
}

# ---- tmux -----------------------------------------------------------------------

E2E_SOCKET=$E2E_TMP/tmux.sock
E2E_SESSION=e2e

# tmux on the private socket, in a UTF-8 locale whatever the caller's.
e2e_tmux() {
    LC_ALL=C.UTF-8 tmux -u -S "$E2E_SOCKET" -f /dev/null "$@"
}
# Stops the server and waits a moment for what ran in its panes: a program that
# writes on its way out (a kept drawing) must be done before $E2E_TMP goes.
e2e_stop_tmux() {
    local panes pids
    panes=$(e2e_tmux list-panes -a -F '#{pane_pid}' 2>/dev/null | tr '\n' ' ')
    pids=$(e2e_processes | awk -v panes=" $panes" '
        { parent[$1] = $2 }
        END {
            for (p in parent)
                for (q = p; q in parent; q = parent[q])
                    if (index(panes, " " q " ")) { print p; break }
        }')
    e2e_tmux kill-server >/dev/null 2>&1
    local deadline=$((SECONDS + 5)) pid
    for pid in $pids; do
        while [ -e "/proc/$pid" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
    done
}

e2e_dump_pane() {
    e2e_tmux has-session -t "$E2E_SESSION" 2>/dev/null || return 0
    e2e_log "--- pane (cursor $(e2e_cursor), $(e2e_info '#{pane_width}x#{pane_height}')) ---"
    e2e_screen >&2
    e2e_log "--- end of pane ---"
}

# e2e_start WIDTH HEIGHT TERM [LANG] -- COMMAND [ARG...]
# Starts COMMAND in a new session of that size, in $E2E_WORK, replacing any earlier one.
# A shell in the pane notes the exit status in a file: tmux 3.3 marks a pane dead when
# its output ends and, when that comes before it has reaped the command, never learns
# the status at all.
e2e_start() {
    rm -f "$E2E_TMP/exit"
    e2e_launch_under "$E2E_NOTE_EXIT" "$@"
}

# e2e_launch_under SCRIPT WIDTH HEIGHT TERM [LANG] -- COMMAND [ARG...]
# Launches COMMAND under a small /bin/sh SCRIPT, which gets $E2E_TMP as $1 and the
# command as the rest of its arguments.
e2e_launch_under() {
    local script=$1 args=()
    shift
    while [ "$1" != "--" ]; do
        args+=("$1")
        shift
    done
    shift
    e2e_launch "${args[@]}" -- /bin/sh -c "$script" sh "$E2E_TMP" "$@"
}

e2e_launch() {
    local width=$1 height=$2 cmd
    shift 2
    e2e_parse_command "$@"
    # for tmux's /bin/sh: printf %q must not meet a newline
    cmd=$(printf '%q ' exec "${E2E_ENV[@]}" "${E2E_ARGS[@]}")
    e2e_tmux kill-session -t "$E2E_SESSION" >/dev/null 2>&1
    [[ " ${E2E_ON_EXIT[*]} " == *" e2e_stop_tmux "* ]] || E2E_ON_EXIT+=(e2e_stop_tmux)
    e2e_tmux start-server \; set-option -g exit-empty off \; set-option -g remain-on-exit on \
        || e2e_fail "cannot start tmux"
    e2e_tmux new-session -d -s "$E2E_SESSION" -x "$width" -y "$height" -c "$E2E_WORK" "$cmd" \
        || e2e_fail "cannot start a tmux session for: $*"
}

# e2e_start_held WIDTH HEIGHT TERM [LANG] -- COMMAND [ARG...]
# As e2e_start, but a shell stays in the pane after the command and prints
# "[exit STATUS]": a dead pane no longer reports the terminal's modes, a live one
# shows whether the command restored them. The shell also notes the tty modes
# before and after the command (see e2e_tty_restored).
e2e_start_held() {
    rm -f "$E2E_TMP/tty.before" "$E2E_TMP/tty.after"
    local hold='t=$1; shift; stty -g >"$t/tty.before"; "$@"; s=$?; stty -g >"$t/tty.after";'
    hold+=' echo "[exit $s]"; exec sleep 100000'
    e2e_launch_under "$hold" "$@"
}

# After a held command ended: the tty modes are the ones it started with.
e2e_tty_restored() {
    [ -s "$E2E_TMP/tty.before" ] && cmp -s "$E2E_TMP/tty.before" "$E2E_TMP/tty.after"
}

# Waits for a held command to end and prints its exit status.
e2e_wait_held_exit() {
    e2e_wait_until "the command did not end" e2e_shows "[exit "
    e2e_screen | sed -n 's/.*\[exit \([0-9]*\)\].*/\1/p' | tail -n 1
}

e2e_info() {  # FORMAT: a tmux format for the pane, e.g. '#{pane_pid}'
    e2e_tmux display-message -p -t "$E2E_SESSION" "$1"
}

e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
e2e_type() { e2e_tmux send-keys -t "$E2E_SESSION" -l -- "$1"; }
e2e_hex() { e2e_tmux send-keys -t "$E2E_SESSION" -H "$@"; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
e2e_screen_esc() { e2e_tmux capture-pane -p -e -t "$E2E_SESSION"; }
e2e_row() { e2e_screen | sed -n "${1}p"; }
e2e_row_esc() { e2e_screen_esc | sed -n "${1}p"; }
e2e_trimmed_row() { e2e_row "$1" | sed 's/ *$//'; }
e2e_row_is() { [ "$(e2e_trimmed_row "$1")" = "$2" ]; }  # ROW TEXT

# Rows FROM-TO with every blank taken out: empty when nothing is drawn there.
e2e_rows_text() { e2e_screen | sed -n "${1},${2}p" | tr -d ' \n'; }
e2e_rows_blank() { [ -z "$(e2e_rows_text "$1" "$2")" ]; }
e2e_assert_blank() {  # FROM TO MESSAGE
    e2e_assert_eq "" "$(e2e_rows_text "$1" "$2")" "$3"
}

# "x y flag": cursor column and row from 0, and 1 when the cursor is shown.
e2e_cursor() { e2e_info '#{cursor_x} #{cursor_y} #{cursor_flag}'; }

e2e_resize() {  # WIDTH HEIGHT
    e2e_tmux resize-window -t "$E2E_SESSION" -x "$1" -y "$2"
}

# The command's process id: the child of the shell that started it.
e2e_pid() {
    e2e_processes | awk -v pane="$(e2e_info '#{pane_pid}')" '$2 == pane { print $1; exit }'
}

# The command is still running: the pane's shell has a child and it runs the program
# (a held pane's shell runs stty once the command has ended).
e2e_running() {  # [PROGRAM], by default $TESSERAN_BIN
    local pid
    pid=$(e2e_pid)
    [ -n "$pid" ] && [ "$(readlink "/proc/$pid/exe")" = "$(readlink -f "${1:-$TESSERAN_BIN}")" ]
}

e2e_shows() { e2e_screen | grep -qF -- "$1"; }
e2e_wait_for() { e2e_wait_until "pane never showed '$1'" e2e_shows "$1"; }

e2e_not_shows() { ! e2e_shows "$1"; }
e2e_wait_gone() { e2e_wait_until "pane still shows '$1'" e2e_not_shows "$1"; }

e2e_wait_row() {  # ROW TEXT MESSAGE
    e2e_wait_until "$3: row $1 never read '$2'" e2e_row_is "$1" "$2"
}

e2e_cursor_is() { [ "$(e2e_cursor)" = "$1" ]; }
e2e_wait_cursor() {  # "x y flag"
    e2e_wait_until "cursor never reached '$1'" e2e_cursor_is "$1"
}

# tmux marks the pane dead when its output ends and learns the exit status only
# when it reaps the command, a moment later: wait for both.
e2e_dead() { [ "$(e2e_info '#{pane_dead}')" = 1 ]; }

# Waits for the command (started by e2e_start) to end and prints its exit status,
# 128 + the signal when a signal ended it.
e2e_wait_exit() {
    e2e_noted_exit >/dev/null
    e2e_wait_until "the pane did not close after the command" e2e_dead
    cat "$E2E_TMP/exit"
}

# The command has drawn its first frame: full-screen programs switch the pane to the
# alternate screen when they do.
e2e_started() { [ "$(e2e_info '#{alternate_on}')" = 1 ]; }
e2e_wait_started() { e2e_wait_until "the program never drew its screen" e2e_started; }

# Cuts the title screen short and waits for the canvas.
e2e_pass_title() {
    e2e_wait_started
    e2e_press_past_title e2e_shows e2e_keys 0.1
}

# The same on a terminal without an alternate screen (linux, vt100, a bare entry),
# where nothing tells that the program has started but its title: F3 goes only once
# the title is up.
e2e_pass_title_seen() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until e2e_shows "FRGND - "; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the canvas never came up"
        e2e_shows "The Tesseran" && e2e_keys F3
        sleep 0.1
    done
}

# The colours of every cell of the pane (see e2e_decode_attrs).
e2e_attrs() { e2e_screen_esc | e2e_decode_attrs carry; }
e2e_attr_row() { e2e_attrs | sed -n "${1}p"; }

[ -x "$TESSERAN_BIN" ] || e2e_fail "no binary at TESSERAN_BIN=$TESSERAN_BIN"
# The command runs in $E2E_WORK: a relative path would no longer lead to it.
TESSERAN_BIN=$(cd "$(dirname "$TESSERAN_BIN")" && pwd)/$(basename "$TESSERAN_BIN")
