#!/usr/bin/env bash
# File, Open: the picker lists the sample models of the data directory with
# their titles; the one picked shows on the goal screen with its goal lines.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

pnmain_start "$1"
pnmain_to_menu_bar

pnmain_pick_model o "CAR      : Choosing a family car" "COMPUTER : A new computer for the drawing office"
wait_for "A new computer for the drawing office"
wait_gone "[Load Model]"
assert_cells 10 10 "Model"
assert_cells 10 18 "A new computer for the drawing office"
goal="$(grep -m1 '^goal' "$2/data/models/computer.txt" | sed 's/^goal *//')"
[ -n "$goal" ] || fail "the sample has no goal line"
assert_cells 14 10 "$goal"

# The picker lists every sample, name padded to 8 before the title.
send_key Escape
wait_for "Start, open or delete a decision model"
send_key f
wait_for "Start a new, empty decision model"
send_key o
wait_for "[Load Model]"
assert_contains "JOB      : Which job offer to accept"
assert_contains "SUPPLIER : A supplier for printed cartons"
send_key Escape
wait_gone "[Load Model]"
wait_for "Type the model's title"
# Nothing chosen: the open model stays.
assert_cells 10 18 "A new computer for the drawing office"

send_key Escape
pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
