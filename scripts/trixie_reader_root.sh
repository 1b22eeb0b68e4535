#!/usr/bin/env bash
# A minimal Debian 13 (trixie) system in a folder, with the newer screen reader and everything its
# tests need, for running the program and the reader tests built on this machine inside it:
#   bash scripts/trixie_reader_root.sh make           makes it once (reused while its package list
#                                                     is the same; made anew when that changes)
#   bash scripts/trixie_reader_root.sh run CMD ARG..  runs CMD inside it
# CMD runs as root in a mount namespace of its own: the source and build folders (QUIZ_SOURCE_DIR and
# QUIZ_BUILD_DIR, the repository by default) are bound at the same paths, so that what was built
# here runs there as it is, and so are /dev and /tmp (the X servers' sockets and the reader's lock are
# the machine's). The namespace and its mounts end with CMD: nothing is left mounted, and removing
# the folder never reaches through a mount.
# The folder is $QUIZ_TRIXIE_ROOT, or ~/.cache/logic-quiz/trixie-reader. Exit code 77 from `run`:
# there is no such system (not made yet, or not root), so the tests are skipped.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
root=${QUIZ_TRIXIE_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/logic-quiz/trixie-reader}
mirror=${QUIZ_TRIXIE_MIRROR:-http://deb.debian.org/debian}

packages=(
  # the screen reader, its speech server with a voice, braille through BRLTTY and its X display
  orca speech-dispatcher speech-dispatcher-espeak-ng brltty brltty-x11 python3-brlapi
  # the session and accessibility buses, the registry, and the client library readers stand on
  dbus-daemon at-spi2-core python3-pyatspi
  # the tests' own X server, input, window manager and root-window tools
  xvfb xdotool x11-utils openbox
  # what the program and the test binaries link, and the fonts the window falls back to
  libx11-6 libx11-xcb1 libcairo2 libfontconfig1 libfreetype6 libjpeg62-turbo libsystemd0 libstdc++6
  fonts-liberation2
)
# What the folder was made from; a folder made from anything else is made anew.
stamp="trixie ${packages[*]}"

# Runs the rest of the arguments inside the system at `$1` in a mount namespace of its own, with
# /proc mounted there and, with `bind`, the machine's folders too.
inside() { unshare --mount --propagation private -- bash "${BASH_SOURCE[0]}" mounted "$@"; }

# In that namespace: mounts, then the command, in the same folder as here where it is bound there.
mounted() {
  local at=$1 bind=$2
  shift 2
  mount -t proc proc "$at/proc"
  if [[ $bind == bind ]]; then
    mount --rbind /dev "$at/dev"
    mount --bind /tmp "$at/tmp"
    for dir in "$QUIZ_SOURCE_DIR" "$QUIZ_BUILD_DIR"; do
      mkdir -p "$at$dir"
      mount --bind "$dir" "$at$dir"
    done
  fi
  # shellcheck disable=SC2016
  exec chroot "$at" sh -c 'cd "$1" 2>/dev/null || cd /; shift; exec "$@"' sh "$PWD" "$@"
}

made() { [[ -f "$root/.made-from" && "$(cat "$root/.made-from")" == "$stamp" ]]; }

make_root() {
  mkdir -p "$(dirname "$root")"
  exec {lock}>>"$root.lock"
  flock --shared "$lock"  # beside the runs using it
  if made; then
    echo "trixie: $root is made"
    return
  fi
  flock "$lock"  # alone: another run may be making it; then it is made
  if made; then
    echo "trixie: $root is made"
    return
  fi
  local new="$root.new"
  rm -rf --one-file-system "$new" "$root"
  echo "trixie: making $root"
  debootstrap --variant=minbase trixie "$new" "$mirror" >"$new.log" 2>&1 ||
    { tail -n 20 "$new.log" >&2; return 1; }
  # No service of its packages starts there: nothing of it is left running here.
  printf '#!/bin/sh\nexit 101\n' >"$new/usr/sbin/policy-rc.d"
  chmod +x "$new/usr/sbin/policy-rc.d"
  inside "$new" no env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${packages[@]}" >>"$new.log" 2>&1 ||
    { tail -n 20 "$new.log" >&2; return 1; }
  inside "$new" no apt-get clean
  echo "$stamp" >"$new/.made-from"
  mv "$new" "$root"
  mv "$new.log" "$root.log"
  echo "trixie: made $root ($(grep -c '^Package: ' "$root/var/lib/dpkg/status") packages) in $SECONDS s"
}

run_inside() {
  if [[ $(id -u) != 0 ]] || ! made; then
    echo "trixie: no system made at $root (as root: bash scripts/trixie_reader_root.sh make)" >&2
    exit 77
  fi
  exec {lock}<"$root.lock"
  flock --shared "$lock"  # not while it is being made anew
  export QUIZ_SOURCE_DIR=${QUIZ_SOURCE_DIR:-$repo} QUIZ_BUILD_DIR=${QUIZ_BUILD_DIR:-$repo}
  inside "$root" bind "$@"
}

case "${1:-}" in
  make) make_root ;;
  run) shift; run_inside "$@" ;;
  mounted) shift; mounted "$@" ;;
  *) echo "usage: trixie_reader_root.sh make | run CMD [ARG...]" >&2; exit 2 ;;
esac
