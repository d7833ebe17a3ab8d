#!/usr/bin/env bash
# Checks that the tools and libraries for a goal are here; names the Debian packages
# that are missing, and installs them when run as root with apt-get at hand.
#
#   scripts/check-deps.sh run    the two programs: make run, make install, make bench
#   scripts/check-deps.sh test   the programs and every test: make test, .ci/run
set -u
goal=${1:-run}
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }

case $goal in
run | test) ;;
*)
    echo "usage: $0 [run | test]" >&2
    exit 2
    ;;
esac

# want_*: what only one feature needs (tesseran-view --png needs libansilove): it is
# installed where it can be, and its absence alone stops nothing but the tests.
want_file() { [ -e "$1" ] || wanted+=("$2"); }

check() {
    missing=()
    wanted=()
    need_cmd cmake cmake
    need_cmd g++ g++
    need_cmd make make
    need_file /usr/include/ncursesw/curses.h libncurses-dev
    want_file /usr/include/ansilove.h libansilove-dev
    if [ "$goal" = test ]; then
        # the renders through the archives' renderer, decoded with libpng
        need_file /usr/include/ansilove.h libansilove-dev
        need_cmd ansilove ansilove
        need_file /usr/include/png.h libpng-dev
        need_file /usr/include/gtest/gtest.h libgtest-dev
        need_cmd tmux tmux
        need_cmd clang++ clang
        need_cmd clang-format clang-format
        # for the end-to-end tests in a real xterm on a virtual display
        need_cmd Xvfb xvfb
        need_cmd xterm xterm
        need_cmd xdotool xdotool
        # the renderer the art archives use, for the layout comparison tests
        need_cmd ansilove ansilove
        # for the save test on a real file system without hard links (exFAT)
        need_file /usr/sbin/mkfs.exfat exfatprogs
        need_file /usr/sbin/mount.exfat-fuse exfat-fuse
    fi
    pkgs=$(printf '%s\n' "${missing[@]}" | sort -u | tr '\n' ' ' | sed 's/ $//')
    optional=$(printf '%s\n' "${wanted[@]}" | sort -u | tr '\n' ' ' | sed 's/ $//')
}

check
if [ -n "$optional" ] && [ -z "$pkgs" ]; then
    if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
        echo "Installing ${optional} (for tesseran-view --png) with apt-get ..." >&2
        # shellcheck disable=SC2086  # one word a package
        { DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
            DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $optional; } </dev/null >&2 ||
            echo "apt-get did not install ${optional}: tesseran-view --png will say it is missing" >&2
    else
        echo "Without ${optional}, tesseran-view --png is left out (sudo apt-get install ${optional})" >&2
    fi
fi
if [ -n "$pkgs" ]; then
    echo "Tesseran needs these Debian packages: ${pkgs}" >&2
    if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null 2>&1; then
        echo "Install them with: sudo apt-get install ${pkgs}" >&2
        exit 1
    fi
    echo "Installing them with apt-get ..." >&2
    export DEBIAN_FRONTEND=noninteractive
    # shellcheck disable=SC2086  # one word a package
    { apt-get update -qq && apt-get install -y -qq $pkgs $optional; } </dev/null >&2
    check
    if [ -n "$pkgs" ]; then
        echo "apt-get did not install: ${pkgs}" >&2
        exit 1
    fi
fi

# An older CMake (Debian 11 has 3.18) stops at cmake_minimum_required with a message
# that names no remedy.
version=$(cmake --version 2>/dev/null | sed -n 's/^cmake version \([0-9]*\)\.\([0-9]*\).*/\1 \2/p')
read -r major minor <<<"$version"
if [ -z "$version" ] || [ "$major" -lt 3 ] || { [ "$major" -eq 3 ] && [ "$minor" -lt 20 ]; }; then
    echo "Tesseran needs CMake 3.20 or later (Debian 12 or later); this is: $(cmake --version 2>/dev/null | head -n 1)" >&2
    exit 1
fi
exit 0
