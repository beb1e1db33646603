#!/usr/bin/env bash
# Builds the benchmarks in Release and holds the program's figures at scale
# against their targets: medians of several runs of bench/scale_bench, all in
# one run, so that the ratios compare figures measured side by side.
# PONDERA_BENCH_REPETITIONS sets the number of runs (5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDERA_TESTS=OFF >/dev/null
cmake --build build-release -j "$jobs" --target scale_bench pnmain >/dev/null

json=$(mktemp)
trap 'rm -f "$json"' EXIT
build-release/bench/scale_bench --benchmark_repetitions="${PONDERA_BENCH_REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true --benchmark_out="$json" --benchmark_out_format=json \
  >"$json.log" 2>&1 || { cat "$json.log"; exit 1; }
rm -f "$json.log"

# One line per median: the name, the time in milliseconds, then the counters.
medians=$(awk '
  /"name":/ { name = $0; sub(/.*"name": "/, "", name); sub(/".*/, "", name); unit = ""; time = ""; extra = "" }
  /"real_time":/ { time = $2; sub(/,/, "", time) }
  /"time_unit":/ { unit = $2; gsub(/[",]/, "", unit) }
  /"(ratio|worst_key_ratio)":/ { key = $1; gsub(/[":]/, "", key); value = $2; sub(/,/, "", value); extra = extra " " key "=" value }
  /^    }/ {
    if (name ~ /_median$/ && time != "") {
      scale = unit == "ns" ? 1e-6 : unit == "us" ? 1e-3 : unit == "s" ? 1e3 : 1
      sub(/_median$/, "", name)
      printf "%s %.6f%s\n", name, time * scale, extra
    }
  }' "$json")

ms() { awk -v n="$1" '$1 == n { print $2 }' <<<"$medians"; }
counter() { awk -v n="$1" -v k="$2" '$1 == n { for (i = 3; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == k) print kv[2] } }' <<<"$medians"; }

failed=0
# row WHAT FIGURE TARGET-TEXT MET(0/1)
row() {
  local verdict="met"
  if [ "$4" != 1 ]; then verdict="NOT MET"; failed=1; fi
  printf '%-62s %-28s %-14s %s\n' "$1" "$2" "$3" "$verdict"
}
le() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b) ? 1 : 0 }'; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

printf '%-62s %-28s %-14s %s\n' "what" "figure" "target" ""
raw=$(ms RawRead)
load=$(ms LoadModelFile)
row "load of 300 x 200, against a read(2) of its bytes" "$(printf '%.3f ms / %.3f ms = %sx' "$load" "$raw" "$(div "$load" "$raw")")" "<= 3x" "$(le "$(div "$load" "$raw")" 3)"
evaluation=$(ms Evaluation/choices:300/factors:200)
row "evaluation of 300 x 200 (prepareScores and sort)" "$(printf '%.3f ms' "$evaluation")" "~1.4 ms" "$(le "$evaluation" 1.6)"
advice=$(ms WriteAdvice/choices:300/factors:200)
row "writeAdvice on 300 x 200, against its evaluation" "$(printf '%.2f ms = %sx' "$advice" "$(div "$advice" "$evaluation")")" "<= 10x" "$(le "$(div "$advice" "$evaluation")" 10)"
for shape in 65535:1 1:65535 2:32767 255:257 30:2000; do
  figure=$(ms "WriteAdvice/choices:${shape%:*}/factors:${shape#*:}")
  row "writeAdvice on ${shape%:*} x ${shape#*:}" "$(printf '%.2f ms' "$figure")" "<= 1000 ms" "$(le "$figure" 1000)"
done
extreme=$(ms Evaluation/choices:65535/factors:1)
row "evaluation of 65535 x 1" "$(printf '%.2f ms' "$extreme")" "<= 1000 ms" "$(le "$extreme" 1000)"
damaged=$(ms EvaluationWithANanValue/choices:65535/factors:1)
row "  with one NaN value (a damaged file)" "$(printf '%.2f ms' "$damaged")" "<= 1000 ms" "$(le "$damaged" 1000)"
overall=$(counter TerminalBytes ratio)
worst=$(counter TerminalBytes worst_key_ratio)
row "terminal bytes over a scripted session, against the minimum" "$(printf '%.3fx' "$overall")" "<= 1.1x" "$(le "$overall" 1.1)"
row "  on the worst key" "$(printf '%.3fx' "$worst")" "<= 1.3x" "$(le "$worst" 1.3)"
startup=$(ms StartUpOnTerminal/real_time)
row "start-up to the about box (pnmain on a pseudo-terminal)" "$(printf '%.2f ms' "$startup")" "<= 50 ms" "$(le "$startup" 50)"
exit "$failed"
