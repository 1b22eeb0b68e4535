#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the quiz and its tests need and this machine lacks.
# Safe to run again: packages already present are left alone and apt is not touched at all.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config
  # the libraries beneath the program
  libx11-dev libcairo2-dev libfontconfig-dev libfreetype-dev libjpeg62-turbo-dev
  nlohmann-json3-dev
  # the substitute fonts the window description's faces fall back to
  fonts-liberation2
  # tests: unit tests, benchmarks, the independent JPEG decoder, a display, a user's mouse and keyboard
  libgtest-dev libbenchmark-dev libjpeg-turbo-progs xvfb xdotool x11-utils
  # the packages: dependencies read from the binary, the manual page (written in scdoc, read with man),
  # the checks a distribution runs on what it accepts (lintian, AppStream, rpmlint), and the RPM
  dpkg-dev file desktop-file-utils scdoc man-db lintian appstream rpm rpmlint
  # tests: the fuzz targets (clang and its libFuzzer runtime), watching the program's system calls
  clang libclang-rt-14-dev strace
  # the accessibility module's D-Bus library (sd-bus); for its tests a private session bus, the
  # accessibility bus and registry, and the client library screen readers stand on
  libsystemd-dev dbus-daemon at-spi2-core python3-pyatspi
  # tests: the filtering proxy a sandbox puts between an application and the accessibility bus
  xdg-dbus-proxy
  # a screen reader's own speech for the accessibility tests (its speech server, with a voice)
  orca speech-dispatcher speech-dispatcher-espeak-ng
  # tests: a real desktop settings manager (XSETTINGS), to change the desktop's theme under the program
  xsettingsd
)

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
