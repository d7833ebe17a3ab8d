#!/usr/bin/env bash
# A terminal type whose entry has little more than cursor addressing: no colours,
# no attributes, no cursor visibility, no alternate screen, no rendition reset.
# Every capability the editor asks for and does not find is left out, not used:
# it starts, draws and types, and leaves with status 0.
. "$(dirname "$0")/lib.sh"

command -v tic >/dev/null 2>&1 || { echo "SKIP: tic is not installed"; exit 77; }
# ncurses looks in $HOME/.terminfo, and HOME is passed to the editor.
cat >"$E2E_TMP/bare.src" <<'ENTRY'
tesseran-bare|cursor addressing and nothing else,
	am, xenl, cols#80, lines#25,
	cup=\E[%i%p1%d;%p2%dH, clear=\E[H\E[J, cr=\r, cud1=\n,
ENTRY
tic -o "$HOME/.terminfo" "$E2E_TMP/bare.src" || e2e_fail "tic could not compile the entry"

e2e_start_held 80 25 tesseran-bare -- "$TESSERAN_BIN"
e2e_pass_title_seen
e2e_keys F10 4
e2e_type 'Hello'
e2e_keys Enter
e2e_type 'World'
e2e_wait_until "typed text not drawn" eval '[ "$(e2e_row 1)" = Hello ] && [ "$(e2e_row 2)" = World ]'
e2e_keys Escape
e2e_wait_for "W A R N I N G"
e2e_type 'y'
e2e_assert_eq 0 "$(e2e_wait_held_exit)" "exit status"
e2e_tty_restored || e2e_fail "tty modes not restored"
echo "terminal_minimal_entry_test: ok"
