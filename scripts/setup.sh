#!/usr/bin/env bash
# Installs, from Debian's packages, what this machine lacks:
#   bash scripts/setup.sh run    what building and running the quiz needs (scripts/run.sh)
#   bash scripts/setup.sh        that and everything the tests, benchmarks and packages need
# Safe to run again: packages already present are left alone and apt is not touched at all.
set -euo pipefail

run_packages=(
  # build
  cmake g++ make pkg-config
  # the libraries beneath the program, and sd-bus for its accessibility module
  libx11-dev libx11-xcb-dev libcairo2-dev libfontconfig-dev libfreetype-dev libjpeg62-turbo-dev libsystemd-dev
  nlohmann-json3-dev
  # the substitute fonts the window description's faces fall back to
  fonts-liberation2
)

test_packages=(
  # tests: unit tests, benchmarks, the independent JPEG decoder, a display, a user's mouse and keyboard
  libgtest-dev libbenchmark-dev libjpeg-turbo-progs xvfb xdotool x11-utils
  # the packages: dependencies read from the binary, the manual page (written in scdoc, read with man),
  # the checks a distribution runs on what it accepts (lintian, AppStream, rpmlint), and the RPM
  dpkg-dev file desktop-file-utils scdoc man-db lintian appstream rpm rpmlint
  # tests: the fuzz targets (clang and its libFuzzer runtime), watching the program's system calls
  clang libclang-rt-14-dev strace
  # for the accessibility tests a private session bus, the accessibility bus and registry, and the
  # client library screen readers stand on
  dbus-daemon at-spi2-core python3-pyatspi
  # tests: the filtering proxy a sandbox puts between an application and the accessibility bus
  xdg-dbus-proxy
  # a screen reader's own speech for the accessibility tests (its speech server, with a voice)
  orca speech-dispatcher speech-dispatcher-espeak-ng
  # tests: a real desktop settings manager (XSETTINGS), to change the desktop's theme under the program
  xsettingsd
  # tests: a window manager, and the screen size and resources changed under the program (xrandr, xrdb)
  openbox x11-xserver-utils
  # tests: a braille display on the screen (BRLTTY's X driver) with BrlAPI for the screen reader, and
  # the BrlAPI client that reads back the cells it shows
  brltty brltty-x11 python3-brlapi
  # tests: a minimal Debian 13 system with its newer Orca (scripts/trixie_reader_root.sh)
  debootstrap
  # tests: every function's length, read from the source tree (tests/check_function_length.py)
  universal-ctags
)

case "${1:-all}" in
  run) packages=("${run_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: setup.sh [run]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
