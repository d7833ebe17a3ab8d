#!/usr/bin/env bash
# The terminal matrix in a real xterm on TERM=screen: colours, help page, export, exit.
. "$(dirname "$0")/xterm_lib.sh"
xt_require
xt_matrix_run screen
