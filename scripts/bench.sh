#!/usr/bin/env bash
# Builds the quiz and its benchmarks (Release, in build-release/ or $BENCH_BUILD_DIR), runs them all
# on a private Xvfb, and prints a short table. Every figure is a median of several runs; the quiz and
# the floor (bench/floor.cpp) are started alternately in the same run, so their ratio is fair. The
# start-up and the sessions are measured again with an accessibility bus on (a private session bus
# and at-spi2-core's launcher), where the quiz loads its accessibility module after the first frame,
# and once more cold: the page cache emptied before every start (as root the whole cache is dropped,
# otherwise the programs' own files are evicted), as after a school computer boots. Both programs
# are started once more over a simulated network link (10 ms each way, on the loopback), which counts
# the round trips to the display before the first frame and for each answer, key and repaint.
# Memory is read as the system pays it (/proc/PID/smaps_rollup): what the quiz holds privately with
# all twenty answered, and its dirty part alone, against the floor's with its frame shown, and the
# proportional share (PSS); peak RSS, which also counts the shared pages of libraries, is reported.
# The last lines print every target with its figure and the machine it was measured on.
#   bash scripts/bench.sh            everything (about a minute)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BENCH_BUILD_DIR:-build-release}"

bash scripts/setup.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUIZ_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target logic-quiz quiz_atspi quiz_floor startup_probe startup_parts session_probe quiz_bench \
  link_probe
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

source scripts/private_xvfb.sh
start_private_xvfb "$build/xvfb.log"

out="$build/bench-results"
mkdir -p "$out"
echo "bench: start-up, quiz against floor..."
"$build/bench/startup_probe" --quiz "$build/logic-quiz" --floor "$build/bench/quiz_floor" --runs 15 | tee "$out/startup.txt"
echo "bench: cold start-up, quiz against floor (page cache emptied before every start)..."
"$build/bench/startup_probe" --quiz "$build/logic-quiz" --floor "$build/bench/quiz_floor" --runs 7 --cold |
  tee "$out/cold.txt"
echo "bench: start-up over a network link, 20 ms round trip..."
"$build/bench/link_probe" --quiz "$build/logic-quiz" --floor "$build/bench/quiz_floor" --runs 5 --one-way-ms 10 |
  tee "$out/link.txt"
echo "bench: start-up parts..."
"$build/bench/startup_parts" --runs 15 | tee "$out/parts.txt"
echo "bench: whole sessions (memory, idle CPU)..."
"$build/bench/session_probe" --quiz "$build/logic-quiz" --floor "$build/bench/quiz_floor" --runs 3 |
  tee "$out/session.txt"
source scripts/private_a11y_bus.sh
echo "bench: start-up and whole sessions with an accessibility bus..."
trap 'stop_private_a11y_bus; stop_xvfb' EXIT
start_private_a11y_bus
"$build/bench/startup_probe" --quiz "$build/logic-quiz" --floor "$build/bench/quiz_floor" --runs 15 |
  tee "$out/a11y-startup.txt"
"$build/bench/session_probe" --quiz "$build/logic-quiz" --floor "$build/bench/quiz_floor" --runs 3 |
  tee "$out/a11y-session.txt"
stop_private_a11y_bus
trap stop_xvfb EXIT
echo "bench: in-process timings..."
"$build/bench/quiz_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/quiz_bench.json" --benchmark_out_format=json

# The value of a key in the RESULT lines; part[...] keys keep their spaces. Without the accessibility
# bus; a11y_result reads the runs with it.
result_in() {
  local key=$1
  shift
  grep -h '^RESULT' "$@" | sed 's/^RESULT //; s/ \([a-z_]*\(\[[^]]*\]\)\?=\)/\n\1/g' |
    awk -v k="$key" 'index($0, k "=") == 1 { print substr($0, length(k) + 2); exit }'
}
result() { result_in "$1" "$out"/startup.txt "$out"/cold.txt "$out"/parts.txt "$out"/session.txt "$out"/link.txt; }
a11y_result() { result_in "$1" "$out"/a11y-*.txt; }

# The median of a benchmark's field, from Google Benchmark's JSON (one field per line).
median() {
  awk -v want="$1_median" -v field="\"$2\"" '
    $1 == "\"name\":" { gsub(/[",]/, "", $2); current = $2 }
    current == want && $1 == field ":" { gsub(/,/, "", $2); print $2; exit }' "$out/quiz_bench.json"
}
ms() { awk -v v="$1" 'BEGIN { printf "%.2f ms", v / 1000 }'; }
kpx() { awk -v v="$1" 'BEGIN { printf "%.0fk px", v / 1000 }'; }

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')
os=$(. /etc/os-release && echo "$PRETTY_NAME")
xvfb=$(dpkg-query -W -f='${Version}' xvfb 2>/dev/null || true)
echo
echo "Performance, $(date +%F), Release, Xvfb ${xvfb:-?}"
echo "  machine: $(nproc) x $cpu, $os, kernel $(uname -r); load average $load_before at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
echo "  target                                        figure"
printf '  %-45s quiz %s ms, floor %s ms, ratio %s\n' "first complete frame <= 1.5 x the floor" \
  "$(result startup_quiz_ms)" "$(result startup_floor_ms)" "$(result startup_ratio)"
printf '  %-45s quiz %s ms, floor %s ms, ratio %s\n' "  with an accessibility bus <= 1.8 x" \
  "$(a11y_result startup_quiz_ms)" "$(a11y_result startup_floor_ms)" "$(a11y_result startup_ratio)"
printf '  %-45s quiz %s ms, floor %s ms, ratio %s\n' "cold start (page cache emptied), reported" \
  "$(result cold_startup_quiz_ms)" "$(result cold_startup_floor_ms)" "$(result cold_startup_ratio)"
printf '  %-45s quiz %s ms, floor %s ms, ratio %s\n' "first frame over a 20 ms round trip <= 1.2 x" \
  "$(result link_quiz_ms)" "$(result link_floor_ms)" "$(result link_ratio)"
printf '  %-45s quiz %s (%s replies), floor %s (%s replies)\n' "  round trips before it, reported" \
  "$(result link_quiz_trips)" "$(result link_quiz_replies)" "$(result link_floor_trips)" "$(result link_floor_replies)"
printf '  %-45s click %s, key %s, page %s, by key %s, Expose %s\n' "  round trips per answer, key, repaint: none" \
  "$(result link_answer_click_trips)" "$(result link_key_trips)" "$(result link_page_switch_trips)" \
  "$(result link_answer_key_trips)" "$(result link_expose_trips)"
printf '  %-45s quiz %s, floor %s\n' "page faults by the first frame, reported" \
  "$(result faults_quiz)" "$(result faults_floor)"
printf '  %-45s quiz %s MiB, floor %s MiB, ratio %s\n' "private dirty, all answered <= 1.3 x floor" \
  "$(result private_dirty_mib)" "$(result floor_private_dirty_mib)" "$(result private_dirty_ratio)"
printf '  %-45s quiz %s MiB, floor %s MiB, ratio %s\n' "  with an accessibility bus <= 1.3 x" \
  "$(a11y_result private_dirty_mib)" "$(a11y_result floor_private_dirty_mib)" "$(a11y_result private_dirty_ratio)"
# Reported, not targets: the quiz and the floor, then the same with an accessibility bus.
memory_line() {
  printf '  %-45s quiz %s MiB, floor %s MiB; with a bus quiz %s MiB, floor %s MiB\n' "$1" \
    "$(result "$2")" "$(result "floor_$2")" "$(a11y_result "$2")" "$(a11y_result "floor_$2")"
}
memory_line "  private (clean + dirty), reported" private_mib
memory_line "  PSS, reported" pss_mib
memory_line "  peak RSS, reported" rss_mib
printf '  %-45s %s, painted %s (group %s + tile %s)\n' "answer by click, right <= 0.3 ms" \
  "$(ms "$(median BM_AnswerRightLaterByClick real_time)")" "$(kpx "$(median BM_AnswerRightLaterByClick painted_px)")" \
  "$(kpx "$(median BM_AnswerRightLaterByClick group_px)")" "$(kpx "$(median BM_AnswerRightLaterByClick tile_px)")"
printf '  %-45s %s, painted %s\n' "  the first right one <= 0.3 ms" \
  "$(ms "$(median BM_AnswerRightByClick real_time)")" "$(kpx "$(median BM_AnswerRightByClick painted_px)")"
printf '  %-45s %s, painted %s\n' "answer by click, wrong <= 0.3 ms" \
  "$(ms "$(median BM_AnswerWrongByClick real_time)")" "$(kpx "$(median BM_AnswerWrongByClick painted_px)")"
printf '  %-45s %s, painted %s (notebook %s)\n' "page switch, Ctrl+Tab: as before (0.33 ms)" \
  "$(ms "$(median BM_PageSwitchCtrlTab real_time)")" "$(kpx "$(median BM_PageSwitchCtrlTab painted_px)")" \
  "$(kpx "$(median BM_PageSwitchCtrlTab notebook_px)")"
printf '  %-45s %s ms CPU (run time %s ms), %s wakeups\n' "idle 2 s after the first frame: one-off only" \
  "$(result idle_frame_ms)" "$(result idle_frame_run_ms)" "$(result idle_frame_wakeups)"
printf '  %-45s %s ms CPU (run time %s ms), %s wakeups\n' "idle 2 s after an answer: none" \
  "$(result idle_answer_ms)" "$(result idle_answer_run_ms)" "$(result idle_answer_wakeups)"
printf '  %-45s %s ms CPU, %s wakeups (after the first frame: %s ms, %s)\n' "  with an accessibility bus, after an answer" \
  "$(a11y_result idle_answer_ms)" "$(a11y_result idle_answer_wakeups)" "$(a11y_result idle_frame_ms)" \
  "$(a11y_result idle_frame_wakeups)"
echo "  start-up parts, cold (fresh process each):"
grep -h '^  ' "$out/parts.txt" | sed 's/^/  /'
echo "  start-up parts, warm (in process):"
printf '    %-40s %s\n' "read the form" "$(ms "$(median BM_ReadForm real_time)")"
printf '    %-40s %s\n' "decode the picture" "$(ms "$(median BM_DecodePicture real_time)")"
printf '    %-40s %s\n' "full paint into the image" "$(ms "$(median BM_FirstFullPaint real_time)")"
printf '    %-40s %s\n' "fontconfig: where the fonts are, caches" "$(ms "$(median BM_FontconfigShort real_time)")"
printf '    %-40s %s\n' "  (the system's whole configuration)" "$(ms "$(median BM_FontconfigLoad real_time)")"
