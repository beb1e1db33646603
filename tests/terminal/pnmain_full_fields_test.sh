#!/usr/bin/env bash
# Full fields take no more: a title and a goal line typed past their ends, a
# choice name of 30 characters and a factor name of 52 stay one title, one
# line, one choice and one factor, each cut at its field. Save As (/S): the
# first key typed replaces the offered name, a name with a blank is refused
# and mended in the box, and only Enter saves. The saved file holds exactly
# what the fields took. A paste into an empty goal is taken too.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"
binary_dir="$1"

repeat() { printf "%${2}s" "" | tr ' ' "$1"; }

pnmain_start "$binary_dir" /S
wait_for "Press any key to continue"
send_key Enter
wait_for "Type the model's title"
send_text "$(repeat T 55)"
wait_for "$(repeat T 50)"
send_key Tab
wait_for "F4 adds a goal line"
send_text "$(repeat g 65)"
wait_for "$(repeat g 60)"
send_key Enter  # keeps the new line and opens another, which Esc drops
send_key Escape
wait_for "Start, open or delete a decision model"
assert_contains "$(repeat T 50)"
assert_contains "$(repeat g 60)"
assert_not_contains "$(repeat g 61)"

send_key M-c
wait_for "Type each alternative's name"
send_text "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"
wait_for "A ABCDEFGHIJKLMNOPQRSTUVWXY"
send_key Enter
wait_for "B "
assert_not_contains "Z1234"
send_key Escape
wait_for "Start, open or delete a decision model"

send_key M-a
wait_for "Show the factor list"
send_key l
wait_for "Type each factor's name"
send_text "$(repeat x 52)"
wait_for "a $(repeat x 25)"
send_key Enter
wait_for "b "
send_key Enter
send_key Escape
wait_for "Start, open or delete a decision model"

send_key M-f
wait_for "Start a new, empty decision model"
send_key a
wait_for "Save the model as"
send_text "my lap"
wait_for "MY LAP"
send_key Enter
wait_for "1 to 8 letters or digits"
[ -e "$PN_RUN_COPY/DATA/MY.PNM" ] && fail "a name was saved before Enter"
send_key Left Left Left BSpace
wait_for "MYLAP"
send_key Enter
wait_gone "Save the model as"
for _ in $(seq 100); do [ -f "$PN_RUN_COPY/DATA/MYLAP.PNM" ] && break; sleep 0.05; done
[ -f "$PN_RUN_COPY/DATA/MYLAP.PNM" ] || fail "MYLAP.PNM was not saved"
ls "$PN_RUN_COPY/DATA" | grep -qv -e '^[A-Z]*\.PNM$' -e MYLAP && fail "other files saved: $(ls "$PN_RUN_COPY/DATA")"

"$binary_dir/tools/pnmodel" dump "$PN_RUN_COPY/DATA/MYLAP.PNM" >"$PN_WORK_DIR/dump.txt" ||
  fail "pnmodel dump failed"
cat >"$PN_WORK_DIR/expected.txt" <<TEXT
model    MYLAP
title    $(repeat T 50)
goal     $(repeat g 60)

factor   $(repeat x 25) | HV | 100

choice   ABCDEFGHIJKLMNOPQRSTUVWXY
TEXT
diff -u "$PN_WORK_DIR/expected.txt" "$PN_WORK_DIR/dump.txt" >&2 || fail "the saved model differs"

# A paste into a new model's empty goal starts its first line.
send_key f
wait_for "Start a new, empty decision model"
send_key n
wait_for "Type the model's title"
send_key Tab
wait_for "F4 adds a goal line"
pn_tmux set-buffer -b goal -- "Pick a laptop"
pn_tmux paste-buffer -p -b goal -t "$PN_TMUX_TARGET"
wait_for "Pick a laptop"
send_key Enter
send_key Escape
wait_for "Start, open or delete a decision model"
assert_row 14 "Pick a laptop"

pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"
echo "ok"
