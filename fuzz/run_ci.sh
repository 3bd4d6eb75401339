#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ in their own build directory and
# runs each for a fixed time, starting from its committed corpus (and, when the
# shared corpus sits beside the checkout, from those real files too). Exits
# non-zero when any target reports a finding: a crash, a sanitizer report, an
# uncaught exception, a leak, a time-out or running out of memory. The inputs
# that caused it are left in the findings directory.
#
#   fuzz/run_ci.sh            (environment: OSTREL_FUZZ_SECONDS per target, default 40;
#                              OSTREL_FUZZ_BUILD_DIR, default <checkout>/build-fuzz)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${OSTREL_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${OSTREL_FUZZ_SECONDS:-40}
targets=(dot_fuzzer graphml_fuzzer xml_fuzzer regex_fuzzer)
jobs=$(nproc)
((jobs > 8)) && jobs=8

have_libfuzzer() {
  command -v clang++ >/dev/null &&
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
      clang++ -x c++ -fsanitize=fuzzer -o /dev/null - 2>/dev/null
}

if ! have_libfuzzer; then
  if [[ $(id -u) -eq 0 ]] && command -v apt-get >/dev/null; then
    echo "fuzz: installing clang and its libFuzzer runtime"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang libclang-rt-14-dev >/dev/null
  fi
  have_libfuzzer || { echo "fuzz: clang++ with libFuzzer is not available" >&2; exit 1; }
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOSTREL_FUZZ=ON -DOSTREL_BUILD_TESTS=OFF -DOSTREL_BUILD_BENCH=OFF -DOSTREL_BUILD_TOOLS=OFF \
  -DOSTREL_BUILD_EXAMPLES=OFF -DOSTREL_INSTALL=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

max_len_of() { [[ $1 == regex_fuzzer ]] && echo 2048 || echo 8192; }

shared_seeds_of() {
  local shared=$root/../shared/corpus
  case $1 in
    dot_fuzzer) [[ -d $shared/dot ]] && echo "$shared/dot" ;;
    graphml_fuzzer | xml_fuzzer) [[ -d $shared/graphml ]] && echo "$shared/graphml" ;;
  esac
  return 0
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
findings=$build/fuzz-findings
mkdir -p "$findings"
passed=0
failed=0
for target in "${targets[@]}"; do
  work=$build/fuzz-work/$target # new inputs go here, never into the committed corpus
  mkdir -p "$work"
  log=$build/fuzz-$target.log
  # shellcheck disable=SC2046 # the shared seed directory, when present, is one word
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
    -max_len="$(max_len_of "$target")" -dict="$root/fuzz/dict/$target.dict" \
    -artifact_prefix="$findings/$target-" -print_final_stats=1 \
    "$work" "$root/fuzz/corpus/$target" $(shared_seeds_of "$target") >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "fuzz: $target: no finding in ${seconds}s ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs)"
  else
    failed=$((failed + 1))
    echo "fuzz: $target: FINDING (log: $log)"
    tail -n 60 "$log"
  fi
done
find "$findings" -type f -printf "fuzz: finding file: %p\n"
echo "fuzz: $passed passed, $failed failed"
((failed == 0))
