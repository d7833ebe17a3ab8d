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
exit $status
