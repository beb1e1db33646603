#!/usr/bin/env bash
# F1 on the menu bar: the function-key help box with the help index; a link
# followed with Enter, and PgUp back to the index.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

pnmain_start "$1"
pnmain_to_menu_bar

send_key F1
wait_for "[ Help ]"
assert_cells 2 3 "F1  : Help"
assert_cells 11 3 "F10 : Complete"
assert_contains "Working through a decision"
# The first link is selected: Enter opens its page, titled by the link.
wait_for_highlight "Working through a decision"
send_key Enter
wait_for "[ Working through a decision ]"
assert_contains "A decision is built in five steps."
# PgUp on a page's first screen goes back through the history.
send_key PageUp
wait_for "[ Help ]"
assert_not_contains "[ Working through a decision ]"
assert_contains "Pick a topic with Tab or the arrow keys"
# Esc leaves help; the screen is as it was.
send_key Escape
wait_gone "[ Help ]"
assert_not_contains "F1  : Help"
assert_row 3 "$PN_MENU_BAR"

pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
