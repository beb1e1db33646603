#!/usr/bin/env bash
# Checks the format, then builds everything and runs every test: once in a
# normal build, once with AddressSanitizer and UndefinedBehaviorSanitizer.
# PONDERA_JOBS sets how many jobs build and test at once (all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${PONDERA_JOBS:-$(nproc)}
export PONDERA_JOBS=$jobs
bash scripts/check_format.sh

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DPONDERA_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPONDERA_SANITIZE=ON -DPONDERA_BENCH=OFF
# A short pass of every fuzz target (clang), the same inputs every time.
PONDERA_FUZZ_FRESH=1 bash scripts/fuzz.sh 4
echo "all tests passed"
