#!/usr/bin/env bash
# File, Delete on a copied model file: the question names it, y erases that
# file only, and the open model (another one) stays.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

pnmain_start "$1" --prepare 'cp DATA/CAR.PNM DATA/AACOPY.PNM'
pnmain_to_menu_bar

pnmain_pick_model o "AACOPY   : Choosing a family car" "CAR      : Choosing a family car" \
  "COMPUTER : A new computer for the drawing office"
wait_for "Type the model's title"
assert_cells 10 18 "A new computer for the drawing office"
send_key Escape

# Answered n: the file stays.
wait_for "Start, open or delete a decision model"
pnmain_pick_model d "AACOPY   : Choosing a family car"
wait_for "Delete AACOPY (Y/N)?"
send_key n
wait_gone "Delete AACOPY (Y/N)?"
[ -f "$PN_RUN_COPY/DATA/AACOPY.PNM" ] || fail "the file went without a yes"

wait_for "Start, open or delete a decision model"
pnmain_pick_model d "AACOPY   : Choosing a family car"
wait_for "Delete AACOPY (Y/N)?"
send_key y
wait_gone "Delete AACOPY (Y/N)?"
wait_gone "[Delete Model]"
[ ! -e "$PN_RUN_COPY/DATA/AACOPY.PNM" ] || fail "the copied model file is still there"
[ -f "$PN_RUN_COPY/DATA/CAR.PNM" ] || fail "the original model file went too"
# The goal screen is drawn again, still with the open model.
assert_cells 10 18 "A new computer for the drawing office"

# The picker no longer lists it.
wait_for "Start, open or delete a decision model"
send_key f
wait_for "Start a new, empty decision model"
send_key o
wait_for_highlight "CAR      : Choosing a family car"
assert_not_contains "AACOPY"
send_key Escape
wait_gone "[Load Model]"
wait_for "Type the model's title"
send_key Escape

pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
