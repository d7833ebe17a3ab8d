#!/usr/bin/env bash
# Runs the benchmarks against a build directory (default: build).
set -euo pipefail
build=${1:-build}
status=0
for term in xterm-256color xterm tmux-256color; do
  echo "== the editor in a pseudo-terminal (TERM=$term, 80x25)"
  BENCH_TERM=$term "$build/pty_bench" "$build/tesseran" "${IDLE_SECONDS:-10}" || status=1
  echo
done
if [ -x "$build/core_bench" ]; then
  echo "== the editor's commands on the headless terminal"
  "$build/core_bench"
fi
if [ -x "$build/block_bench" ]; then
  echo
  echo "== blocks on a full drawing"
  "$build/block_bench"
fi
if [ -x "$build/history_bench" ]; then
  echo
  echo "== the undo history"
  "$build/history_bench" || status=1
fi
if [ -x "$build/flood_bench" ]; then
  echo
  echo "== flood fill of the tallest drawing"
  "$build/flood_bench" || status=1
fi
if [ -x "$build/reader_bench" ] && [ -x "$build/tesseran-view" ]; then
  echo
  echo "== the loader and the viewer against cat"
  "$build/reader_bench" "$build/tesseran-view" || status=1
fi
cat <<'PEERS'

== for comparison: the figures before the runs and erases, and two peers
(one side-by-side run, 80 x 25 pty, output replayed through an emulator; bytes)
                                         Tesseran before   shortest   aewan
F1 back onto a one-glyph canvas                    5602        ~200     407
full repaint of a one-colour canvas                1972         204       -
Ctrl+B then a colour                               1914         202       -
undo of that                                       1846         141       -
the help page                                      1013         800       -
the Ctrl+B menu                                    1043   726 (558 with rep)
key to screen latency: Tesseran 258 us median (cat 211); a 100,000-character
paste 12x faster than cadubi; history 20 bytes a typed key, 7,392 a Ctrl+B
PEERS
exit $status
