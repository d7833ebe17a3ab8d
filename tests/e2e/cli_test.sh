#!/usr/bin/env bash
# The command-line manners of both programs, and the installed layout.
set -u
: "${TESSERAN_BIN:?}"
VIEW_BIN=${TESSERAN_VIEW_BIN:-$(dirname "$TESSERAN_BIN")/tesseran-view}
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/tesseran-cli.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT

for prog in "$TESSERAN_BIN" "$VIEW_BIN"; do
  name=$(basename "$prog")
  out=$("$prog" --help </dev/null) || fail "$name --help exits non-zero"
  grep -q "usage: $name" <<<"$out" || fail "$name --help shows no usage line"
  wide=$(awk 'length($0) > 80' <<<"$out")
  [ -z "$wide" ] || fail "$name --help has lines wider than 80 columns: $wide"
  out=$("$prog" --version </dev/null) || fail "$name --version exits non-zero"
  [[ $out =~ ^$name\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$name --version says '$out'"
  "$prog" --bogus </dev/null >"$tmp/out" 2>"$tmp/err"
  status=$?
  [ "$status" -eq 2 ] || fail "$name --bogus exits $status, not 2"
  [ ! -s "$tmp/out" ] || fail "$name --bogus writes to stdout"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "$name --bogus: not one line on stderr"
done

# The editor takes one FILE at most; "--" ends the options.
usage_error() {  # ARG...
  "$TESSERAN_BIN" "$@" </dev/null >"$tmp/out" 2>"$tmp/err"
  status=$?
  [ "$status" -eq 2 ] || fail "tesseran $* exits $status, not 2"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "tesseran $*: not one line on stderr"
}
usage_error a.scr b.scr
usage_error -x a.scr
usage_error -- ""
usage_error --wrap ibm a.ans
usage_error a.ans --wrap
usage_error --encoding latin1 a.ans
usage_error a.ans --encoding
(cd "$tmp" && "$TESSERAN_BIN" --encoding=utf-8 --encoding cp437 new.ans </dev/null >/dev/null 2>"$tmp/err")
grep -q "needs a terminal" "$tmp/err" || fail "tesseran --encoding: $(cat "$tmp/err")"
(cd "$tmp" && "$TESSERAN_BIN" -- -new.scr </dev/null >/dev/null 2>"$tmp/err")
grep -q "needs a terminal" "$tmp/err" || fail "tesseran -- -new.scr: $(cat "$tmp/err")"

# A FILE the editor cannot edit is refused before the terminal is touched (here
# there is none): one line on stderr naming the file and the reason, exit status 1,
# nothing written. /proc/self/mem opens but cannot be read, even by root.
bad=$tmp/bad
mkdir "$bad" "$bad/dir.scr"
mkfifo "$bad/fifo.scr"
truncate -s $((64 * 1024 * 1024 + 1)) "$bad/big.scr"
echo old >"$bad/locked.scr"
chmod 000 "$bad/locked.scr"
cases=(
  "$bad/dir.scr|it is a directory"
  "$bad/fifo.scr|it is a FIFO, not a file"
  "/dev/null|it is a device, not a file"
  "/proc/self/mem|Input/output error"
  "$bad/big.scr|too large to open (over 64 MiB)"
  "$bad/nodir/new.scr|the directory $bad/nodir does not exist"
  "$bad/big.scr/new.scr|Not a directory"
)
[ "$(id -u)" -ne 0 ] && cases+=("$bad/locked.scr|Permission denied")
before=$(ls -la "$bad")
for c in "${cases[@]}"; do
  file=${c%%|*} reason=${c#*|}
  (cd "$bad" && timeout 10 "$TESSERAN_BIN" "$file" </dev/null >"$tmp/out" 2>"$tmp/err")
  status=$?
  [ "$status" -eq 1 ] || fail "tesseran $file exits $status, not 1"
  [ ! -s "$tmp/out" ] || fail "tesseran $file writes to stdout"
  want="tesseran: cannot open $file: $reason"
  [ "$(cat "$tmp/err")" = "$want" ] || fail "tesseran $file says '$(cat "$tmp/err")', not '$want'"
done
[ "$(ls -la "$bad")" = "$before" ] || fail "refusing a file wrote something"

# The viewer names a failed write and a file it will not wait on.
printf '\033[0m\033[2JA\032' >"$tmp/a.scr"
if [ -e /dev/full ]; then
  "$VIEW_BIN" "$tmp/a.scr" >/dev/full 2>"$tmp/err"
  [ $? -eq 1 ] || fail "tesseran-view > /dev/full does not exit 1"
  grep -q "^tesseran-view: cannot write to standard output: " "$tmp/err" ||
    fail "tesseran-view > /dev/full says '$(cat "$tmp/err")'"
fi
mkfifo "$tmp/fifo"
timeout 10 "$VIEW_BIN" "$tmp/fifo" >/dev/null 2>"$tmp/err"
[ $? -eq 1 ] || fail "tesseran-view FIFO does not exit 1 at once"
[ "$(cat "$tmp/err")" = "tesseran-view: cannot read $tmp/fifo: not a regular file" ] ||
  fail "tesseran-view FIFO says '$(cat "$tmp/err")'"

# make install puts both programs and their manual pages under the prefix.
cmake --install "$(dirname "$TESSERAN_BIN")" --prefix "$tmp/prefix" >/dev/null || fail "install failed"
for f in bin/tesseran bin/tesseran-view share/man/man1/tesseran.1 share/man/man1/tesseran-view.1; do
  [ -e "$tmp/prefix/$f" ] || fail "install lacks $f"
done
"$tmp/prefix/bin/tesseran" --version >/dev/null || fail "installed tesseran does not run"
echo "cli: ok"
