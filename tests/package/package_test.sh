#!/usr/bin/env bash
# The Debian package as a user's machine gets it.
#   package_test.sh contents <build-dir> <scratch-dir> <version>
#     builds the .deb from the built tree with cpack, unpacks it into <scratch-dir>/root and checks what
#     it holds and what it asks apt for.
#   package_test.sh runs <scratch-dir>
#     starts the unpacked program on $DISPLAY and ends it with its exit button; exit 77 (skipped)
#     when there is no display.
set -euo pipefail
export LC_ALL=C.UTF-8  # the window title is Cyrillic; xdotool matches it in the locale's encoding

fail() {
  echo "package: FAIL: $*" >&2
  exit 1
}

check_contents() {
  local build=$1 scratch=$2 version=$3
  rm -rf "$scratch"
  mkdir -p "$scratch/out" "$scratch/root"
  cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }

  local debs=("$scratch"/out/*.deb)
  ((${#debs[@]} == 1)) && [[ -f "${debs[0]}" ]] || fail "expected one .deb in $scratch/out, found: ${debs[*]}"
  local deb=${debs[0]}
  echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
  dpkg-deb -x "$deb" "$scratch/root"
  local root=$scratch/root

  # Exactly these files: a stray install rule (a test binary, a header) would land on users' machines.
  local expected actual
  expected=$(printf '%s\n' \
    usr/bin/logic-quiz \
    usr/lib/logic-quiz/logic-quiz-atspi.so \
    usr/share/applications/logic-quiz.desktop \
    usr/share/icons/hicolor/128x128/apps/logic-quiz.png \
    usr/share/icons/hicolor/32x32/apps/logic-quiz.png | sort)
  actual=$(cd "$root" && find . -type f -printf '%P\n' | sort)
  [[ "$actual" == "$expected" ]] || fail "package files differ from the expected set:
$(diff <(echo "$expected") <(echo "$actual") || true)"
  [[ -x "$root/usr/bin/logic-quiz" ]] || fail "usr/bin/logic-quiz is not executable"

  # Each icon is a PNG of the size its directory promises (width and height sit at bytes 16..23).
  local size png dims
  for size in 32 128; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/logic-quiz.png
    [[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" == 89504e470d0a1a0a ]] || fail "$png is not a PNG"
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [[ "$dims" == "${size}x${size}" ]] || fail "$png is $dims, not ${size}x${size}"
  done

  # The menu entry is valid and points at what the package ships.
  local entry=$root/usr/share/applications/logic-quiz.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the installed entry"
  grep -qx 'Exec=logic-quiz' "$entry" || fail "Exec= does not start logic-quiz"
  grep -qx 'Icon=logic-quiz' "$entry" || fail "Icon= does not name the installed icon"
  grep -qx 'Terminal=false' "$entry" || fail "the entry would open a terminal"

  local field value
  for field in "Package=logic-quiz" "Version=$version" "Section=education"; do
    value=$(dpkg-deb -f "$deb" "${field%%=*}")
    [[ "$value" == "${field#*=}" ]] || fail "${field%%=*} is '$value', expected '${field#*=}'"
  done
  [[ -n "$(dpkg-deb -f "$deb" Maintainer)" ]] || fail "no Maintainer"

  # Libraries from the binary's links, and the fonts fontconfig substitutes at run time.
  local depends names dep
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "package: Depends: $depends"
  names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/^ +//; s/ +$//')
  for dep in libx11-6 libcairo2 libjpeg62-turbo fonts-liberation2; do
    grep -qx -- "$dep" <<<"$names" || fail "Depends lacks $dep: $depends"
  done
}

run_program() {
  local scratch=$1
  if [[ -z "${DISPLAY:-}" ]]; then
    echo "package: SKIPPED: DISPLAY is unset, so the installed program cannot be started"
    exit 77
  fi
  local program=$scratch/root/usr/bin/logic-quiz
  [[ -x "$program" ]] || fail "$program is missing: the contents test unpacks it"

  "$program" &
  local pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT

  local title='Тест по теме "Основы логики"' window
  window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name "^${title}\$" | head -n 1) ||
    true
  if [[ -z "$window" ]]; then
    kill -0 "$pid" 2>/dev/null || { wait "$pid" && status=0 || status=$?; fail "the program ended ($status) before showing its window"; }
    fail "no window titled '$title' within 20 s"
  fi

  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$window" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')
  [[ "$geometry" == "WIDTH=1137 HEIGHT=527 " ]] || fail "client area is '$geometry', expected 1137x527"

  # The exit button, "Выход", at its centre in client coordinates.
  xdotool mousemove --sync --window "$window" 1016 480 click 1

  local _
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "still running 20 s after a click on the exit button"
  local status=0
  wait "$pid" || status=$?
  trap - EXIT
  ((status == 0)) || fail "the program exited with $status after the exit button"
  echo "package: the installed program showed its window and exited with 0 through its exit button"
}

case "${1:-}" in
  contents) check_contents "$2" "$3" "$4" ;;
  runs) run_program "$2" ;;
  *) fail "usage: $0 contents <build-dir> <scratch-dir> <version> | runs <scratch-dir>" ;;
esac
