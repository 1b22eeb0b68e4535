#!/usr/bin/env bash
# Installs, from Debian's packages, what building the Windows program and installer and testing them
# under Wine needs: the 32-bit MinGW-w64 cross compilers, the assembler and generators the libraries'
# own builds want, Wine with its 32-bit half, and msitools for the installer.
# Safe to run again: packages already present are left alone and apt is not touched at all.
set -euo pipefail

packages=(
  # the cross compilers (the POSIX threads flavour: std::thread and std::mutex) and binutils
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  # the libraries' builds: cmake, make, pkg-config; libjpeg-turbo's SIMD code; dpkg-source
  cmake make pkg-config nasm dpkg-dev xz-utils
  # the installer, and its contents listed back in the tests
  wixl msitools
  # the program's icon resource, made from its PNG
  icoutils
  # running and testing the program
  wine wine32:i386 xvfb xdotool x11-utils imagemagick openbox
)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup-windows: adding the i386 architecture (for wine32)"
  dpkg --add-architecture i386
  updated=no
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})) || [[ ${updated:-} == no ]]; then
  echo "setup-windows: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
