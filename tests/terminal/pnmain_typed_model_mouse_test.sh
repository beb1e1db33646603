#!/usr/bin/env bash
# The model of pnmain_typed_model_keys_test made with the mouse wherever it
# can stand in for a key: the about box, the goal lines, COMPLETE, the
# importance bars, the type column and the legend of the Factor Details, PREV
# and NEXT, a value clicked twice to edit it, the rating and Yes/No lists
# picked by a click, a click away in place of Esc, and File > Save As from
# the menu bar. The names, numbers and limits are still typed. The file saved
# must be the same.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"
source "$(dirname "$0")/typed_model_common.sh"
binary_dir="$1"

# edit_value ROW: a value clicked twice opens its editor.
edit_value() {
  click 40 "$1"
  click 40 "$1"
}
# Nowhere: a click on the panel below the list, away from every picker.
click_away() { click 70 24; }

pnmain_start "$binary_dir" /S
wait_for "Press any key to continue"
click 40 12
wait_for "Type the model's title"

send_text "$TYPED_TITLE"
wait_for "Choosing a laptop for work trips and the odd eveni"
click 20 14  # the first goal line
wait_for "state your mission and your goals"
send_text "One light laptop for two trips a month"
send_key Enter
send_text "and a few hours of writing in the evening."
wait_for "and a few hours of writing in the evening."
click 68 8  # COMPLETE

type_the_choices
click 70 7  # COMPLETE drops the blank last row

wait_for "List important"
for name in Price "Battery hours" "$TYPED_LONG_FACTOR" "Weight kg" Backlight; do
  send_text "$name"
  send_key Enter
done
wait_cells 15 7 "  f "
send_key Enter  # an empty name: no sixth factor
wait_for "Type the name; Tab: importance"
# Importances: the middle of a bar is 50, "+" and "-" add and take 1.
for row in 10 11 12 14; do click 55 "$row"; done
click 69 10
click 69 10
click 41 12
click 41 12
click 41 14
wait_cells 14 37 " 49 -"
assert_cells 10 37 " 52 -"
assert_cells 11 37 " 50 -"
assert_cells 12 37 " 48 -"
assert_cells 13 37 "100 -"
# Price's type column: HV steps on to LV.
click 72 10
wait_cells 10 71 "LV "

# Factor Details by Price's code; NEXT and the legend for the other types.
click 8 10
wait_for "Factor Details"
assert_cells 8 27 "Price"
send_key Enter
send_text "1500"
send_key Enter
send_text "300"
send_key Enter
wait_cells 21 35 "    300.0"
click 55 8
click 55 8
wait_cells 8 27 "Keyboard and touchpad fee"
click 10 15  # S2, high best
wait_for "High Value Best? Y"
click 55 8
wait_cells 8 27 "Weight kg"
click 10 12  # OV
wait_cells 22 35 "     50.0"
send_key Enter Enter Enter
send_text "1.5"
send_key Enter
wait_cells 22 35 "      1.5"
click 55 8
wait_cells 8 27 "Backlight"
click 60 12  # YN, ruling out nothing
wait_for "Elimination Rule N"
send_key Enter
send_text "y"
wait_for "Elimination Rule Y"
click 72 6  # COMPLETE
wait_gone "Factor Details"
wait_cells 12 71 "S2↑"
assert_cells 13 71 "OV "
assert_cells 14 71 "YN "
click 72 6  # the factor list's COMPLETE

wait_for "Data (by Factors)"
wait_cells 7 23 "  a Price"
edit_value 11
wait_for "Low  :"
send_text "1299"
send_key Enter Enter
edit_value 12
wait_for "Low  :"
send_text "899"
send_key Enter
send_text "1099"
send_key Enter
edit_value 13
wait_for "Low  :"
send_text "450"
send_key Enter
wait_for "High :"
click_away  # keeps what High offered: the one value
wait_cells 13 34 "$(right 450.000)"
assert_cells 12 34 "  899.000 - 1099.000"

click 69 7  # NEXT
wait_cells 7 23 "  b Battery hours"
edit_value 11
wait_for "Low  :"
send_text "12,"
wait_for "Use a point for decimals"
send_text ".5"
send_key Enter Enter
edit_value 12
wait_for "Low  :"
send_text "9"
send_key Enter Enter
edit_value 13
wait_for "Low  :"
send_text "6x"
wait_for "A number holds only digits, a sign and a point"
send_key Enter Enter
wait_cells 13 34 "$(right 6.000)"

# The rating lists open below the row: Low from column 35, High from 46, the
# labels n/a to Very Good from two rows below the row.
click 69 7
wait_cells 7 23 "  c Keyboard and touchpad fee"
edit_value 11
wait_for "[ Low ]"
click 39 17  # Good
wait_for "[ High ]"
click 50 17
wait_gone "[ High ]"
wait_cells 11 34 "$(right Good)"
click 40 11  # the row clicked last: one click edits
wait_for "[ Low ]"
click_away
wait_for "[ High ]"
click_away
wait_gone "[ High ]"
edit_value 12
wait_for "[ Low ]"
click_away
wait_for "[ High ]"
click_away
wait_gone "[ High ]"
assert_cells 11 34 "$(right Good)"
assert_cells 12 34 "$(right '')"
click 40 12
wait_for "[ Low ]"
click 39 16  # Poor
wait_for "[ High ]"
click 50 18  # Good
wait_gone "[ High ]"
edit_value 13
wait_for "[ Low ]"
click 39 20  # Very Good
wait_for "[ High ]"
click 50 20
wait_gone "[ High ]"
wait_cells 13 34 "$(right 'Vry Good')"
assert_cells 12 34 "     Poor -     Good"

click 69 7
wait_cells 7 23 "  d Weight kg"
row=11
for value in 1.2 1.6 2.4; do
  edit_value "$row"
  wait_for "Low  :"
  send_text "$value"
  send_key Enter Enter
  wait_gone "High :"
  row=$((row + 1))
done
wait_cells 13 34 "$(right 2.400)"

# The Yes/No list: No on the first line under the frame, Yes on the second.
click 69 7
wait_cells 7 23 "  e Backlight"
edit_value 11
wait_for "[ Yes/No ]"
click 39 14
wait_gone "[ Yes/No ]"
wait_cells 11 34 "$(right Yes)"
edit_value 12
wait_for "[ Yes/No ]"
click_away
wait_gone "[ Yes/No ]"
assert_cells 12 34 "$(right '')"
click 40 12
wait_for "[ Yes/No ]"
click 39 14
wait_gone "[ Yes/No ]"
wait_cells 12 34 "$(right No)"
edit_value 13
wait_for "[ Yes/No ]"
click 39 16
wait_gone "[ Yes/No ]"
wait_cells 13 34 "$(right Yes)"
click 40 13
wait_for "[ Yes/No ]"
click 39 15
wait_gone "[ Yes/No ]"
wait_cells 13 34 "$(right No)"

# File on the menu bar, then its save As.
click 3 3
wait_for "Start a new, empty decision model"
click 4 8
save_as_and_check "$binary_dir"
