#!/usr/bin/env bash
# Start-up with the about box, the about box again from the bar and the logo,
# a Quit answered n, then y: the program ends and the terminal works again.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

pnmain_start "$1" --shell-after
wait_for "Press any key to continue"
assert_contains "Pondette"
assert_contains "Pondera"
send_key Enter
wait_gone "Press any key to continue"
# The new model's goal screen, title field first.
wait_for "State Your Mission and Set Your Goals"
assert_cells 8 38 "Goal"
assert_cells 10 10 "Model"
send_key Escape
wait_for "Start, open or delete a decision model"
assert_row 3 "$PN_MENU_BAR"

# "?" on the bar: the about box.
send_text "?"
wait_for "Press any key to continue"
send_key Space
wait_gone "Press any key to continue"

# A click on the logo shows it as well.
wait_for "Start, open or delete a decision model"
click 2 1
wait_for "Press any key to continue"
send_key Space
wait_gone "Press any key to continue"

wait_for "Start, open or delete a decision model"
send_key x
wait_for "Quit Pondera Y/N?"
assert_contains "Your work will be lost unless"
send_key n
wait_gone "Quit Pondera Y/N?"

wait_for "Start, open or delete a decision model"
pnmain_quit
wait_for "[pnmain ended: 0]"
wait_for "shell>"
[ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "the cursor is still hidden"
assert_not_contains "File      Goal"
# Typed keys echo and run as in any shell: the terminal is back in its modes.
send_text "echo back-to-the-shell"
wait_for "echo back-to-the-shell"
send_key Enter
wait_for "back-to-the-shell
shell>"
echo "ok"
