#!/usr/bin/env bash
# tesseran-view --png: the picture is what ansilove itself draws; a regular file is
# replaced whole through a temporary file (a link written through, its mode kept),
# a pipe or device is written as a stream, and what cannot be rendered or written
# is one line on stderr and exit 1, with nothing that stood at OUT replaced.
. "$(dirname "$0")/lib.sh"
VIEW_BIN=${TESSERAN_VIEW_BIN:-$(dirname "$TESSERAN_BIN")/tesseran-view}
cd "$E2E_WORK" || exit 1

art=art.ans
for i in $(seq 1 20); do printf '\033[0;1;3%dm row %02d \333\262\261\260 harbour\r\n' $((i % 8)) "$i"; done >"$art"
command -v ansilove >/dev/null || { e2e_log "SKIP: ansilove is not installed, --png unchecked"; exit 77; }
if ! "$VIEW_BIN" --png first.png "$art" 2>err; then
    grep -q "^tesseran-view: --png needs libansilove" err || e2e_fail "--png exits non-zero: $(cat err)"
    e2e_log "NOTE: this tesseran-view has no libansilove; --png checked for its message only"
    exit 0
fi

# What ansilove draws: the picture --png must write.
ansilove -q -o "$E2E_TMP/theirs.png" "$art" >/dev/null
cmp -s first.png "$E2E_TMP/theirs.png" || e2e_fail "--png differs from ansilove's PNG"
# ansilove's own examples: tall, with SAUCE records, one with iCE colours.
for example in /usr/share/doc/ansilove/examples/*/*.ans; do
    [ -e "$example" ] || continue
    "$VIEW_BIN" --png ours.png "$example" || e2e_fail "--png $example exits non-zero"
    ansilove -q -o "$E2E_TMP/example.png" "$example" >/dev/null
    cmp -s ours.png "$E2E_TMP/example.png" || e2e_fail "--png differs from ansilove for $example"
done
rm -f ours.png
# A SAUCE record with no byte 26 before it is the record all the same: not drawn.
{
    printf 'Hello\r\nworld\r\nSAUCE00%-35s%-20s%-20s20270103' Title Me Grp
    printf '\016\000\000\000\001\001\120\000\002\000\000\000\000\000\000\000'
    head -c 22 /dev/zero
} >noeof.ans
"$VIEW_BIN" --png ours.png noeof.ans || e2e_fail "--png noeof.ans exits non-zero"
ansilove -q -o "$E2E_TMP/noeof.png" noeof.ans >/dev/null
cmp -s ours.png "$E2E_TMP/noeof.png" || e2e_fail "--png draws a record without its byte 26"
rm -f ours.png

# Files for the cases: art one row taller than libansilove draws, a PNG of other
# art, an ANSI file and a note that are no PNG.
awk 'BEGIN { for (i = 0; i < 62501; i++) printf "x\r\n" }' >tall.ans
printf 'other\r\n' >other.ans
"$VIEW_BIN" --png other.png other.ans || e2e_fail "--png of other.ans"
printf '\033[1;33mhouse \333\r\n' >house.ans
printf 'notes, not a picture\n' >notes.txt
mkdir adir real
mkfifo fifo.ans

# Puts a copy of FROM at NAME, and keeps one to compare with afterwards.
plant() {  # FROM NAME
    cp "$1" "$2" && cp "$1" "$E2E_TMP/before.$(basename "$2")"
}
kept() { cmp -s "$1" "$E2E_TMP/before.$(basename "$1")"; }  # NAME: as planted
rendered() { cmp -s "$1" "$E2E_TMP/theirs.png"; }             # NAME: art.ans's picture
absent() { [ ! -e "$1" ] && [ ! -L "$1" ]; }

# name | what is put in place first | the arguments after --png | exit status |
# stderr (an extended pattern for the one line; empty: nothing) | what holds after
cases=(
    "a new file||new.png $art|0||rendered new.png"
    "an older PNG, replaced with its mode|plant other.png old.png; chmod 640 old.png|old.png $art|0||rendered old.png && [ \$(stat -c %a old.png) = 640 ]"
    "an empty file|: >empty.png|empty.png $art|0||rendered empty.png"
    "a link, written through|plant other.png real/target.png; ln -s real/target.png link.png|link.png $art|0||[ -L link.png ] && rendered real/target.png"
    "arguments swapped|plant house.ans swapped.ans|swapped.ans other.png|1|will not write over swapped.ans: it is not a PNG file|kept swapped.ans"
    "a file that is no PNG|plant notes.txt notes.png|notes.png $art|1|will not write over notes.png: it is not a PNG file|kept notes.png"
    "too tall, over a PNG|plant other.png tall.png|tall.png tall.ans|1|cannot render tall.ans: it is 62501 rows tall, and libansilove draws at most 62500$|kept tall.png"
    "too tall, a new name||new-tall.png tall.ans|1|cannot render tall.ans: .* at most 62500$|absent new-tall.png"
    "a full device||/dev/full $art|1|cannot write /dev/full: No space left on device$|true"
    "a directory||adir $art|1|cannot write adir: Is a directory$|true"
    "a directory that is not there||nodir/x.png $art|1|cannot write nodir/x.png: No such file or directory$|absent nodir"
    "a FIFO to read||fifo.png fifo.ans|1|cannot read fifo.ans: not a regular file$|absent fifo.png"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name before args status pattern after <<<"$c"
    eval "$before" || e2e_fail "$name: cannot set up"
    before_names=$(ls -A)
    # shellcheck disable=SC2086 # the arguments are words
    timeout 20 "$VIEW_BIN" --png $args >out 2>err
    got=$?
    e2e_assert_eq "$status" "$got" "$name: exit status ($(cat err))"
    [ ! -s out ] || e2e_fail "$name: wrote to standard output"
    if [ -z "$pattern" ]; then
        [ ! -s err ] || e2e_fail "$name: said '$(cat err)'"
    else
        [ "$(wc -l <err)" -eq 1 ] && grep -qE "^tesseran-view: $pattern" err ||
            e2e_fail "$name: said '$(cat err)', not '$pattern'"
        # Nothing new stands beside the target, a temporary file least of all.
        e2e_assert_eq "$before_names" "$(ls -A)" "$name: the names in the directory"
    fi
    eval "$after" || e2e_fail "$name: not as it should be afterwards"
done

# The tallest picture libansilove draws comes out whole: 62,500 rows of 16 pixels.
head -c $((62500 * 3)) tall.ans >tallest.ans
"$VIEW_BIN" --png tallest.png tallest.ans || e2e_fail "--png of 62,500 rows exits non-zero"
e2e_assert_eq "000f4240" "$(od -An -tx1 -j20 -N4 tallest.png | tr -d ' ')" "the height of the tallest picture"

# A pipe, as /dev/stdout and as a named FIFO, gets the picture as a stream.
"$VIEW_BIN" --png /dev/stdout "$art" | cat >piped.png
rendered piped.png || e2e_fail "--png /dev/stdout into a pipe"
mkfifo out.fifo
cat out.fifo >fifo.png &
reader=$!
"$VIEW_BIN" --png out.fifo "$art" || e2e_fail "--png into a FIFO exits non-zero"
wait "$reader"
rendered fifo.png || e2e_fail "--png into a FIFO"

exit 0
