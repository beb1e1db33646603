#!/usr/bin/env bash
# Saves that cannot finish. Under a file-size limit smaller than the model a
# save fails with its message, leaves the old file and no hidden file, and
# the program goes on; pnmodel compile fails the same way. A hidden file that
# a killed save left is never listed, and the next save of its model removes
# it.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"
binary_dir="$1"

# A process id that no longer runs, for the leftover of a killed save.
bash -c 'exit 0' &
dead_pid=$!
wait "$dead_pid"
leftover=".pn-write-CAR.PNM.$dead_pid.Xq3v9a"

# The limit (ulimit -f counts KiB) is under the 1640 bytes of CAR.PNM.
pnmain_start "$binary_dir" --prepare "printf half > DATA/$leftover"
tmux_restart bash -c 'ulimit -f 1 && exec ./pnmain /S'
pnmain_to_menu_bar
send_key f
wait_for "Start a new, empty decision model"
send_key o
wait_for_highlight "CAR      : Choosing a family car"
assert_not_contains "pn-write"
assert_not_contains "$dead_pid"
send_key Enter
wait_for "Type the model's title"
send_key End
type_text "-x"
send_key Escape
wait_for "Start, open or delete a decision model"
send_key f
wait_for "Start a new, empty decision model"
send_key s
wait_for "The model could not be saved."
assert_contains "CAR.PNM is as it was."
cmp -s "$PN_RUN_COPY/DATA/CAR.PNM" "$binary_dir/run/DATA/CAR.PNM" || fail "CAR.PNM changed"
left="$(find "$PN_RUN_COPY/DATA" -name '.pn-write-*')"
[ -z "$left" ] || fail "hidden files left: $left"
# The program goes on, the change still unsaved.
send_key Enter
wait_gone "The model could not be saved."
send_key x
wait_for "are not saved! Quit Pondera?"
send_key y
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"

# pnmodel compile under the same limit.
cp "$PN_RUN_COPY/DATA/CAR.PNM" "$PN_RUN_COPY/OLD.PNM"
"$binary_dir/tools/pnmodel" dump "$PN_RUN_COPY/OLD.PNM" >"$PN_RUN_COPY/car.txt" 2>/dev/null
(ulimit -f 1 && exec "$binary_dir/tools/pnmodel" compile "$PN_RUN_COPY/car.txt" \
  -o "$PN_RUN_COPY/OLD.PNM") 2>"$PN_RUN_COPY/err"
status=$?
[ "$status" = 1 ] || fail "pnmodel compile: exit status $status"
grep -qF "cannot be written" "$PN_RUN_COPY/err" || fail "pnmodel said: $(cat "$PN_RUN_COPY/err")"
cmp -s "$PN_RUN_COPY/OLD.PNM" "$binary_dir/run/DATA/CAR.PNM" || fail "OLD.PNM changed"
left="$(find "$PN_RUN_COPY" -name '.pn-write-*')"
[ -z "$left" ] || fail "pnmodel left hidden files: $left"
echo "ok"
