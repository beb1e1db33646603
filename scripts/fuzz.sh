#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs each for SECONDS (default 60), one after the other.
# Corpora grow in build-fuzz/corpus/<target>, seeded from the sample models,
# the menu file, the help pages and tests/fuzz/seeds; whatever a target finds
# is kept as build-fuzz/findings/<target>-crash-... and makes the script fail.
# Re-run one finding with: build-fuzz/tests/fuzz/<target> <file>
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# PONDERA_FUZZ_FRESH=1 starts every corpus again from its seeds and fixes the
# random seed, so that a short pass (CI) tries the same inputs every time.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=build-fuzz
jobs=${PONDERA_JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DPONDERA_FUZZ=ON -DPONDERA_TESTS=OFF -DPONDERA_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# The seeds of a target, by what it reads.
seed() {
  local corpus=$1 target=$2
  case $target in
    model_file_fuzz | picker_header_fuzz | report_fuzz) cp "$build"/models/*.PNM "$corpus"/ ;;
    menu_file_fuzz) cp data/PNL.men "$corpus"/ ;;
    help_fuzz | wrap_list_fuzz | read_line_fuzz) cp data/hlp/*.DOC "$corpus"/ ;;
  esac
  local own=tests/fuzz/seeds/${target%_fuzz}
  if [ -d "$own" ]; then cp "$own"/* "$corpus"/; fi
}

mkdir -p "$build/findings"
failed=()
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  options=()
  if [ "${PONDERA_FUZZ_FRESH:-0}" = 1 ]; then
    rm -rf "$corpus"
    options+=(-seed=1)
  fi
  if [ ! -d "$corpus" ]; then
    mkdir -p "$corpus"
    seed "$corpus" "$target"
  fi
  echo "== $target: ${seconds}s"
  log=$build/findings/$target.log
  if "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "${options[@]}" -artifact_prefix="$build/findings/$target-" "$corpus" >"$log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^#[0-9]+ +DONE" "$log" | tail -2 || true
  else
    echo "   FOUND A FAULT: see $log"
    grep -E "PROPERTY FAILED|ERROR: |SUMMARY" -A2 "$log" | head -8 || true
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
echo "fuzzing found nothing"
