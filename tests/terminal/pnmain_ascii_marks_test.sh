#!/usr/bin/env bash
# Under a locale that is not UTF-8 the evaluation screen's sort mark gets a
# stand-in of its own: not the "v" that stands for its arrows.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

pnmain_start "$1"
tmux_restart env LC_ALL=C LANG=C "$PN_RUN_COPY/pnmain"
pnmain_to_menu_bar
pnmain_pick_model o "CAR      : Choosing a family car"
wait_for "Choosing a family car"
send_key Escape
wait_for "Start, open or delete a decision model"
send_key e
wait_for "The ranking of all choices"
send_key s
wait_for "Sort High"
assert_row 7 "v   v"  # the arrows
assert_row 8 "Sort High *"
send_key a
wait_for "Sort Avg. *"
assert_not_contains "Sort High *"
send_key l
wait_for "* Sort Low"
screen_text | LC_ALL=C grep -q $'[\x80-\xff]' && fail "bytes beyond ASCII on a non-UTF-8 terminal"
send_key Escape
pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
