#!/usr/bin/env bash
# A whole model typed by keyboard only, saved with /S and read back by
# pnmodel: a title typed past its end, a choice and a factor name too long,
# importances, types and limits in the Factor Details, numbers and ranges
# (one with a comma and one with a letter refused), ratings by the arrows and
# Enter, Y and N, Esc in every picker, and a file name too long.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"
source "$(dirname "$0")/typed_model_common.sh"
binary_dir="$1"

pnmain_start "$binary_dir" /S
wait_for "Press any key to continue"
send_key Enter
wait_for "Type the model's title"

# Goal: the title typed past its end, two goal lines, F10.
send_text "$TYPED_TITLE"
wait_for "Choosing a laptop for work trips and the odd eveni"
send_key Enter
wait_for "state your mission and your goals"
send_text "One light laptop for two trips a month"
send_key Enter
send_text "and a few hours of writing in the evening."
wait_for "and a few hours of writing in the evening."
send_key F10

# Choices: each Enter opens the next row; F10 drops the blank last one.
type_the_choices
assert_cells 10 8 "  A ULTRALIGHT WITH LONG BATT "
assert_cells 11 8 "  B CONVERTIBLE "
send_key F10

# Factors: five names, then the importances from the first row down.
wait_for "List important"
for name in Price "Battery hours" "$TYPED_LONG_FACTOR" "Weight kg" Backlight; do
  send_text "$name"
  send_key Enter
done
wait_cells 15 7 "  f "
send_key Enter  # an empty name: no sixth factor
wait_for "Type the name; Tab: importance"
assert_cells 12 7 "  c Keyboard and touchpad fee "
send_key Tab
wait_for "Importance 0 to 100"
send_text "52"
send_key Enter
send_text "50"
send_key Enter
send_text "48"
send_key Enter Enter  # Weight keeps its 100
send_text "49"
send_key Up
wait_cells 14 37 " 49 -"
assert_cells 10 37 " 52 -"

# Factor Details from Price, F8 from factor to factor: LV with limits, HV as
# it is, S2 (high best), OV with its optimum, YN ruling out a No.
send_key Up Up Up F2
wait_for "Factor Details"
assert_cells 8 27 "Price"
send_text "lv"
wait_for "Max Value Limit"
send_text "1500"
send_key Enter
send_text "300"
send_key Enter
wait_cells 21 35 "    300.0"
send_key F8 F8
wait_cells 8 27 "Keyboard and touchpad fee"
send_text "s2"
wait_for "High Value Best? Y"
send_key F8
wait_cells 8 27 "Weight kg"
send_text "ov"
send_key Enter Enter
send_text "1.5"
send_key Enter
wait_cells 22 35 "      1.5"
send_key F8
wait_cells 8 27 "Backlight"
send_text "yn"  # over HV, whose answer is Y: the rule rules out a No
wait_for "Elimination Rule Y"
send_key Escape
wait_gone "Factor Details"
wait_cells 10 71 "LV "
assert_cells 12 71 "S2↑"
assert_cells 13 71 "OV "
assert_cells 14 71 "YN "
send_key F10

# Data (by Factors). Price: a value, a range, and a value whose High is left
# with Esc.
wait_for "Data (by Factors)"
wait_cells 7 23 "  a Price"
send_text "1299"
send_key Enter Enter
send_text "899"
send_key Enter
send_text "1099"
send_key Enter
send_text "450"
send_key Enter
wait_for "High :"
send_key Escape
wait_cells 13 34 "$(right 450.000)"
assert_cells 12 34 "  899.000 - 1099.000"

# Battery hours: a comma and a letter refused, each with its word.
send_key F8
wait_cells 7 23 "  b Battery hours"
send_text "12,"
wait_for "Use a point for decimals"
send_text ".5"
send_key Enter Enter
send_text "9"
send_key Enter Enter
send_text "6x"
wait_for "A number holds only digits, a sign and a point"
send_key Enter Enter
wait_cells 13 34 "$(right 6.000)"
assert_cells 11 34 "$(right 12.500)"

# Keyboard: Good by the arrows and Enter, Enter; Esc in both lists keeps a
# rating and leaves a new value empty; Poor to Good; Very Good.
send_key F8
wait_cells 7 23 "  c Keyboard and touchpad fee"
send_key Enter
wait_for "[ Low ]"
send_key Down Down Down Enter
wait_for "[ High ]"
send_key Enter
wait_gone "[ High ]"
wait_cells 11 34 "$(right Good)"
send_key Up Enter
wait_for "[ Low ]"
send_key Escape
wait_for "[ High ]"
send_key Escape
wait_gone "[ High ]"
send_key Enter  # the cursor went on to B
wait_for "[ Low ]"
send_key Escape
wait_for "[ High ]"
send_key Escape
wait_gone "[ High ]"
assert_cells 11 34 "$(right Good)"
assert_cells 12 34 "$(right '')"
send_key Up Enter
wait_for "[ Low ]"
send_key Down Enter
wait_for "[ High ]"
send_key Down Down Enter
wait_gone "[ High ]"
send_key Enter
wait_for "[ Low ]"
send_key Down Down Down Down Enter
wait_for "[ High ]"
send_key Enter
wait_gone "[ High ]"
wait_cells 13 34 "$(right 'Vry Good')"
assert_cells 12 34 "     Poor -     Good"

# Weight kg.
send_key F8
wait_cells 7 23 "  d Weight kg"
for value in 1.2 1.6 2.4; do
  send_text "$value"
  send_key Enter Enter
done
wait_cells 13 34 "$(right 2.400)"

# Backlight: Y in the list, Esc in it, N in it, Enter on the Yes it starts
# on, then N on the row.
send_key F8
wait_cells 7 23 "  e Backlight"
send_key Enter
wait_for "[ Yes/No ]"
send_text "y"
wait_gone "[ Yes/No ]"
wait_cells 11 34 "$(right Yes)"
send_key Enter
wait_for "[ Yes/No ]"
send_key Escape
wait_gone "[ Yes/No ]"
send_key Up Enter
wait_for "[ Yes/No ]"
send_text "n"
wait_gone "[ Yes/No ]"
wait_cells 12 34 "$(right No)"
send_key Enter
wait_for "[ Yes/No ]"
send_key Enter
wait_gone "[ Yes/No ]"
wait_cells 13 34 "$(right Yes)"
send_text "n"
wait_cells 13 34 "$(right No)"
send_key Escape
wait_for "Start, open or delete a decision model"

# File > Save As: nine letters typed, eight kept; Enter saves.
send_key f
wait_for "Start a new, empty decision model"
send_key a
save_as_and_check "$binary_dir"
