#!/usr/bin/env bash
# --vga-palette: the bytes the terminal gets. Where the entry can change colours
# (ccc), the 16 colours are set to the VGA text mode's through its initc (the PC's
# brown is terminal colour 3, its bright blue 12) when the editor takes the
# terminal, and its own colours are put back (oc) on every way out: at a stop,
# again at the continue, at the exit and at an ending signal. Without the option,
# or without ccc, no colour is touched. The viewer shows its picture in the VGA
# palette until a key, or Ctrl+C, ends it.
. "$(dirname "$0")/lib.sh"
: "${TESSERAN_VIEW_BIN:=$E2E_LIB_DIR/../../build/tesseran-view}"

# The VGA colours in terminal colour order.
VGA=(000000 AA0000 00AA00 AA5500 0000AA AA00AA 00AAAA AAAAAA
    555555 FF5555 55FF55 FFFF55 5555FF FF55FF 55FFFF FFFFFF)

palette_xterm() {
    local n c
    for n in "${!VGA[@]}"; do
        c=${VGA[$n]}
        printf '\033]4;%d;rgb:%s/%s/%s\033\\' "$n" "${c:0:2}" "${c:2:2}" "${c:4:2}"
    done
}
palette_linux() {
    local n
    for n in "${!VGA[@]}"; do printf '\033]P%x%s' "$n" "${VGA[$n],,}"; done
}

# The program's output from its first byte: it starts once pipe-pane is there.
launch_piped() {  # TERM PROGRAM ARG...
    local term=$1
    shift
    rm -f "$E2E_TMP/out" "$E2E_TMP/go"
    mkfifo "$E2E_TMP/go"
    e2e_launch_under 'read -r go <"$1/go"; shift; exec "$@"' 80 25 "$term" -- "$@"
    e2e_tmux pipe-pane -t "$E2E_SESSION" -O "cat >$E2E_TMP/out"
    echo go >"$E2E_TMP/go"
}

start_piped() {  # TERM ARG...: the editor, up to its canvas
    local term=$1
    shift
    launch_piped "$term" "$TESSERAN_BIN" "$@"
    e2e_pass_title_seen
}

# The output as a word per palette change: P the VGA palette set, R the terminal's
# own put back, ? any other colour setting.
palette_changes() {  # SET RESET
    SET=$1 RESET=$2 perl -0777 -ne '
        my ($set, $reset) = (quotemeta $ENV{SET}, quotemeta $ENV{RESET});
        while (/($set|$reset|\e\](?:4;|104|P|R))/g) {
            print $1 eq $ENV{SET} ? "P" : $1 eq $ENV{RESET} ? "R" : "?";
        }' "$E2E_TMP/out"
}

finish_by_keys() {
    e2e_keys Escape
    e2e_wait_for "W A R N I N G"
    e2e_type y
    e2e_wait_until "the editor did not end" e2e_dead
}

# xterm-256color: start, a stop and continue (no job-control shell here, so the
# stop goes through both steps at once), the exit.
start_piped xterm-256color --vga-palette
kill -TSTP "$(e2e_info '#{pane_pid}')"
e2e_type A
e2e_wait_row 1 A "after the stop"
finish_by_keys
e2e_assert_eq PRPR "$(palette_changes "$(palette_xterm)" $'\033]104\007')" \
    "xterm-256color: palette set and put back"

# linux: its own initc and oc, and an ending signal.
start_piped linux --vga-palette
kill -TERM "$(e2e_info '#{pane_pid}')"
e2e_wait_until "linux: the editor did not end" e2e_dead
e2e_assert_eq PR "$(palette_changes "$(palette_linux)" $'\033]R')" \
    "linux: palette set and put back"

# Without the option, and on an entry without ccc, the colours are left alone.
for run in "xterm-256color" "screen-256color --vga-palette"; do
    read -r -a args <<<"$run"
    start_piped "${args[@]}"
    finish_by_keys
    e2e_assert_eq "" "$(palette_changes NONE NONE)" "$run: colours left alone"
done
# The viewer: the picture in the VGA palette until a key, or until Ctrl+C.
printf '\033[0m\033[2J\033[1;1H\033[46;37mA\033[0m\032' >"$E2E_WORK/a.scr"
for key in x C-c; do
    launch_piped xterm-256color "$TESSERAN_VIEW_BIN" --vga-palette a.scr
    e2e_wait_for A
    e2e_assert_eq P "$(palette_changes "$(palette_xterm)" $'\033]104\007')" \
        "viewer: the palette while the picture shows"
    e2e_keys "$key"
    e2e_wait_until "viewer: did not end after $key" e2e_dead
    e2e_assert_eq PR "$(palette_changes "$(palette_xterm)" $'\033]104\007')" \
        "viewer: the palette put back after $key"
done
echo "vga_palette_test: ok"
