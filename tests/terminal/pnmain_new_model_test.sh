#!/usr/bin/env bash
# A new user's first model, typed from scratch with F10 moving from step to
# step: title and goal, three choices, three factors (a number with high best,
# one with low best and a verbal scale), every value (one a range), both data
# views with F5 between them, and the ranking the evaluation then shows.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

pnmain_start "$1"
wait_for "Press any key to continue"
send_key Enter
wait_for "Type the model's title"

# Goal: the title, Enter, a goal line, F10.
type_words "Family car"
send_key Enter
wait_for "state your mission and your goals"
type_words "Room for four and a dog"
send_key F10

# Choices: the first row is open at once; each Enter opens the next.
wait_for "Type each alternative's name, Enter after each one"
assert_cells 10 8 "  A"
for name in car van jeep; do
  type_text "$name"
  send_key Enter
done
wait_cells 13 8 "  D"
assert_cells 10 8 "  A CAR"
assert_cells 11 8 "  B VAN"
assert_cells 12 8 "  C JEEP"
send_key F10  # the blank fourth row goes

# Factors: three names, then the types of the second and third.
wait_for "List important"
for name in Space Cost Comfort; do
  type_text "$name"
  send_key Enter
done
wait_cells 13 7 "  d "
send_key Enter  # an empty name: no fourth factor
wait_for "Type the name; Tab: importance"
send_key Tab
wait_for "Importance 0 to 100: type it"
send_key Down
wait_for_highlight "100"
type_text "f"  # HV -> LV
wait_cells 11 71 "LV "
send_key Down
sleep 0.1
type_text "f"  # LV, OV, then the first scale
type_text "f"
type_text "f"
wait_cells 12 71 "S1↑"
send_key F10

# Data (by Factors): one factor at a time, a row per choice.
wait_for "Data (by Factors)"
wait_for "F7/F8 other factor, F5 by choices"
wait_cells 7 23 "  a Space"
assert_cells 7 60 "HV"
assert_cells 11 4 "  A CAR"
assert_cells 13 4 "  C JEEP"
assert_cells 11 55 "--- NOT LIMITED  ---"

# enter_number VALUE [HIGH]: a digit opens the Low field; Enter on High keeps a
# single value, a second number makes a range. The cursor then moves down.
enter_number() {
  type_text "$1"
  send_key Enter
  wait_for "High :"
  [ $# -gt 1 ] && type_text "$2"
  send_key Enter
  wait_gone "High :"
}
enter_number 700
wait_cells 11 34 "             700.000"
enter_number 900 1200
wait_cells 12 34 "  900.000 - 1200.000"
enter_number 600
wait_cells 13 34 "             600.000"

send_key F8
wait_cells 7 23 "  b Cost"
assert_cells 7 60 "LV"
enter_number 21000
enter_number 20000
enter_number 35000
wait_cells 13 34 "           35000.000"

# The scale: a Low and a High rating picked from the lists below the row.
send_key F8
wait_cells 7 23 "  c Comfort"
assert_cells 7 60 "S1↑"
assert_cells 11 55 "      Low -     High"
# pick_rating DOWNS_FOR_LOW DOWNS_FOR_HIGH: the Low list starts on Low, the
# High list on the rating picked as Low.
pick_rating() {
  local i
  send_key Enter
  wait_for "[ Low ]"
  for ((i = 0; i < $1; i++)); do send_key Down; sleep 0.05; done
  send_key Enter
  wait_for "[ High ]"
  for ((i = 0; i < $2; i++)); do send_key Down; sleep 0.05; done
  send_key Enter
  wait_gone "[ High ]"
}
pick_rating 1 0
wait_cells 11 34 "              Medium"
pick_rating 2 0
wait_cells 12 34 "                High"
pick_rating 0 0
wait_cells 13 34 "                 Low"

# F5: the choice under the cursor (JEEP) in Data (by Choices), a row per factor.
send_key F5
wait_for "Data (by Choices)"
wait_for "F7/F8 other choice, F5 by factors"
wait_cells 7 23 "  C JEEP"
assert_cells 11 4 "  a Space"
assert_cells 11 34 "             600.000"
assert_cells 12 34 "           35000.000"
assert_cells 13 34 "                 Low"
assert_cells 13 55 "      Low -     High"
send_key F7
wait_cells 7 23 "  B VAN"
assert_cells 11 34 "  900.000 - 1200.000"
# F5 back on the Cost row opens Data (by Factors) at Cost.
send_key Down
sleep 0.1
send_key F5
wait_for "Data (by Factors)"
wait_cells 7 23 "  b Cost"

# Complete: on to the evaluation, where VAN, better on every factor, leads.
send_key F10
wait_for "Score (out of 100)"
wait_cells 13 2 "  B VAN"
assert_cells 14 2 "  A CAR"
assert_cells 15 2 "  C JEEP"

# From the choice list, F5 opens Data (by Choices) on the highlighted choice;
# Complete there goes on to the evaluation too.
send_key Escape
wait_for "Start, open or delete a decision model"
send_key c
wait_for "Typing inserts, Ins overwrites; F4 adds, F6 deletes"
send_key Down
wait_for_highlight "VAN"
send_key F5
wait_for "Data (by Choices)"
wait_cells 7 23 "  B VAN"
send_key F10
wait_for "Score (out of 100)"

send_key Escape
pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
