#!/usr/bin/env bash
# Builds the viewer's libFuzzer target with clang, if clang is here.
#   bash tests/viewer/fuzz/build.sh [OUT_DIR]      then   OUT_DIR/screen_player_fuzz -max_total_time=60
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
out="${1:-$root/build/fuzz}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: the fuzz target needs clang's libFuzzer" >&2
  exit 0
fi
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -I"$root/src" \
  -DTESSERAN_VERSION='"fuzz"' \
  "$root/tests/viewer/fuzz/screen_player_fuzz.cpp" \
  "$root"/src/viewer/screen_parser.cpp "$root"/src/viewer/screen_player.cpp \
  "$root"/src/viewer/control_check.cpp "$root"/src/console/cp437.cpp \
  -o "$out/screen_player_fuzz"
echo "$out/screen_player_fuzz"
