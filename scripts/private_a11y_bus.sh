# Sourced by the benchmark script: starts a private session bus and, on it, at-spi2-core's launcher of
# the accessibility bus with accessibility turned on (as a desktop does for a screen reader), on the
# current $DISPLAY; exports DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR for the programs started after.
#   start_private_a11y_bus    stop_private_a11y_bus
a11y_dir= a11y_session_pid= a11y_launcher_pid=
stop_private_a11y_bus() {
  [[ -n "$a11y_launcher_pid" ]] && { kill "$a11y_launcher_pid" 2>/dev/null; wait "$a11y_launcher_pid" 2>/dev/null || true; }
  [[ -n "$a11y_session_pid" ]] && { kill "$a11y_session_pid" 2>/dev/null; wait "$a11y_session_pid" 2>/dev/null || true; }
  [[ -n "$a11y_dir" ]] && rm -rf "$a11y_dir"
  xprop -root -remove AT_SPI_BUS 2>/dev/null || true
  unset DBUS_SESSION_BUS_ADDRESS
  a11y_dir= a11y_session_pid= a11y_launcher_pid=
}

start_private_a11y_bus() {
  a11y_dir=$(mktemp -d /tmp/quiz-bench-a11y-XXXXXX)
  dbus-daemon --session --nofork --nopidfile --address="unix:path=$a11y_dir/session" 2>/dev/null &
  a11y_session_pid=$!
  for _ in $(seq 100); do [[ -S "$a11y_dir/session" ]] && break; sleep 0.05; done
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$a11y_dir/session" XDG_RUNTIME_DIR="$a11y_dir"
  /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 2>/dev/null &
  a11y_launcher_pid=$!
  for _ in $(seq 100); do xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix && return 0; sleep 0.05; done
  echo "the accessibility bus did not come up" >&2
  return 1
}
