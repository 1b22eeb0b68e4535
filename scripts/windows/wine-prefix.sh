#!/usr/bin/env bash
# wine-prefix.sh DIR: makes a fresh 32-bit Wine prefix in DIR, once per test run, which each test
# copies (hard links) into one of its own. No Mono or Gecko: nothing of ours needs them, and their
# installers would ask; no menu entries of Wine's own outside the prefix. Exits 77 (skipped) when there is no Wine or no Windows build to test.
set -euo pipefail
dir=$1
exe=${2:-}
command -v wine >/dev/null || { echo "wine-prefix: no wine"; exit 77; }
[[ -z $exe || -e $exe ]] || { echo "wine-prefix: no $exe (scripts/build-windows.sh makes it)"; exit 77; }
if [[ -d $dir ]]; then WINEPREFIX=$dir wineserver -k 2>/dev/null || true; fi
rm -rf "$dir"
mkdir -p "$(dirname "$dir")"
export WINEPREFIX=$dir WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
wineboot --init
wineserver --wait
