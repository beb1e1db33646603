#!/usr/bin/env bash
# Builds the benchmarks in Release and holds the program's figures at scale
# against their targets: medians of several runs of bench/scale_bench,
# bench/screen_keys_bench, bench/robustness_bench and bench/report_bench, all in
# one run, so that the ratios compare figures measured side by side.
# PONDERA_BENCH_REPETITIONS sets the number of runs (5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPONDERA_TESTS=OFF >/dev/null
cmake --build build-release -j "$jobs" --target scale_bench screen_keys_bench robustness_bench report_bench \
  history_bench pnmain pnreport >/dev/null

json=$(mktemp)
trap 'rm -f "$json" "$json".*' EXIT
for bench in scale_bench screen_keys_bench robustness_bench report_bench history_bench; do
  build-release/bench/$bench --benchmark_repetitions="${PONDERA_BENCH_REPETITIONS:-5}" \
    --benchmark_report_aggregates_only=true --benchmark_out="$json.$bench" \
    --benchmark_out_format=json >"$json.log" 2>&1 || { cat "$json.log"; exit 1; }
  cat "$json.$bench" >>"$json"
done

# One line per median (per run with PONDERA_BENCH_REPETITIONS=1): the name,
# the time in milliseconds, then the counters.
medians=$(awk -v single="$([ "${PONDERA_BENCH_REPETITIONS:-5}" = 1 ] && echo 1)" '
  /"name":/ { name = $0; sub(/.*"name": "/, "", name); sub(/".*/, "", name); unit = ""; time = ""; extra = "" }
  /"real_time":/ { time = $2; sub(/,/, "", time) }
  /"time_unit":/ { unit = $2; gsub(/[",]/, "", unit) }
  /"(ratio|worst_key_ratio|open|enter_[a-z_]+|sort|pgdn|f7_f8|other|drawn_cells|draws|cores)":/ { key = $1; gsub(/[":]/, "", key); value = $2; sub(/,/, "", value); extra = extra " " key "=" value }
  /^    }/ {
    if ((name ~ /_median$/ || single) && time != "") {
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
  printf '%-62s %-36s %-10s %s\n' "$1" "$2" "$3" "$verdict"
}
# A figure that is missing (its benchmark failed) meets nothing.
le() { awk -v a="$1" -v b="$2" 'BEGIN { print (a != "" && a != "nan" && a + 0 <= b + 0) ? 1 : 0 }'; }
div() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b + 0 == 0) print "nan"; else printf "%.2f", a / b }'; }

printf '%-62s %-36s %-10s %s\n' "what" "figure" "target" ""
for shape in 300:200 65535:1 1:65535 2:32767 255:257 30:2000; do
  args="choices:${shape%:*}/factors:${shape#*:}"
  raw=$(ms "RawRead/$args")
  load=$(ms "LoadModelFile/$args")
  limit=5
  [ "$shape" = 300:200 ] && limit=3.5
  row "load of ${shape%:*} x ${shape#*:}, against a read(2) of its bytes" \
    "$(printf '%.3f ms / %.3f ms = %sx' "$load" "$raw" "$(div "$load" "$raw")")" "<= ${limit}x" \
    "$(le "$(div "$load" "$raw")" "$limit")"
  if [ "$shape" = 300:200 ]; then
    # Not a target: how much of the ratio the records themselves take.
    alone=$(ms "PlacingTheValuesAlone/$args")
    printf '%-62s %-36s %-10s %s\n' "  of it, placing the 60,000 values alone (no read, no lookups)" \
      "$(printf '%.3f ms = %sx the read' "$alone" "$(div "$alone" "$raw")")" "(floor)" ""
  fi
done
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
# The keys of the scripted session through the screens, at each extreme
# shape: the slowest key of each kind, in ms, shapes in the order of the heading.
extremes="65535:1 1:65535 2:32767 255:257 30:2000"
printf '%-62s %s\n' "keys in the screens, slowest of each kind (ms)" \
  "at $(sed 's/:/x/g; s/ / \/ /g' <<<"$extremes")"
for kind in "open:opening the model (picker, load, goal screen)" \
  "enter_factors:entering the factor list" "enter_choices:entering the choice list" \
  "enter_data_by_choices:entering data by choices" "enter_data_by_factors:entering data by factors" \
  "enter_evaluation:entering the ranking" "enter_breakdown:entering scores by choice, by factor" \
  "sort:a sort (F9 on the factors, l a h on the ranking)" "pgdn:PgDn" \
  "f7_f8:F7/F8 (previous, next)" "other:every other key"; do
  figures="" met=1
  for shape in $extremes; do
    figure=$(counter "ScreenKeys/choices:${shape%:*}/factors:${shape#*:}/iterations:1/manual_time" "${kind%%:*}")
    figures="$figures${figures:+ / }$(printf '%.1f' "$figure")"
    [ "$(le "$figure" 50)" = 1 ] || met=0
  done
  row "  ${kind#*:}" "$figures" "<= 50 ms" "$met"
done
slowest=$(ms "SlowestKeyOnTerminal/choices:65535/factors:1/iterations:3/real_time")
row "  the slowest of them (s, the ranking, 65535 x 1) on pnmain" "$(printf '%.2f ms' "$slowest")" \
  "<= 50 ms" "$(le "$slowest" 50)"
startup=$(ms StartUpOnTerminal/real_time)
row "start-up to the about box (pnmain on a pseudo-terminal)" "$(printf '%.2f ms' "$startup")" "<= 50 ms" "$(le "$startup" 50)"

# The edit history (with /S), at the extreme shapes: the check between keys
# when nothing changed, an edit recorded, an undo with its redo.
printf '%-62s %s\n' "the edit history (with /S) (ms)" "at 65535x1 / 1x65535 / 2x32767"
for kind in "CheckUnchanged:  the check for an edit, nothing changed:5" \
  "RecordEdit:  an edit recorded:50" "UndoRedo:  an undo and its redo:100"; do
  name=${kind%%:*} rest=${kind#*:}
  figures="" met=1
  for shape in 65535:1 1:65535 2:32767; do
    figure=$(ms "$name/choices:${shape%:*}/factors:${shape#*:}")
    figures="$figures${figures:+ / }$(printf '%.2f' "$figure")"
    [ "$(le "$figure" "${rest##*:}")" = 1 ] || met=0
  done
  row "${rest%:*}" "$figures" "<= ${rest##*:} ms" "$met"
done

# The robustness analysis: 10,000 draws of 300 x 200, every value a range.
per_cell() { awk -v t="$(ms "$1")" -v c="$(counter "$1" drawn_cells)" -v d="$(counter "$1" draws)" 'BEGIN { printf "%.2f", t * 1e6 / (c * d) }'; }
all_cores=$(ms RobustnessAllCores/300/200/real_time)
row "robustness, 10,000 draws of 300 x 200 ranges, $(printf %.0f "$(counter RobustnessAllCores/300/200/real_time cores)") cores" "$(printf '%.1f ms' "$all_cores")" "<= 500 ms" "$(le "$all_cores" 500)"
one=$(per_cell RobustnessOneCore/300/200/real_time)
plain=$(per_cell PlainScalarLoop/300/200/real_time)
row "  one core, per drawn cell, against a plain scalar loop" "$(printf '%s ns / %s ns = %sx' "$one" "$plain" "$(div "$one" "$plain")")" "<= 4 ns" "$(le "$one" 4)"
third=$(per_cell RobustnessThirdRangedOneCore/300/200/real_time)
row "  one core, a third of the values ranges, per drawn cell" "$(printf '%s ns' "$third")" "<= 4 ns" "$(le "$third" 4)"

# The decision record (bench/report_bench).
for shape in 300:200 65535:1 1:65535 2:32767 255:257 30:2000; do
  target=1000
  [ "$shape" = 300:200 ] && target=150
  figure=$(ms "PnreportJson/choices:${shape%:*}/factors:${shape#*:}/real_time")
  row "pnreport --format json on ${shape%:*} x ${shape#*:}, end to end" "$(printf '%.1f ms' "$figure")" "<= $target ms" "$(le "$figure" "$target")"
  # Not a target: the share of its robustness section (10,000 draws, all cores).
  robustness=$(ms "RobustnessOfModelFile/choices:${shape%:*}/factors:${shape#*:}/real_time")
  printf '%-62s %-36s %-10s %s\n' "  of it, the robustness analysis" "$(printf '%.1f ms' "$robustness")" "(share)" ""
done
number=$(ms FormatShortest)
row "shortest text of a number" "$(printf '%.0f ns' "$(awk -v t="$number" 'BEGIN { print t * 1e6 }')")" "<= 1000 ns" "$(le "$number" 0.001)"
small=$(ms WeightSensitivities/choices:300/factors:200)
large=$(ms WeightSensitivities/choices:300/factors:800)
growth=$(div "$large" "$(awk -v s="$small" 'BEGIN { if (s != "") print s * 4 }')")
row "weight sensitivity per value, 300 x 800 against 300 x 200" "$(printf '%.2f ms / 4 x %.2f ms = %sx' "$large" "$small" "$growth")" "<= 1.5x" "$(le "$growth" 1.5)"
exit "$failed"
