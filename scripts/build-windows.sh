#!/usr/bin/env bash
# Builds the quiz for Windows, as root on Debian 12: build-windows/logic-quiz.exe (32-bit, one static
# program importing only system DLLs, to run from anywhere) and build-windows/logic-quiz.msi.
#   bash scripts/build-windows.sh
# Installs what it needs (scripts/windows/setup.sh, and scripts/setup.sh's run set for the tool the
# build runs here), fetches Debian's sources of cairo, pixman, FreeType, libpng, zlib, libjpeg-turbo
# and nlohmann-json through a private apt configuration, cross-builds them once into
# build-windows/deps/, then builds the quiz, its installer and the Windows helpers of its tests
# (tests/wine/helpers/) in build-windows/quiz/ with cmake/windows' toolchain. JOBS: compilers at once
# (all cores unless given).
set -euo pipefail
cd "$(dirname "$0")/.."

out=build-windows
jobs=${JOBS:-$(nproc)}
stage_done() { echo "build-windows: $1 after $SECONDS s"; }

bash scripts/setup.sh run
bash scripts/windows/setup.sh
stage_done "set up"
if [[ ! -e $out/deps/READY ]]; then
  bash scripts/windows/fetch-sources.sh "$out/sources"
  stage_done "sources fetched"
  JOBS=$jobs bash scripts/windows/build-deps.sh "$out/sources" "$out/deps"
  stage_done "libraries built"
fi

# The Windows backend's own unit tests (run under Wine by ctest in build-windows/quiz/) only when asked
# for: QUIZ_WINDOWS_TESTS=ON, as the test command does.
tests=${QUIZ_WINDOWS_TESTS:-OFF}
targets=(logic-quiz logic-quiz-msi wine-test-helpers)
[[ $tests == ON ]] && targets+=(win32_unit_tests)
cmake -S . -B "$out/quiz" -DCMAKE_TOOLCHAIN_FILE=cmake/windows/i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DQUIZ_TESTS="$tests"
cmake --build "$out/quiz" -j "$jobs" --target "${targets[@]}"
cp "$out/quiz/logic-quiz.exe" "$out/quiz/logic-quiz.msi" "$out/"
stage_done "built $out/logic-quiz.exe and $out/logic-quiz.msi"
