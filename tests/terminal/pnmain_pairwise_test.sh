#!/usr/bin/env bash
# Pairwise importance with /S on a model of three factors: the three pairs
# answered on the scale, the weights and their consistency shown, and Enter
# sets the importances, which the factor list then shows. Without /S the
# command shows the notice (the shell tests cover that).
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

binary_dir="$(cd "$1" && pwd)"
model_text="model TRIO
title Three factors to weigh
factor Price | LV | 100
factor Safety | S2Hi | 80
factor Comfort | S2Hi | 50
choice SMALL
  Price: 100
  Safety: Good
  Comfort: Fair
"
pnmain_start "$binary_dir" --prepare \
  "printf '%s' '$model_text' > trio.txt && '$binary_dir/tools/pnmodel' compile trio.txt -o DATA/TRIO.PNM" /S
pnmain_to_menu_bar
pnmain_pick_model o "CAR      : Choosing a family car" "COMPUTER" "FLAT" "HOLIDAY" "JOB" \
  "PHONE" "SITE" "SUPPLIER" "TRIO     : Three factors to weigh"
wait_for "Three factors to weigh"
send_key Escape
wait_for "Start, open or delete a decision model"

send_key a
wait_for "Show the factor list to add, rename and weigh factors"
send_key p
wait_for "Pair 1 of 3: which matters more, and how much?"
assert_contains "Price and Safety matter equally (1)"
# Price strongly more than Safety: four steps to the left.
for _ in 1 2 3 4; do send_key Left; done
wait_for "Price matters strongly more than Safety (5)"
send_key Enter
wait_for "Pair 2 of 3"
for _ in 1 2 3 4 5 6; do send_key Left; done
wait_for "Price matters very strongly more than Comfort (7)"
send_key Enter
wait_for "Pair 3 of 3"
assert_contains "2 answered"
for _ in 1 2; do send_key Left; done
wait_for "Safety matters moderately more than Comfort (3)"
send_key Enter

wait_for "Consistency ratio 0.056: 0.10 or less"
assert_contains "Price                      73.1% 100.0"
assert_contains "Safety                     18.8%  25.8"
assert_contains "Comfort                     8.1%  11.1"
send_key Enter

# Back on the factor list, with the new importances (whole numbers there).
wait_for "List important"
wait_for_importance() {
  local deadline=$((SECONDS + PN_DEFAULT_TIMEOUT))
  until [ "$(screen_cells "$1" 11 "${#2}")" = "$2" ] && [ "$(screen_cells "$1" 37 3)" = "$3" ]; do
    [ "$SECONDS" -ge "$deadline" ] && fail "row $1 never showed $2 at $3"
    sleep 0.02
  done
}
wait_for_importance 10 Price 100
wait_for_importance 11 Safety " 26"
wait_for_importance 12 Comfort " 11"
send_key Escape
pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
