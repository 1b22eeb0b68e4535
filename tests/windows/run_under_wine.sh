#!/usr/bin/env bash
# Runs a Windows test program under Wine on a private Xvfb display, in a Wine prefix of its own
# (made on first use, kept for later runs), and exits with the program's exit code.
#   run_under_wine.sh PREFIX PROGRAM.exe [ARGS...]
set -euo pipefail
prefix=$1
shift
mkdir -p "$prefix"
export WINEPREFIX=$(realpath "$prefix") WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="

# A display of its own: Xvfb picks a free number and writes it to the pipe once it takes clients.
scratch=$(mktemp -d)
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
cleanup() {
  # Ended before the prefix is used again (the next run of the test reuses it).
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
read -r display <"$scratch/display"
export DISPLAY=:$display

[[ -f $WINEPREFIX/system.reg ]] || wineboot --init >/dev/null 2>&1
wine "$@"
