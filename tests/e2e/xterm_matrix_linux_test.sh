#!/usr/bin/env bash
# The terminal matrix in a real xterm on TERM=linux: colours, help page, export, exit.
# The console's entry is not meant for an xterm, yet the editor's output is right
# in one: of what it sends, xterm lacks only the cursor shapes (CSI ? 0/1/8 c, sent
# with the cursor's visibility, which xterm does take), and ignores them without an
# answer; xterm's own function keys are read whatever TERM says.
. "$(dirname "$0")/xterm_lib.sh"
xt_require
xt_matrix_run linux
