#!/usr/bin/env bash
# The full edition's Print and Export with /S on a sample model: the quick
# report printed to the file /PF= names (the command line's switch wins over
# pn.cfg's LPT1), then the data table exported as CSV into the data
# directory; the prompt line says what went where each time.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

source_dir="$(cd "$2" && pwd)"
pnmain_start "$1" /S /PF=PRINT.TXT
pnmain_to_menu_bar
pnmain_pick_model o "CAR      : Choosing a family car"
wait_for "Choosing a family car"
send_key Escape
wait_for "Start, open or delete a decision model"

send_key p
wait_for "Print the goal, the ranking and the advice"
send_key q
wait_for "The quick report printed to PRINT.TXT: 1 page"
cmp -s "$PN_RUN_COPY/PRINT.TXT" "$source_dir/tests/report/printouts/car_quick.txt" ||
  fail "PRINT.TXT is not the quick report: $(diff "$PN_RUN_COPY/PRINT.TXT" \
    "$source_dir/tests/report/printouts/car_quick.txt" | head -5)"

send_key Escape  # back to the Print pull-down; Esc again to the bar
wait_for "Print the goal, the ranking and the advice"
send_key Escape
wait_for "Start, open or delete a decision model"
send_key f
wait_for "Start a new, empty decision model"
send_key e
wait_for "The model as text that pnmodel compiles back into the model"
send_key c
wait_for "Export the model as"
wait_for "CAR     .CSV"  # the name of the file the model came from
send_key Enter
wait_for "CAR.CSV written to"
csv="$PN_RUN_COPY/DATA/CAR.CSV"
[ -f "$csv" ] || fail "CAR.CSV was not written"
header="$(head -n 1 "$csv" | tr -d '\r')"
[ "$header" = "Choice,Price low,Price high,Fuel use l/100 km,Boot space litres,Comfort,Safety,Tow bar,Insurance group" ] ||
  fail "CAR.CSV starts with: $header"
grep -q "^PEOPLE CARRIER,27500,29500,7.2,720,Very Good,Very Good,Yes,24" "$csv" ||
  fail "CAR.CSV lacks the people carrier's row"
[ "$(wc -l < "$csv")" = 5 ] || fail "CAR.CSV has $(wc -l < "$csv") lines"

# The bar waits with the report in its prompt line.
send_key x
wait_for "Quit Pondera"
send_key y
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
