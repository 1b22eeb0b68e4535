#!/usr/bin/env bash
# Sets the machine up, builds the quiz in build/ and starts it.
# Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target logic-quiz

# Without a display the program itself says so in one line and exits non-zero.
exec build/logic-quiz "$@"
