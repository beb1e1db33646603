#!/usr/bin/env bash
# Saving with /S: a sample opened, its title changed, Quit warns of the unsaved
# change, Save As writes a new file, says so, and the picker then lists it,
# and Quit after it asks nothing more. Without /S, Save shows the notice (pnmain_help_test and
# the shell tests cover that).
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

pnmain_start "$1" /S
pnmain_to_menu_bar
assert_contains "$PN_MENU_BAR"

pnmain_pick_model o "CAR      : Choosing a family car"
wait_for "Choosing a family car"
# The title field: End, then one more word.
send_key End
type_text "-today"
wait_for "Choosing a family car-today"
send_key Escape
wait_for "Start, open or delete a decision model"

send_key x
wait_for "The model has changes that"
assert_contains "are not saved!"
# No: the loop goes on in the File state it was in, so its pull-down opens.
send_key n
wait_gone "are not saved!"
wait_for "Start a new, empty decision model"
send_key Down
wait_for "Open a stored model from the data directory"
send_key Down
wait_for "Save the model to the file it came from"
send_key a
wait_for "Save the model as"
wait_for "CAR     .PNM"  # the name of the file it came from is offered
for _ in 1 2 3; do send_key BSpace; done
type_text "MYCAR"
send_key Enter
wait_gone "Save the model as"
# The box closes before the file is written.
for _ in $(seq 100); do [ -f "$PN_RUN_COPY/DATA/MYCAR.PNM" ] && break; sleep 0.05; done
[ -f "$PN_RUN_COPY/DATA/MYCAR.PNM" ] || fail "MYCAR.PNM was not saved"
cmp -s "$PN_RUN_COPY/DATA/MYCAR.PNM" "$PN_RUN_COPY/DATA/CAR.PNM" && fail "the saved file has no change"
# The prompt line says so until the next key.
wait_for "Saved MYCAR.PNM"
assert_row 2 "Saved MYCAR.PNM"

# The picker lists it with the new title.
send_key f
wait_for "Start a new, empty decision model"
send_key o
wait_for "MYCAR    : Choosing a family car-today"
send_key Escape
wait_gone "[Load Model]"
send_key Escape

send_key x
wait_for "Quit Pondera Y/N?"
assert_not_contains "are not saved!"
assert_not_contains "you save before quitting!"
send_key y
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
