#!/usr/bin/env bash
# Without the menu file the program says so and ends with a failure status,
# leaving the terminal usable.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

# A shell stays in the pane after the program, so the screen is the one the
# user would see at the prompt.
pnmain_start "$1" --prepare 'rm PNL.men' --shell-after
wait_for "[pnmain ended: 1]"
wait_for "shell>"
assert_row 1 "ERROR - Menu File (PNL.MEN) Not Found"
assert_row 2 "        Program Terminated"
[ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"
echo "ok"
