#!/usr/bin/env bash
# Recovery with /S: a hang-up (the terminal closed) with unsaved changes
# writes the model to CAR.PNR beside CAR.PNM and ends as a hang-up does; the
# next start offers it, and opened and saved it is the model as it was, field
# for field. SIGTERM keeps a model never saved as ~NEW.PNR, which the next
# start may discard. Without /S nothing is written.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"
binary_dir="$1"
pnmodel="$binary_dir/tools/pnmodel"
offer="O: open  D: discard  Esc: later"

# no_hidden_files: no save left its hidden file in the data directory.
no_hidden_files() {
  local left
  left="$(find "$PN_RUN_COPY/DATA" -name '.pn-write-*')"
  [ -z "$left" ] || fail "hidden files left: $left"
}

# end_by SIGNAL STATUS: the signal sent to the program, which ends with the status.
end_by() {
  local status
  kill -"$1" "$(program_pid)"
  status="$(wait_exit)"
  [ "$status" = "$2" ] || fail "SIG$1: exit status $status"
}

pnmain_start "$binary_dir" /S
pnmain_to_menu_bar
pnmain_pick_model o "CAR      : Choosing a family car"
wait_for "Choosing a family car"
send_key End
send_text " (half done)"
wait_for "Choosing a family car (half done)"
end_by HUP 129
[ -f "$PN_RUN_COPY/DATA/CAR.PNR" ] || fail "no recovery file"
cmp -s "$PN_RUN_COPY/DATA/CAR.PNM" "$binary_dir/run/DATA/CAR.PNM" || fail "CAR.PNM changed"
no_hidden_files

# The next start offers it; opened, the changed title is back, and saving it
# writes the model as it was: the sample with that title, nothing else changed.
tmux_restart ./pnmain /S
wait_for "Press any key to continue"
send_key Enter
wait_for "Unsaved changes to CAR were kept"
assert_contains "$offer"
send_key o
wait_for "Choosing a family car (half done)"
[ -f "$PN_RUN_COPY/DATA/CAR.PNR" ] && fail "the recovery file is still there once opened"
send_key Escape
wait_for "Start, open or delete a decision model"
pnmain_save CAR.PNM
"$pnmodel" dump "$binary_dir/run/DATA/CAR.PNM" 2>/dev/null |
  sed 's/Choosing a family car/Choosing a family car (half done)/' >"$PN_RUN_COPY/expected.txt"
"$pnmodel" dump "$PN_RUN_COPY/DATA/CAR.PNM" >"$PN_RUN_COPY/saved.txt" 2>/dev/null
grep -qF "Choosing a family car (half done)" "$PN_RUN_COPY/saved.txt" || fail "no dump of the saved model"
diff "$PN_RUN_COPY/expected.txt" "$PN_RUN_COPY/saved.txt" >&2 || fail "the recovered model differs"
send_key x
wait_for "Quit Pondera Y/N?"
assert_not_contains "are not saved!"
send_key y
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"

# SIGTERM with a new model never saved: ~NEW.PNR in the data directory. Esc
# at the next start keeps it; D and Y discard it.
tmux_restart ./pnmain /S
wait_for "Press any key to continue"
send_key Enter
wait_for "Type the model's title"
send_text "Where to live"
wait_for "Where to live"
end_by TERM 143
[ -f "$PN_RUN_COPY/DATA/~NEW.PNR" ] || fail "no recovery file for the new model"
for answer in Escape d; do
  tmux_restart ./pnmain /S
  wait_for "Press any key to continue"
  send_key Enter
  wait_for "A new model, never saved, was kept"
  send_key "$answer"
  if [ "$answer" = d ]; then
    wait_for "Discard them for good Y/N?"
    send_key y
  fi
  wait_for "Type the model's title"
  assert_not_contains "Where to live"
  send_key Escape
  pnmain_quit
  wait_exit >/dev/null
done
[ -f "$PN_RUN_COPY/DATA/~NEW.PNR" ] && fail "the discarded recovery file is still there"
no_hidden_files

# Without /S nothing is written.
tmux_restart ./pnmain
wait_for "Press any key to continue"
send_key Enter
wait_for "Type the model's title"
send_text "Not kept"
wait_for "Not kept"
end_by HUP 129
[ -z "$(find "$PN_RUN_COPY/DATA" -name '*.PNR')" ] || fail "a recovery file without /S"
echo "ok"
