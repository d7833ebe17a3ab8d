#!/usr/bin/env bash
# What the program tells about itself holds: the title screen sends the user to the
# README to report a problem, so the README says how; --help, the man page and the
# README's keys table name the keys that leave a menu or choose in it.
set -u
: "${TESSERAN_BIN:?}"
fail() { echo "FAIL: $*" >&2; exit 1; }
root=$(cd "$(dirname "$0")/../.." && pwd)
readme=$root/README.md
man=$root/man/tesseran.1

# The title's line, as the program holds it.
grep -aq "see the README for how to reach us" "$TESSERAN_BIN" ||
  fail "the title no longer points at the README: check this test"

section=$(sed -n '/^## Reporting problems$/,/^## /p' "$readme")
[ -n "$section" ] || fail "the README has no 'Reporting problems' section"
for what in "issue tracker" "tesseran --version" "TERM" "terminal" "steps"; do
  grep -qF -- "$what" <<<"$section" || fail "'Reporting problems' does not mention '$what'"
done

help=$("$TESSERAN_BIN" --help </dev/null) || fail "--help exits non-zero"
manText=$(sed 's/\\-/-/g' "$man")
for phrase in "Esc in menus and prompts" "a click on a colour"; do
  grep -qF -- "$phrase" <<<"$help" || fail "--help does not say '$phrase'"
  grep -qF -- "$phrase" <<<"$manText" || fail "the man page does not say '$phrase'"
  grep -qF -- "| $phrase" "$readme" || fail "the README's keys table has no row '$phrase'"
done
# The block keys, in all three.
for key in "Alt+A" "Alt+V" "Alt+P" "Alt+G"; do
  grep -qF -- "$key" <<<"$help" || fail "--help does not name $key"
  grep -qF -- "$key" <<<"$manText" || fail "the man page does not name $key"
  grep -qF -- "| $key" "$readme" || fail "the README's keys table has no row for $key"
done
echo "docs: ok"
