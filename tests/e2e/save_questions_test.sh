#!/usr/bin/env bash
# What F2 asks before it replaces a file another program changed, as a user sees it:
# the question on row 24 with the cursor after it, other keys doing nothing, y
# saving and keeping the other version as FILE~; and F2 at the exit warning asks
# nothing, so the warning's y leaves with the other version untouched.
. "$(dirname "$0")/lib.sh"

E=$'\033'
OLD="$E[0m$E[2J$E[1;1H$E[40;37mA$E[0m"$'\032'
QUESTION="art.ans changed on disk since it was opened; save over it? y/n"

printf '%s' "$OLD" >"$E2E_WORK/art.ans"
e2e_start 80 25 screen-256color -- "$TESSERAN_BIN" art.ans
e2e_pass_title
e2e_keys Right
e2e_type B
e2e_wait_for AB
echo other >"$E2E_WORK/art.ans"
e2e_keys F2
e2e_wait_row 24 "$QUESTION" "the question"
e2e_wait_cursor "$((${#QUESTION} + 1)) 23 1"
e2e_type q
e2e_keys F9
sleep 0.3
e2e_assert_eq "$QUESTION" "$(e2e_trimmed_row 24)" "q and F9 while it asks"
e2e_assert_eq "other" "$(cat "$E2E_WORK/art.ans")" "nothing saved yet"
e2e_type y
e2e_wait_for "Saved art.ans"
e2e_assert_eq "other" "$(cat "$E2E_WORK/art.ans~")" "the other version kept"
e2e_assert_eq AB "$(e2e_trimmed_row 1)" "no answer key typed"
e2e_wait_cursor "2 0 1"

# At the exit warning: F2 saves nothing, and y answers the warning.
echo again >"$E2E_WORK/art.ans"
e2e_type C
e2e_wait_for ABC
e2e_keys Escape
e2e_wait_for "$E2E_WARNING_BANNER"
e2e_keys F2
e2e_type y
e2e_assert_eq 0 "$(e2e_wait_exit)" "exit status"
e2e_assert_eq "again" "$(cat "$E2E_WORK/art.ans")" "the file after F2 at the warning"
echo "save_questions_test: ok"
