#!/usr/bin/env bash
# The terminal matrix in a real xterm on TERM=screen-256color: colours, help page, export, exit.
. "$(dirname "$0")/xterm_lib.sh"
xt_require
xt_matrix_run screen-256color
