#!/usr/bin/env bash
# The choice list: help from a new row comes back to that row, F6 there
# deletes nothing, and after a delete one scroll-bar thumb is left.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

pnmain_start "$1"
pnmain_to_menu_bar
send_key M-c
wait_for "Type each alternative's name"
for name in X1 X2 X3; do
  send_text "$name"
  send_key Enter
done
wait_for "D "
send_key F1
wait_for "[ Help ]"
send_key Escape
wait_gone "[ Help ]"
assert_row 13 "D "
send_key F6
sleep 0.2
send_key Escape
wait_for "Start, open or delete a decision model"
send_key M-c
wait_for "X3"
assert_row 10 "A X1"
assert_row 11 "B X2"
assert_row 12 "C X3"

# Down to X3 and delete it: one thumb (▒) in the scroll-bar column.
send_key Down Down F6
wait_gone "X3"
thumbs=0
for row in $(seq 10 21); do [ "$(screen_cells "$row" 73 1)" = "▒" ] && thumbs=$((thumbs + 1)); done
[ "$thumbs" = 1 ] || fail "$thumbs thumbs in the scroll bar"
send_key Escape
pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
