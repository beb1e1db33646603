#!/usr/bin/env bash
# Evaluate > Robustness with /S: the shares of the car sample (the people
# carrier's price crosses the budget in three draws of four), the spread
# key, Esc back to the ranking; then on a model of 300 choices and 200
# factors, every value a range, Esc while the draws go on stops them and
# the screen says so. Without /S the Evaluate menu has no such item.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

binary_dir="$(cd "$1" && pwd)"
pnmodel="$binary_dir/tools/pnmodel"
pnreport="$binary_dir/tools/pnreport"
[ -x "$pnmodel" ] && [ -x "$pnreport" ] || fail "no $pnmodel or $pnreport"

# The big model, written as text and compiled into the data directory.
make_big_model() {
  awk 'BEGIN {
    srand(7)
    print "model   BIG"; print "title   A big model with ranges"
    for (f = 1; f <= 200; f++) printf "factor  F%d | HV | %d\n", f, 1 + int(rand() * 100)
    for (c = 1; c <= 300; c++) {
      printf "choice  C%d\n", c
      for (f = 1; f <= 200; f++) { low = int(rand() * 900); printf "  F%d: %d to %d\n", f, low, low + 1 + int(rand() * 100) }
    }
  }' >big.txt && "$pnmodel" compile big.txt -o DATA/BIG.PNM && rm big.txt
}

# The share columns of the list row that shows NAME: 1st 2nd 3rd Elim.
shares_of() {
  local row
  for ((row = 13; row <= 24; row++)); do
    if [ "$(screen_cells "$row" 6 25 | sed 's/ *$//')" = "$1" ]; then
      screen_cells "$row" 53 23
      return
    fi
  done
  fail "no row for $1"
}

# The same shares as pnreport's Robustness table gives them (1st 2nd 3rd
# eliminated), for the model file and options given.
report_shares() {
  local name="$1" line first low to high second third eliminated
  line="$("$pnreport" "${@:3}" "$2" | sed -n '/^Robustness$/,$p' | grep -F "  $name  " | head -n 1)"
  [ -n "$line" ] || fail "pnreport has no robustness row for $name"
  read -r first low to high second third eliminated _ <<<"${line#"  $name"}"
  echo "$first $second $third $eliminated"
}

pnmain_start "$1" --prepare make_big_model /S
pnmain_to_menu_bar
pnmain_pick_model o "BIG      : A big model with ranges" "CAR      : Choosing a family car"
wait_for "Choosing a family car"
send_key Escape
wait_for "Start, open or delete a decision model"

send_key e
wait_for "The ranking of all choices"
send_key Down Down Down Down
wait_for "How often each choice comes first as values vary in their ranges"
send_key Enter
wait_for "Shares of 10,000 draws."
assert_row 6 "Draws 10,000   Seed 1   Importance spread ±0 points"
assert_row 2 "S: importance spread; Enter: a choice's shares; Esc: the ranking"
car="$PN_RUN_COPY/DATA/CAR.PNM"
for name in "HATCHBACK" "ESTATE 1.6" "PEOPLE CARRIER" "COMPACT SUV"; do
  shown="$(shares_of "$name" | xargs)"
  [ "$shown" = "$(report_shares "$name" "$car")" ] ||
    fail "$name: the screen shows $shown, pnreport $(report_shares "$name" "$car")"
done
read -r first second third eliminated <<<"$(shares_of "PEOPLE CARRIER")"
awk -v e="$eliminated" 'BEGIN { exit !(e >= 74 && e <= 76) }' ||
  fail "the people carrier is eliminated in $eliminated % of draws, not about 75 %"
read -r first _ <<<"$(shares_of "ESTATE 1.6")"
[ "$first" = "100.0" ] || fail "the estate is first in $first % of draws"

# A spread: the importances vary too, and the estate can lose the lead.
send_key s
send_key BSpace BSpace BSpace
send_text "30"
send_key Enter
wait_for "Importance spread ±30 points"
wait_for "Shares of 10,000 draws."
read -r first _ <<<"$(shares_of "ESTATE 1.6")"
awk -v a="$first" 'BEGIN { exit !(a > 50 && a < 100) }' || fail "with a spread the estate leads in $first %"
shown="$(shares_of "PEOPLE CARRIER" | xargs)"
[ "$shown" = "$(report_shares "PEOPLE CARRIER" "$car" --spread 30)" ] ||
  fail "with a spread the screen shows $shown, pnreport $(report_shares "PEOPLE CARRIER" "$car" --spread 30)"

# F1: the screen's help page; Esc back to the screen, then to the ranking.
send_key F1
wait_for "HOW SURE IS THE LEADER?"
send_key Escape
wait_gone "HOW SURE IS THE LEADER?"
send_key Escape
wait_for "Score (out of 100)"
send_key Escape
wait_for "Start, open or delete a decision model"

# The big model: Esc while the confidence is worked out (with a spread it
# takes a second or more) stops it.
pnmain_pick_model o "BIG      : A big model with ranges"
wait_for "A big model with ranges"
send_key Escape
wait_for "Start, open or delete a decision model"
send_key e
wait_for "The ranking of all choices"
send_key r
wait_for "Shares of 10,000 draws." 60
send_key s
send_key BSpace BSpace BSpace
send_text "50"
send_key Enter
wait_for "Confidence " 60
assert_contains "Esc stops"
send_key Escape
wait_for "confidence stopped." 60
assert_row 7 "Shares of all 10,000 draws; confidence stopped."
assert_contains "Robustness"
send_key Escape
wait_for "Score (out of 100)"
send_key Escape
wait_for "Start, open or delete a decision model"
pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"

# Without /S the Evaluate menu is the described one.
tmux_restart ./pnmain
pnmain_to_menu_bar
send_key e
wait_for "The ranking of all choices"
assert_not_contains "Robustness"
send_key Escape
wait_for "Start, open or delete a decision model"
pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
