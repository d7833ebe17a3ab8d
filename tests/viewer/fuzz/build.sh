#!/usr/bin/env bash
# Builds the libFuzzer targets of the viewer and of the screen reader with clang,
# if clang is here.
#   bash tests/viewer/fuzz/build.sh [OUT_DIR]
#   then  OUT_DIR/screen_player_fuzz -max_total_time=60
#   and   OUT_DIR/screen_reader_fuzz -max_total_time=60
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
out="${1:-$root/build/fuzz}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: the fuzz targets need clang's libFuzzer" >&2
  exit 0
fi
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" -I"$root/tests" -DTESSERAN_VERSION='"fuzz"')
reader=("$root"/src/export/screen_reader.cpp "$root"/src/export/load_screen.cpp
        "$root"/src/editor/ansi_colours.cpp "$root"/src/console/io_result.cpp)
clang++ "${flags[@]}" "$root/tests/viewer/fuzz/screen_player_fuzz.cpp" \
  "$root"/src/viewer/screen_player.cpp "$root"/src/viewer/control_check.cpp \
  "$root"/src/console/cp437.cpp "${reader[@]}" -o "$out/screen_player_fuzz"
clang++ "${flags[@]}" "$root/tests/viewer/fuzz/screen_reader_fuzz.cpp" \
  "$root"/src/export/export_bytes.cpp "$root"/src/export/open_drawing.cpp \
  "$root"/src/editor/state.cpp "$root"/src/editor/canvas.cpp "$root"/src/editor/notice.cpp \
  "$root"/src/console/console.cpp "$root"/src/console/console_keys.cpp \
  "$root"/src/console/key_parser.cpp \
  "$root"/src/console/cp437.cpp "${reader[@]}" \
  -o "$out/screen_reader_fuzz"
echo "$out/screen_player_fuzz"
echo "$out/screen_reader_fuzz"
