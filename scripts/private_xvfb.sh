# Sourced by the test and benchmark scripts: starts a private Xvfb, exports DISPLAY, and stops the
# server when the script exits. The server is started as the end-to-end tests start theirs
# (tests/e2e/private_x_server.cpp): Xvfb picks a free display number itself and writes it (-displayfd)
# once it accepts connections, so nothing is probed or raced for.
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

# Fails, with the server's log on standard error, when it has not said its number within 20 s.
start_private_xvfb() {
  local log=$1 fd number=
  exec {fd}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$log")
  xvfb_pid=$!
  read -r -t 20 -u "$fd" number || true
  exec {fd}<&-
  if [[ ! "$number" =~ ^[0-9]+$ ]]; then
    echo "Xvfb did not come up; its log:" >&2
    cat "$log" >&2
    stop_xvfb
    return 1
  fi
  export DISPLAY=":$number"
}
