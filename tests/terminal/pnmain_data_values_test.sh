#!/usr/bin/env bash
# Values on the shipped CAR model stay what the user picked or typed: Esc in
# a picker keeps a No that eliminates, Y picks Yes, Enter twice in the rating
# lists keeps one rating, a letter or a comma in a number is refused with a
# word on the prompt line, Esc in High keeps the one value typed, and in the
# Factor Details a type tried and taken back brings the limits back while a
# minimum above the maximum is refused.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

# right TEXT: the text right-aligned in the 20 columns of a value.
right() { printf '%20s' "$1"; }

pnmain_start "$1"
pnmain_to_menu_bar
pnmain_pick_model o "CAR      : Choosing a family car"
wait_for "Choosing a family car"
send_key Escape
wait_for "Start, open or delete a decision model"

# A choice with no values yet, for the new value below.
send_key c
wait_for "Choices"
send_key F4
wait_cells 14 8 "  E "
type_text "WAGON"
send_key Enter
wait_cells 15 8 "  F "
send_key Escape  # on the next, empty row: dropped, and the screen ends
wait_for "Start, open or delete a decision model"

send_key d
wait_for "Enter the data one factor at a time"
send_key c
wait_for "Data (by Choices)"
wait_for "Enter or a digit edits a value"
send_key F8 F8 F8
wait_cells 7 23 "  D HATCHBACK"
wait_cells 16 8 "Tow bar"
assert_cells 16 34 "$(right No)"

# Tow bar: the picker starts on Yes (a No is ruled out), but Esc keeps the No.
send_key Down Down Down Down Down Enter
wait_for "[ Yes/No ]"
send_key Escape
wait_gone "[ Yes/No ]"
wait_cells 16 34 "$(right No)"
# The edit moved the cursor down; back up, and a typed N picks No with the
# cursor on Yes.
send_key Up Enter
wait_for "[ Yes/No ]"
send_text "n"
wait_gone "[ Yes/No ]"
assert_cells 16 34 "$(right No)"
send_key Up Enter
wait_for "[ Yes/No ]"
send_text "y"
wait_gone "[ Yes/No ]"
wait_cells 16 34 "$(right Yes)"

# Comfort (Fair): Good as Low, then Enter in High keeps the one rating.
send_key Up Up Up Enter
wait_for "[ Low ]"
send_key Down Enter
wait_for "[ High ]"
send_key Enter
wait_gone "[ High ]"
wait_cells 14 34 "$(right Good)"

# Price: a letter is refused with a word, the field stays open.
send_key Up Up Up Up
sleep 0.2
type_text "17"
send_text "a"
wait_for "A number holds only digits, a sign and a point"
type_text "500"
send_key Enter
wait_for "High :"
send_key Escape  # the High field offered 17500: the value stays single
wait_gone "High :"
wait_cells 11 34 "$(right 17500.000)"
wait_gone "A number holds only digits"
assert_contains "Enter or a digit edits a value"
# Fuel use: a comma is refused with the hint to use a point.
type_text "5"
send_text ","
wait_for "Use a point for decimals: 13.3, not 13,3"
type_text ".3"
send_key Enter
wait_for "High :"
send_key Enter
wait_cells 12 34 "$(right 5.300)"

# The new choice's Price: 20000, Enter, Esc in High is the one value 20000.
send_key F8
wait_cells 7 23 "  E WAGON"
assert_cells 11 34 "$(right '')"
type_text "20000"
send_key Enter
wait_for "High :"
send_key Escape
wait_gone "High :"
wait_cells 11 34 "$(right 20000.000)"
send_key Escape
wait_for "Start, open or delete a decision model"

# Factor Details of Price (LV, 15000 to 28000): S1 tried and LV clicked back
# brings the limits back.
send_key a
wait_for "Show the factor list"
send_key l
wait_cells 10 7 "  a Price"
send_key F2
wait_for "Factor Details"
wait_cells 20 35 "  28000.0"
click 10 13
wait_for "High Value Best? Y"
assert_cells 20 35 "         "
click 60 11
wait_gone "High Value Best?"
wait_cells 19 39 "LV "
wait_cells 20 35 "  28000.0"
wait_cells 21 35 "  15000.0"
# A minimum above the maximum is refused, and the field stays open.
send_key Enter Enter
type_text "30000"
send_key Enter
wait_for "The minimum cannot be above the maximum (28000.0)"
assert_cells 21 35 "30000    "
send_key Escape
wait_gone "Factor Details"
send_key F2
wait_for "Factor Details"
wait_cells 21 35 "  15000.0"
send_key Escape
wait_gone "Factor Details"
send_key Escape
wait_for "Start, open or delete a decision model"

pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
