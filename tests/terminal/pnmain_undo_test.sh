#!/usr/bin/env bash
# Undo and redo with /S: on each editing screen a sequence of edits, then
# Ctrl+U back over them one at a time and Ctrl+R forward again, the screen
# showing each state; an undo inside Factor Details and inside a value's
# field; an undo after a save marks the model changed again. Without /S the
# keys do nothing.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"
binary_dir="$1"

# step KEY TEXT-SHOWN TEXT-GONE: Ctrl+U or Ctrl+R, and the screen it gives.
step() {
  send_key "$1"
  wait_for "$2"
  [ -z "$3" ] || wait_gone "$3"
}

pnmain_start "$binary_dir" /S
pnmain_to_menu_bar
pnmain_pick_model o "CAR      : Choosing a family car"
wait_for "Choosing a family car"

# The goal screen: the title, then the first goal line.
send_key End
type_text "!"
send_key Tab
wait_for "F4 adds, F6 deletes"
send_key End
type_text "+Ok"
send_key Down
wait_for "the school+Ok"
step C-u "Undone; Ctrl+U undoes the edit before it" "the school+Ok"
assert_contains "Choosing a family car!"
step C-u "Choosing a family car " "Choosing a family car!"
step C-r "Choosing a family car!" ""
assert_not_contains "the school+Ok"
step C-r "the school+Ok" ""
assert_contains "Made again; Ctrl+R makes the next edit again"
step C-u "the school    " "the school+Ok"
send_key Escape
wait_for "Start, open or delete a decision model"

# The choice list: two names changed, a choice deleted.
send_key c
wait_for "PEOPLE CARRIER"
send_key End
type_text "X"
send_key Down
send_key End
type_text "Y"
send_key Down
send_key F6
wait_gone "COMPACT SUV"
step C-u "COMPACT SUV" ""
assert_contains "PEOPLE CARRIERY"
step C-u "PEOPLE CARRIER " "PEOPLE CARRIERY"
step C-u "ESTATE 1.6 " "ESTATE 1.6X"
step C-r "ESTATE 1.6X" ""
step C-r "PEOPLE CARRIERY" ""
step C-r "Made again" "COMPACT SUV"
send_key Escape
wait_for "Start, open or delete a decision model"

# The factor list: a name, an importance; then Factor Details, where Ctrl+U
# takes back the type just typed and closes the dialog.
send_key a
wait_for "List factors"
send_key l
wait_for "judgement factors"
send_key End
type_text "!"
send_key Down
wait_for "Price!"
send_key +
wait_for "   81 -"
send_key Up
send_key F2
wait_for "Factor Details"
send_text "HV"
wait_for "Factor Type        HV"
step C-u "judgement factors" "Factor Details"
assert_contains "Price!                     90 -░░░░░░░░░░░░░░░░░░░░░░░░   + LV"
step C-u "Safety                     80 -" "   81 -"
step C-u "   a Price          " "Price!"
step C-r "Price!" ""
step C-r "   81 -" ""
send_key Escape
wait_for "Start, open or delete a decision model"

# Data by choices: a value typed, taken back and made again.
send_key d
wait_for "by Choices"
send_key c
wait_for "Data (by Choices)"
send_key Enter
wait_for "Low  :"
send_text "20000"
send_key Enter
wait_for "High :"
send_key Enter
wait_for "20000.000 15000.000 -28000.000"
step C-u "21500.000 15000.000 -28000.000" "20000.000 15000.000"
step C-r "20000.000 15000.000 -28000.000" "21500.000 15000.000"
send_key Escape
wait_for "Start, open or delete a decision model"

# Data by factors: Ctrl+U while a value is being typed takes it back at once.
send_key d
wait_for "by Factors"
send_key f
wait_for "Data (by Factors)"
first_value="$(screen_text | sed -n 11p)"
[[ "$first_value" == *"A ESTATE 1.6"*"20000.000"* ]] || fail "the first row is: $first_value"
send_key Enter
wait_for "Low  :"
send_text "1234"
wait_for "1234"
send_key C-u
wait_for "Undone"
wait_gone "Low  :"
[ "$(screen_text | sed -n 11p)" = "$first_value" ] || fail "the value typed was kept: $(screen_text | sed -n 11p)"
send_key Escape
wait_for "Start, open or delete a decision model"

# Saved, then undone: the model has unsaved changes again.
pnmain_save CAR.PNM
send_key C-u
wait_for "Undone"
send_key Escape
wait_for "Start, open or delete a decision model"
send_key x
wait_for "are not saved! Quit Pondera?"
send_key y
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"

# Without /S the keys do nothing.
tmux_restart ./pnmain
pnmain_to_menu_bar
pnmain_pick_model o "CAR      : Choosing a family car"
wait_for "Choosing a family car"
send_key End
type_text "!"
send_key C-u
send_key C-r
sleep 0.3
assert_contains "Choosing a family car!"
assert_not_contains "Undone"
send_key Escape
pnmain_quit
wait_exit >/dev/null
echo "ok"
