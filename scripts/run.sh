#!/usr/bin/env bash
# Installs what building and running the quiz needs (not the tests' tools), builds the quiz in
# build/ and starts it. Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh run
# Tests and benchmarks off, as their libraries are not installed here; scripts/test.sh turns them on.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIZ_TESTS=OFF -DQUIZ_BENCHMARKS=OFF >/dev/null
cmake --build build -j2 --target logic-quiz

# Without a display the program itself says so in one line and exits non-zero.
exec build/logic-quiz "$@"
