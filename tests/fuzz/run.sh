#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, side by side (one per core), each from a copy of its seed
# corpus in a temporary folder, so that nothing new lands in the tree. Fails if any target finds a
# crash, a leak, a timeout or runs out of memory; then its log and the input that did it are kept.
#   bash tests/fuzz/run.sh <build dir> [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${1:?usage: run.sh <build dir> [seconds]}
seconds=${2:-60}
work=$(mktemp -d "${TMPDIR:-/tmp}/quiz-fuzz.XXXXXX")
keep=
cleanup() { [[ -n "$keep" ]] || rm -rf "$work"; }
trap cleanup EXIT

# name:corpus folder:dictionary, as tests/fuzz/CMakeLists.txt lists them when configuring.
mapfile -t targets <"$build/tests/fuzz/targets.txt"

pids=()
for entry in "${targets[@]}"; do
  IFS=: read -r name corpus dict <<<"$entry"
  extra=${dict:+-dict=$dict}
  mkdir -p "$work/$name/corpus"
  cp tests/fuzz/corpus/"$corpus"/* "$work/$name/corpus/"
  # -timeout: one input taking this long is a hang; -rss_limit_mb: a runaway allocation is a failure.
  # shellcheck disable=SC2086
  "$build/tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$name/" $extra "$work/$name/corpus" >"$work/$name/log" 2>&1 &
  pids+=($!)
done

status=0
i=0
for entry in "${targets[@]}"; do
  name=${entry%%:*}
  code=0
  wait "${pids[$i]}" || code=$?
  i=$((i + 1))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log" | tail -1)
  if ((code == 0)); then
    echo "fuzz: $name passed: ${runs:-?} inputs in ${seconds} s, nothing found"
  else
    status=1
    keep=1
    echo "fuzz: $name FAILED (exit $code) after ${runs:-?} inputs; log and input kept in $work/$name:" >&2
    tail -n 60 "$work/$name/log" >&2
  fi
done
exit "$status"
