#!/usr/bin/env bash
# Sets the machine up, builds everything in build/ and runs every test with ctest; then runs the tests
# of our compiled code again on a tree built in build-sanitize/ with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, the end-to-end ones on the sanitized program; then runs
# each fuzz target, built with clang in build-fuzz/, for a bounded time (tests/fuzz/run.sh); and builds
# the Windows program in build-windows/ (scripts/build-windows.sh) and runs its tests under Wine.
# Tests run side by side (each end-to-end test on an X server of its own); the sanitized tree, the fuzz
# targets and the fuzzing are built and run at the lowest priority from the start, one after the
# other, while the plain tree is built and tested, so that they take only the CPU the rest leaves idle
# (a link of the plain tree takes one core, a test waiting for the program none).
# The Orca tests run again under Debian 13's Orca 48, in a system made (once, and then reused) in the
# background beside the plain tree's build (scripts/trixie_reader_root.sh).
# The package tests start the installed program on $DISPLAY: when it is unset, a private Xvfb is
# started for the run and stopped afterwards. The exit code is non-zero if any of the three fails;
# the last line counts all of them the way ctest does.
set -euo pipefail
cd "$(dirname "$0")/.."

# Says how long the run has taken so far, after each stage: where the time goes.
stage_done() { echo "test: $1 after $SECONDS s"; }

bash scripts/setup.sh
stage_done "set up"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIZ_TESTS=ON -DQUIZ_BENCHMARKS=ON

# Debian 13's system for the Orca 48 tests (scripts/trixie_reader_root.sh), made beside the build when
# missing, reused when there: a minute of downloads and package work, most of it waiting.
trixie_log=build/trixie.log
bash scripts/trixie_reader_root.sh make >"$trixie_log" 2>&1 &
trixie=$!

source scripts/private_xvfb.sh
if [[ -z "${DISPLAY:-}" ]]; then
  start_private_xvfb build/xvfb.log
  echo "test: started Xvfb on $DISPLAY for the package tests"
fi
# Tests at once: the end-to-end ones mostly wait for the program, the server and the bus.
jobs=$(($(nproc) + 2))

passed=0
failed=0
status=0

# Prints "passed failed" from a ctest JUnit report, counted as ctest counts them: a test that ran and
# passed, or was skipped, has passed; one that failed, or could not be run, has failed; a disabled one
# is not counted.
junit_counts() {
  python3 - "$1" <<'EOF'
import sys
import xml.etree.ElementTree as ET

passed = failed = 0
for case in ET.parse(sys.argv[1]).getroot().iter("testcase"):
    status = case.get("status")
    if status == "disabled":
        continue
    skipped = case.find("skipped")  # also given for a test that could not be run: its message tells
    if status == "run" or (skipped is not None and skipped.get("message", "").startswith("SKIP_")):
        passed += 1
    else:
        failed += 1
print(passed, failed)
EOF
}

# Runs ctest in the given build folder, with any further arguments, and adds its counts, read from its
# JUnit report, to the totals.
run_ctest() {
  local dir=$1 junit code=0 counts
  shift
  junit=$(mktemp)
  ctest --test-dir "$dir" -j "$jobs" --output-on-failure --output-junit "$junit" "$@" || code=$?
  if counts=$(junit_counts "$junit" 2>/dev/null) && [[ -n "$counts" ]]; then
    passed=$((passed + ${counts% *}))
    failed=$((failed + ${counts#* }))
  else
    failed=$((failed + 1))  # ctest itself did not get to run the tests
  fi
  rm -f "$junit"
  ((code == 0)) || status=1
}

# Configures and builds a tree at the lowest priority, its output in <dir>/build.log; "configure
# args -- build args". Started in the background while tests run.
build_quietly() {
  local dir=$1 configure=()
  shift
  mkdir -p "$dir"
  while (($#)) && [[ $1 != -- ]]; do configure+=("$1"); shift; done
  shift
  {
    cmake -S . -B "$dir" "${configure[@]}" && nice -n 19 cmake --build "$dir" -j2 "$@"
  } >"$dir/build.log" 2>&1
}

# The same tests under the sanitizers. Leaks are errors (an LSan report makes the program's exit code
# non-zero, which the end-to-end tests check); the only suppressions are for system libraries, and
# matching them needs whole stacks through those libraries, hence the slow unwinder.
# intercept_tls_get_addr=0: GCC 12's sanitizer runtime takes a thread-local block that happens to
# begin 16 bytes into a page for one with an old glibc header, reads garbage as its bounds, and its
# leak checker then dies at exit ("Tracer caught signal 11"), a test having passed. A library we load
# and unload keeps such a block. Without the interception those blocks are ordinary
# heap blocks to the leak checker, reached from the thread's own records.
sanitizer_env=(
  ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0:intercept_tls_get_addr=0
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp
  QUIZ_E2E_STORM_SECONDS=40  # the full-length storm ran in the plain build
)
# Only what runs our compiled code is built and run there: the unit and end-to-end tests and the
# screenshot check. The package tests check files and scripts the plain tree already gave them, and
# the source checks read the tree; each of those ran in build/.
sanitized_tests=(-L '^(unit|e2e)$')
# The two trees only CI builds are built whole, each from scratch, so they are unity builds: a few
# large sources in place of many small ones compile in a third of the CPU time. The plain tree keeps
# one object per source, so each source is still compiled on its own.
ci_tree=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIZ_BENCHMARKS=OFF -DCMAKE_UNITY_BUILD=ON)
# The fuzz targets' list is tests/fuzz/CMakeLists.txt's, written to build-fuzz/tests/fuzz/targets.txt
# when configured; each target counts as one test.
fuzz_count() { wc -l <build-fuzz/tests/fuzz/targets.txt 2>/dev/null || echo 1; }
fuzz_log=build-fuzz/fuzz.log

# In the background, at the lowest priority, from the start: the sanitized tree, then the fuzz targets
# (clang's libFuzzer), then the fuzzing itself, each as soon as the one before is done. The sanitized
# build's exit code comes back on a pipe, read once the plain tests are done (a pipe holds it until
# then, so the fuzz targets are built meanwhile). The sanitized build runs sanitized tools and lists
# the sanitized tests, hence the sanitizers' settings.
exec {sanitize_built}< <(
  code=0
  (export "${sanitizer_env[@]}"; build_quietly build-sanitize "${ci_tree[@]}" -DQUIZ_SANITIZE=ON \
    -- --target unit_tests e2e_tests quiz-screenshot) || code=$?
  echo "$code"
  stage_done "built build-sanitize/" >&2
  build_quietly build-fuzz "${ci_tree[@]}" -DQUIZ_FUZZ=ON -DQUIZ_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++ \
    -- --target fuzz_targets || exit 2
  stage_done "built build-fuzz/" >&2
  nice -n 19 bash tests/fuzz/run.sh build-fuzz 60 >"$fuzz_log" 2>&1 || exit 1
  stage_done "fuzzing done" >&2
)
background=$!

# In the background too, at the lowest priority, from the start: the Windows program and its
# installer (scripts/build-windows.sh: the libraries beneath it once, then the program, the tests'
# Windows helpers and the Windows backend's unit tests), whose tests under Wine run once the plain
# tree's are done. Its exit code comes back on a pipe as the sanitized build's does.
mkdir -p build-windows
exec {windows_built}< <(
  code=0
  JOBS=2 QUIZ_WINDOWS_TESTS=ON nice -n 19 bash scripts/build-windows.sh >build-windows/build.log 2>&1 || code=$?
  echo "$code"
  stage_done "built build-windows/" >&2
)

cmake --build build -j2
stage_done "built build/"
if wait "$trixie"; then
  cat "$trixie_log"
  stage_done "Debian 13's system ready"
else
  echo "test: Debian 13's system for the Orca 48 tests was not made; its log:" >&2
  tail -n 30 "$trixie_log" >&2
  failed=$((failed + 1))  # its tests are skipped, but that is a failure of the run
  status=1
fi
run_ctest build -LE wine
stage_done "tests in build/ done"

windows_code=1
read -r -u "$windows_built" windows_code || true
if ((windows_code == 0)); then
  run_ctest build -L wine
  run_ctest build-windows/quiz
  stage_done "tests under Wine done"
else
  echo "test: the Windows build failed; its log:" >&2
  tail -n 60 build-windows/build.log >&2
  failed=$((failed + 1))
  status=1
fi

sanitize_code=1
read -r -u "$sanitize_built" sanitize_code || true
if ((sanitize_code == 0)); then
  export "${sanitizer_env[@]}"
  run_ctest build-sanitize "${sanitized_tests[@]}"
  stage_done "tests in build-sanitize/ done"
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS QUIZ_E2E_STORM_SECONDS
else
  echo "test: the sanitized build failed; its log:" >&2
  tail -n 60 build-sanitize/build.log >&2
  failed=$((failed + 1))
  status=1
fi

background_code=0
wait "$background" || background_code=$?
if ((background_code == 2)); then
  echo "test: the fuzz targets did not build; the log:" >&2
  tail -n 60 build-fuzz/build.log >&2
  failed=$((failed + $(fuzz_count)))
  status=1
else
  cat "$fuzz_log"
  ((background_code == 0)) || status=1
  fuzz_clean=$(grep -c '^fuzz: [^ ]* passed:' "$fuzz_log" || true)
  passed=$((passed + fuzz_clean))
  failed=$((failed + $(fuzz_count) - fuzz_clean))
fi

stage_done "all done"
total=$((passed + failed))
echo
echo "test: build/ and build-sanitize/ with ctest, the Windows program under Wine, then the fuzz targets"
echo "$((total > 0 ? passed * 100 / total : 0))% tests passed, $failed tests failed out of $total"
exit "$status"
