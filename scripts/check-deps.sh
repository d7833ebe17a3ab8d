#!/usr/bin/env bash
# Checks that the build tools and libraries are here; names the Debian packages that
# are missing, and installs them when run as root with apt-get at hand.
set -u
missing=()
need_cmd() { command -v "$1" >/dev/null 2>&1 || missing+=("$2"); }
need_file() { [ -e "$1" ] || missing+=("$2"); }

need_cmd cmake cmake
need_cmd g++ g++
need_cmd make make
need_cmd tmux tmux
need_file /usr/include/ncursesw/curses.h libncurses-dev
need_file /usr/include/gtest/gtest.h libgtest-dev

[ ${#missing[@]} -eq 0 ] && exit 0
pkgs=$(printf '%s\n' "${missing[@]}" | sort -u | tr '\n' ' ')
echo "Tesseran needs these Debian packages: ${pkgs}" >&2
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing them with apt-get ..." >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq $pkgs >&2 && exit 0
  echo "apt-get could not install: ${pkgs}" >&2
  exit 1
fi
echo "Install them with: sudo apt-get install ${pkgs}" >&2
exit 1
