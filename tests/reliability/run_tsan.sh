#!/usr/bin/env bash
# Builds the reliability test with ThreadSanitizer in its own build directory
# and runs its concurrency cases: eight threads reading DOT and GraphML and
# compiling and searching patterns at once. Exits non-zero on a data race or a
# failed case.
#
#   tests/reliability/run_tsan.sh   (environment: OSTREL_TSAN_BUILD_DIR, default <checkout>/build-tsan)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${OSTREL_TSAN_BUILD_DIR:-$root/build-tsan}
jobs=$(nproc)
((jobs > 8)) && jobs=8

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTREL_TSAN=ON \
  -DOSTREL_BUILD_BENCH=OFF -DOSTREL_BUILD_TOOLS=OFF -DOSTREL_BUILD_EXAMPLES=OFF -DOSTREL_INSTALL=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target reliability_test
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
  "$build/tests/reliability/reliability_test" --gtest_filter='concurrent_reading.*'
