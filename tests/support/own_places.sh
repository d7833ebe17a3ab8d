#!/bin/sh
# own_places.sh COMMAND [ARG...]: runs a test in places of its own. HOME, TMPDIR and
# the XDG base directories are new, empty directories, removed when it ends, so that
# nothing the machine keeps in /tmp or in the user's home (an unsaved drawing an
# editor kept there, a setting) can make a test pass or fail. ctest runs every unit
# and end-to-end test through it; the exit status is the test's.
set -u
places=$(mktemp -d "${TMPDIR:-/tmp}/tesseran-test.XXXXXX") || exit 1
trap 'rm -rf "$places"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
for dir in home tmp config data state cache runtime; do
    mkdir "$places/$dir" || exit 1
done
# Others may pass through, as through /tmp and a home: a test that runs a program
# as another user (nobody, when run as root) opens the directories it gives them.
chmod 755 "$places" || exit 1
chmod 700 "$places/runtime"
HOME=$places/home
TMPDIR=$places/tmp
XDG_CONFIG_HOME=$places/config
XDG_DATA_HOME=$places/data
XDG_STATE_HOME=$places/state
XDG_CACHE_HOME=$places/cache
XDG_RUNTIME_DIR=$places/runtime
export HOME TMPDIR XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
"$@"
