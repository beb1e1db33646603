#!/usr/bin/env bash
# Ctrl+C. With /S and unsaved changes it asks the quit question, even in the
# middle of a field: N keeps the model and the field goes on, S saves and
# ends, Y ends. With nothing to lose, and without /S, it ends at once. Each
# end is an interrupt's (status 130) with the terminal put back.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"
binary_dir="$1"
question="S: save and quit  Y: quit  N: stay"

# open_car_and_type TEXT: CAR opened, TEXT typed at the end of its title.
open_car_and_type() {
  pnmain_to_menu_bar
  pnmain_pick_model o "CAR      : Choosing a family car"
  wait_for "Choosing a family car"
  send_key End
  type_text "$1"
  wait_for "Choosing a family car$1"
}

# check_ended_by_interrupt: status 130, the terminal back in its modes.
check_ended_by_interrupt() {
  local status
  status="$(wait_exit)"
  [ "$status" = 130 ] || fail "exit status $status"
  [ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"
  [ "$(pane_flag mouse_sgr_flag)" = 0 ] || fail "mouse reports still on"
}

pnmain_start "$binary_dir" /S
open_car_and_type "-x"
# In the title field: the question over it, N, and the typing goes on.
send_key C-c
wait_for "$question"
assert_contains "The model has changes that"
assert_contains "are not saved! Quit Pondera?"
send_key n
wait_gone "$question"
type_text "y"
wait_for "Choosing a family car-xy"
send_key Escape
wait_for "Start, open or delete a decision model"
# On the menu bar: Y ends the program.
send_key C-c
wait_for "$question"
send_key y
check_ended_by_interrupt
cmp -s "$PN_RUN_COPY/DATA/CAR.PNM" "$binary_dir/run/DATA/CAR.PNM" || fail "CAR.PNM was written"

# S saves, then ends.
tmux_restart ./pnmain /S
open_car_and_type "-saved"
send_key C-c
wait_for "$question"
send_key s
check_ended_by_interrupt
grep -qF "Choosing a family car-saved" "$PN_RUN_COPY/DATA/CAR.PNM" || fail "CAR.PNM was not saved"

cp "$binary_dir/run/DATA/CAR.PNM" "$PN_RUN_COPY/DATA/CAR.PNM"

# Nothing changed: Ctrl+C ends at once.
tmux_restart ./pnmain /S
pnmain_to_menu_bar
send_key C-c
check_ended_by_interrupt

# Without /S nothing can be saved, and Ctrl+C ends at once as it always did.
tmux_restart ./pnmain
open_car_and_type "-lost"
send_key C-c
check_ended_by_interrupt
echo "ok"
