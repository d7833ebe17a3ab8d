#!/usr/bin/env bash
# Scene files whose SAUCE record asks for what the drawing does not keep, as a user
# sees them: a 160-column file is named so on row 24 after its title and F2 asks
# before it saves it 80 wide (n keeps the file, y writes width 80); a file of iCE
# colours opens with its bright backgrounds dimmed and counted, F2 asks, and the
# saved record has no iCE flag.
. "$(dirname "$0")/lib.sh"

# A SAUCE record: TITLE AUTHOR GROUP WIDTH FLAGS.
sauce() {
    printf 'SAUCE00%-35s%-20s%-20s19960412' "$1" "$2" "$3"
    printf '\0\0\0\0\001\001'
    printf "\\$(printf %03o $(($4 & 255)))\\$(printf %03o $(($4 >> 8)))"
    printf '\0\0\0\0\0\0\0' # TInfo2-4, no comments
    printf "\\$(printf %03o "$5")"
    head -c 22 /dev/zero
}
# The width and the flags in a file's record (its bytes 96-97 and 105).
width_of() { od -An -tu2 -j $(($(stat -c %s "$1") - 32)) -N 2 "$1" | tr -d ' '; }
flags_of() { od -An -tu1 -j $(($(stat -c %s "$1") - 23)) -N 1 "$1" | tr -d ' '; }

{
    head -c 160 /dev/zero | tr '\0' '\333'
    printf '\r\n\032'
    sauce Wide Me Grp 160 0
} >"$E2E_WORK/wide.ans"
cp "$E2E_WORK/wide.ans" "$E2E_TMP/wide.before"
e2e_start 80 25 xterm-256color -- "$TESSERAN_BIN" wide.ans
e2e_pass_title
e2e_wait_row 24 'Opened wide.ans: "Wide" by Me / Grp; 160 columns wide, shown 80 wide' \
    "the width after the title"
e2e_keys F2
e2e_wait_row 24 "wide.ans is 160 columns wide; saving it 80 wide changes its layout. Save? y/n" \
    "the question"
e2e_type n
e2e_wait_row 24 "Not saved: wide.ans is as it was" "the answer n"
cmp -s "$E2E_WORK/wide.ans" "$E2E_TMP/wide.before" || e2e_fail "n changed wide.ans"
e2e_keys F2
e2e_wait_for "Save? y/n"
e2e_type y
e2e_wait_for "Saved wide.ans as ANSI with SAUCE"
e2e_assert_eq 80 "$(width_of "$E2E_WORK/wide.ans")" "the saved record's width"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_exit)" "exit status after the wide file"

{
    printf '\033[0;5;44mAB\033[0mC\r\n\032'
    sauce Ice "" "" 80 1
} >"$E2E_WORK/ice.ans"
e2e_start 80 25 xterm-256color -- "$TESSERAN_BIN" ice.ans
e2e_pass_title
e2e_wait_row 24 'Opened ice.ans: "Ice"; 2 iCE backgrounds dimmed' "the iCE cells counted"
e2e_assert_eq "71-71-70-" "$(e2e_attr_row 1 | cut -c1-9)" "steady on blue, as the normal background"
e2e_keys F2
e2e_wait_row 24 "ice.ans had iCE backgrounds; they would be lost. Save over it? y/n" "the question"
e2e_assert_eq 1 "$(flags_of "$E2E_WORK/ice.ans")" "nothing saved before the answer"
e2e_type y
e2e_wait_for "Saved ice.ans as ANSI with SAUCE"
e2e_assert_eq 0 "$(flags_of "$E2E_WORK/ice.ans")" "the saved record's flags"
e2e_keys Escape
e2e_assert_eq 0 "$(e2e_wait_exit)" "exit status after the iCE file"
echo "sauce_questions_test: ok"
