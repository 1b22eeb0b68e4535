# Sourced by the test and benchmark scripts: starts a private Xvfb on a free display number, exports
# DISPLAY, and stops the server when the script exits.
#   start_private_xvfb LOGFILE
# -noreset: a server that resets whenever its last client leaves makes the next client's connection
# wait, which a benchmark would time as the program's start-up.

xvfb_pid=
stop_xvfb() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=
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
  local display=$1 log=$2 owner
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
      wait "$xvfb_pid" 2>/dev/null || true
      xvfb_pid=
      return 1
    fi
    if xdpyinfo -display ":$display" >/dev/null 2>&1; then
      # Something answers; the lock file names the server that owns the number.
      owner=$(tr -d ' \n' <"/tmp/.X$display-lock" 2>/dev/null || true)
      [[ "$owner" == "$xvfb_pid" ]] && return 0
      stop_xvfb
      return 1
    fi
    sleep 0.1
  done
  echo "Xvfb on :$display did not answer; its log:" >&2
  cat "$log" >&2
  stop_xvfb
  return 1
}

start_private_xvfb() {
  local log=$1 n
  for n in $(seq 90 199); do
    display_is_free "$n" || continue
    if start_xvfb_on "$n" "$log"; then
      export DISPLAY=":$n"
      return 0
    fi
  done
  echo "could not start Xvfb on any free display number" >&2
  return 1
}
