#!/usr/bin/env bash
# Sets the machine up, builds everything in build/ and runs every test with ctest.
# The end-to-end tests need an X display: when DISPLAY is unset, a private Xvfb is started on a
# free display number for the run and stopped afterwards. The exit code is ctest's.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2

xvfb_pid=
stop_xvfb() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap stop_xvfb EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

display_is_free() {
  [[ ! -e "/tmp/.X$1-lock" && ! -e "/tmp/.X11-unix/X$1" ]]
}

# Starts Xvfb on display :$1 and waits until it answers. Fails if another server holds the number
# (one may have taken it since we looked) or ours does not answer within about 20 s.
start_xvfb_on() {
  local log="build/xvfb.log" owner
  Xvfb ":$1" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      wait "$xvfb_pid" 2>/dev/null || true
      xvfb_pid=
      return 1
    fi
    if xdpyinfo -display ":$1" >/dev/null 2>&1; then
      # Something answers; the lock file names the server that owns the number.
      owner=$(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null || true)
      [[ "$owner" == "$xvfb_pid" ]] && return 0
      stop_xvfb
      xvfb_pid=
      return 1
    fi
    sleep 0.1
  done
  echo "test: Xvfb on :$1 did not answer; its log:" >&2
  cat "$log" >&2
  stop_xvfb
  xvfb_pid=
  return 1
}

if [[ -z "${DISPLAY:-}" ]]; then
  for n in $(seq 90 199); do
    display_is_free "$n" || continue
    if start_xvfb_on "$n"; then
      export DISPLAY=":$n"
      echo "test: started Xvfb on $DISPLAY for the end-to-end tests"
      break
    fi
  done
  if [[ -z "${DISPLAY:-}" ]]; then
    echo "test: could not start Xvfb on any free display number" >&2
    exit 1
  fi
fi

status=0
ctest --test-dir build --output-on-failure || status=$?
exit "$status"
