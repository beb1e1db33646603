#!/usr/bin/env bash
# The factor list of a new model: factors typed one after the other,
# importances set, the type stepped, the bars, the sort, the details dialog
# making a factor a verbal scale with high best, a delete and the code the
# next factor gets.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

pnmain_start "$1"
pnmain_to_menu_bar

# Factors > List factors: an empty model starts typing the first name at once.
send_key a
wait_for "Show the factor list to add, rename and weigh factors"
send_key l
wait_for "List important"
wait_for "Type each factor's name, Enter after each one"
assert_cells 10 7 "  a"

row_of() { echo $((9 + $1)); }  # screen row of the n-th factor row
for name in Price Speed Comfort; do
  type_text "$name"
  send_key Enter
done
wait_for "  d "
send_key Enter  # an empty name: no fourth factor
wait_for "Type the name; Tab: importance"
assert_cells 10 7 "  a Price"
assert_cells 11 7 "  b Speed"
assert_cells 12 7 "  c Comfort"
assert_cells 13 7 "   "
assert_cells 10 37 "100 -"
assert_cells 10 69 "+ HV "

# Importances: three digits move on by themselves; Up ends a shorter number.
send_key Tab
wait_for "Importance 0 to 100: type it"
type_text "050"
type_text "080"
type_text "20"
send_key Up
wait_for " 20 -"
bar() { printf '%*s' "$1" '' | tr ' ' '#' | sed 's/#/░/g'; }
assert_cells 10 37 " 50 -$(bar 14)             +"
assert_cells 11 37 " 80 -$(bar 21)      +"
assert_cells 12 37 " 20 -$(bar 6)                     +"

# The type cycle: F in the importance column steps Speed from HV to LV.
send_key f
wait_for "LV "
assert_cells 11 71 "LV "

# F9 sorts by importance.
send_key F9
wait_cells 10 7 "  b Speed"
assert_cells 11 7 "  a Price"
assert_cells 12 7 "  c Comfort"

# Details of Speed (the first row): S2 from LV asks "High Value Best?" with
# N; Y makes it best when high.
send_key F2
wait_for "Factor Details"
wait_for "Type HV LV OV S1 S2 YN or NY"
assert_cells 8 27 "Speed"
assert_cells 19 39 "LV "
type_text "s"
type_text "2"
wait_for "High Value Best? N"
send_text "y"
wait_for "High Value Best? Y"
send_key Escape
wait_gone "Factor Details"
wait_cells 10 71 "S2↑"

# Mouse: a click on the bar sets the importance by its column (55: 13 of 26
# steps, 50), one on the type column steps the type, one on "+" adds 1.
click 55 12
wait_cells 12 37 " 50 -"
click 72 12
wait_cells 12 71 "LV "
click 69 12
wait_cells 12 37 " 51 -"

# Delete Price; the next new factor still counts on from the greatest code.
send_key Up  # from Comfort, which the clicks selected
wait_for_highlight " 50"  # still in the importance column
send_key F6
wait_cells 11 7 "  c Comfort"
assert_not_contains "Price"
send_key F4
wait_cells 12 7 "  d "
type_text "Safety"
send_key Enter
wait_cells 13 7 "  e "
assert_cells 12 7 "  d Safety"
send_key Escape  # drops the unnamed e and leaves the screen
wait_for "Start, open or delete a decision model"

pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
