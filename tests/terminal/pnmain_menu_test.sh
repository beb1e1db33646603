#!/usr/bin/env bash
# The menu bar and its pull-downs in a real terminal: F, Left/Right, Alt+letters, Esc.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"
binary_dir="$1"

pnmain_start "$binary_dir"
pnmain_to_menu_bar
assert_row 3 "$PN_MENU_BAR"

# Left from the first title wraps to the last: its prompt shows.
send_key Left
wait_for "Leave Pondera"
send_key Right
wait_for "Start, open or delete a decision model"
send_key Right
wait_for "The mission and goals of the model"

# F opens the File pull-down under "File": the box one column to its left.
send_key f
wait_for "Start a new, empty decision model"
assert_cells 4 1 " New      "
assert_cells 12 1 " eXit     "
send_key Escape
wait_gone "Start a new, empty decision model"

# Alt+A: the Factors pull-down under "fActors" (column 32).
send_key M-a
wait_for "List factors"
assert_cells 4 32 " List factors "
send_key Escape
wait_gone "List factors"

# Alt+E: the Evaluate pull-down under "Evaluate" (column 52).
send_key M-e
wait_for "scores by Factor"
assert_cells 5 52 " scores by Factor "
send_key Escape
wait_gone "scores by Factor"

# Esc on the bar repeats the last command: the Evaluate pull-down again.
wait_for "File      Goal"
send_key Escape
wait_for "scores by Factor"
send_key Escape
wait_gone "scores by Factor"

# An Alt key that ends a screen opens its pull-down once: G runs the goal
# screen, Alt+F there opens the File pull-down, Esc closes it for the bar.
send_key g
wait_for "Type the model's title"
send_key M-f
wait_for "Start a new, empty decision model"
assert_cells 4 2 " New      "
send_key Escape
wait_for "Start, open or delete a decision model"
assert_not_contains " Open     "

pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
