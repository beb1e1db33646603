#!/usr/bin/env bash
# The evaluation screens on a sample model: the ranking read off the screen in
# each order and compared with what the scoring engine gives the same file,
# both score breakdowns with PREV and NEXT, the advisor's window and the
# ranking after it, and the Evaluate menu's four items.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

dump="$(cd "$1" && pwd)/tests/ranking_dump"
[ -x "$dump" ] || fail "no $dump"

pnmain_start "$1"
pnmain_to_menu_bar
pnmain_pick_model o "CAR      : Choosing a family car" "COMPUTER : A new computer" \
  "FLAT     : A flat to rent" "HOLIDAY  : Where to spend" "JOB      : Which job offer" \
  "PHONE    : A mobile phone plan" "SITE     : A site for the new" "SUPPLIER : A supplier"
wait_for "A supplier for printed cartons"
send_key Escape
wait_for "Start, open or delete a decision model"

# engine ARGS...: what the engine makes of the model, run in the program's directory.
engine() { (cd "$PN_RUN_COPY" && "$dump" 'DATA\SUPPLIER.PNM' "$@") || fail "ranking_dump $*"; }

# list_rows: the rows of the list box (rows 13 to 24) as code|name|score,
# down to the first empty row.
list_rows() {
  local row code name score
  for ((row = 13; row <= 24; row++)); do
    code="$(screen_cells "$row" 2 3)"
    [ -z "${code// /}" ] && break
    name="$(screen_cells "$row" 6 25)"
    score="$(screen_cells "$row" 37 3)"
    printf '%s|%s|%s\n' "$code" "${name%"${name##*[! ]}"}" "${score// /}"
  done
}

# wait_rows EXPECTED: waits until the list box shows exactly these rows.
wait_rows() {
  local expected="$1" deadline=$((SECONDS + PN_DEFAULT_TIMEOUT))
  until [ "$(list_rows)" = "$expected" ]; do
    [ "$SECONDS" -ge "$deadline" ] &&
      fail "the list shows"$'\n'"$(list_rows)"$'\n'"instead of"$'\n'"$expected"
    sleep 0.05
  done
}

# The ranking from the Evaluate menu, in each order.
send_key e
wait_for "The ranking of all choices"
send_key s
wait_for "Score (out of 100)"
by_high="$(engine H)"
[ "$(engine H)" != "$(engine A)" ] || fail "the sample ranks the same in every order"
wait_rows "$by_high"
assert_cells 8 71 "√"
send_key l
wait_rows "$(engine L)"
assert_cells 6 14 "√"
send_key a
wait_rows "$(engine A)"
assert_cells 6 59 "√"
# The sort pull-down (F9) under the ranking's buttons.
send_key F9
wait_for "by High score"
assert_cells 4 52 "by High score"
send_key h
wait_gone "by High score"
wait_rows "$by_high"
assert_cells 8 71 "√"

# The breakdown of the leader, then of one of its factors.
leader="$(head -n 1 <<<"$by_high" | cut -d'|' -f1)"
leader_name="$(head -n 1 <<<"$by_high" | cut -d'|' -f2)"
send_key Enter
wait_for "Evaluate Scores by Choice"
assert_cells 8 21 "$leader $leader_name"
leader_score="$(head -n 1 <<<"$by_high" | cut -d'|' -f3)"
assert_cells 11 38 "Score $(printf '%2s' "$leader_score") out of 100"
wait_rows "$(engine C "$leader")"
send_key Enter
wait_for "Evaluate Scores by Factor"
first_factor="$(engine C "$leader" | head -n 1 | cut -d'|' -f1)"
assert_cells 8 21 "$first_factor"
wait_rows "$(engine F "$first_factor")"
# PREV stops at the first factor; NEXT moves on.
send_key Left
sleep 0.2
assert_cells 8 21 "$first_factor"
second_factor="$(engine C "$leader" | sed -n 2p | cut -d'|' -f1)"
send_key Right
wait_for "$second_factor $(engine C "$leader" | sed -n 2p | cut -d'|' -f2)"
wait_rows "$(engine F "$second_factor")"
send_key Escape
wait_for "Score (out of 100)"
wait_rows "$by_high"

# The advisor, and the ranking again when it closes.
send_key v
wait_for " PND ADVISOR "
advice="$(engine V)"
for ((i = 1; i <= 3; i++)); do
  line="$(sed -n "${i}p" <<<"$advice")"
  [ -n "$line" ] && assert_cells $((6 + i)) 2 "$line"
done
send_key Escape
wait_gone " PND ADVISOR "
wait_rows "$by_high"
assert_cells 5 1 "PND ADVISOR"

# F10: Complete goes on from the summary to the goal screen.
send_key F10
wait_for "State Your Mission and Set Your Goals"
send_key Escape
wait_for "Start, open or delete a decision model"

# The Evaluate menu's other items: scores by factor, by choice, the advisor.
send_key e
wait_for "The ranking of all choices"
send_key f
wait_for "Evaluate Scores by Factor"
assert_cells 8 21 "  a"
send_key Escape
wait_for "Score (out of 100)"
send_key Escape
wait_for "Start, open or delete a decision model"
send_key e
wait_for "The ranking of all choices"
send_key c
wait_for "Evaluate Scores by Choice"
assert_cells 8 21 "  A PACKRIGHT"
send_key Escape
wait_for "Score (out of 100)"
send_key Escape
wait_for "Start, open or delete a decision model"
send_key e
wait_for "The ranking of all choices"
send_key a
wait_for " PND ADVISOR "
# F1 shows the advisor's help page, Esc comes back to the window.
send_key F1
wait_for "THE ADVISOR"
send_key Escape
wait_gone "THE ADVISOR"
assert_contains " PND ADVISOR "
send_key Escape
wait_gone " PND ADVISOR "
wait_rows "$by_high"
# Complete on the advisor goes to the summary, and from there to the goal.
send_key F10
sleep 0.3
assert_not_contains "State Your Mission and Set Your Goals"
wait_rows "$by_high"
send_key F10
wait_for "State Your Mission and Set Your Goals"
send_key Escape

pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
