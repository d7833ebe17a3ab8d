#!/usr/bin/env bash
# Runs the benchmarks against a build directory (default: build).
set -euo pipefail
build=${1:-build}
echo "== the editor in a pseudo-terminal (TERM=xterm-256color, 80x25)"
"$build/pty_bench" "$build/tesseran" "${IDLE_SECONDS:-10}"
if [ -x "$build/core_bench" ]; then
  echo
  echo "== the editor's commands on the headless terminal"
  "$build/core_bench"
fi
if [ -x "$build/history_bench" ]; then
  echo
  echo "== the undo history"
  "$build/history_bench"
fi
