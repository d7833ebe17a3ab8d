#!/usr/bin/env bash
# The terminal matrix on TERM=screen-256color: start-up, colours, help page, export, exit.
. "$(dirname "$0")/terminal_matrix_common.sh"
matrix_run screen-256color
