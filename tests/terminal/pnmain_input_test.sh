#!/usr/bin/env bash
# Input as a terminal delivers it: keys typed in a burst, a bracketed paste,
# a paste that never ends, a click cancelled by a key, a key sequence split
# over two reads; and terminals the program cannot run on.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"
binary_dir="$1"

# mouse_report DOWN|UP COLUMN ROW: one SGR report of the left button.
mouse_report() {
  local final=M
  [ "$1" = UP ] && final=m
  send_bytes $(printf '\033[<0;%d;%d%s' "$2" "$3" "$final" | od -An -tx1)
}

pnmain_start "$binary_dir"
wait_for "Press any key to continue"
send_key Enter
wait_for "Type the model's title"

# A paste of a 40-character title arrives whole in the title field.
title="A paste of forty characters, every one.."
[ "${#title}" = 40 ] || fail "the title is ${#title} characters"
pn_tmux set-buffer -b title -- "$title"
pn_tmux paste-buffer -p -b title -t "$PN_TMUX_TARGET"
wait_for "$title"
assert_cells 10 18 "$title"

# Keys typed in one burst all arrive, in order.
send_key End
send_text "XYZ"
wait_for "${title}XYZ"

# The button held on COMPLETE, a key, the release: the key and no click.
mouse_report DOWN 66 8
send_text "a"
wait_for "${title}XYZa"
mouse_report UP 66 8
send_text "b"
wait_for "${title}XYZab"
assert_contains "Type the model's title"

# Right sent as ESC [ and, 60 ms later, C: one key, not a typed C.
send_key Escape
wait_for "Start, open or delete a decision model"
send_bytes 1b 5b
sleep 0.06
send_bytes 43
wait_for "The mission and goals of the model"
assert_not_contains "List choices"

# A paste on the menu bar runs nothing: no pull-down, no quit box, no notice.
send_key Left
wait_for "Start, open or delete a decision model"
pn_tmux set-buffer -b keys -- "fn1 -0xy"
pn_tmux paste-buffer -p -b keys -t "$PN_TMUX_TARGET"
sleep 0.3
assert_contains "Start, open or delete a decision model"
assert_not_contains "Start a new, empty decision model"
assert_not_contains "Quit Pondera Y/N?"
assert_contains "$title"

# A typed character is no Alt key: "1" in the File pull-down is not New
# (which would drop the model unasked), Space not Delete; on the bar "-" is
# not the quit box. The letters still work.
for stray in 1 Space; do
  send_key f
  wait_for "Start a new, empty decision model"
  send_key "$stray"
  wait_gone "Start a new, empty decision model"
done
# "-" is no command: the loop stays in the File state and opens its pull-down.
send_key -- -
wait_for "Start a new, empty decision model"
assert_contains "$title"
assert_not_contains "CAR      : Choosing a family car"
assert_not_contains "Quit Pondera Y/N?"
send_key Escape
wait_gone "Start a new, empty decision model"
send_key g
wait_for "Type the model's title"
send_key Escape

# A paste start whose end never comes: what follows it at once is still the
# paste (dropped on the bar), but after a moment without input keys act again.
wait_for "Start, open or delete a decision model"
send_bytes 1b 5b 32 30 30 7e
send_text "x"
sleep 1.5
assert_not_contains "Quit Pondera Y/N?"
send_key f
wait_for "Start a new, empty decision model"
send_key Escape
wait_gone "Start a new, empty decision model"

pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "exit status $status"

# The terminal as it was found: the Alt key setting saved and put back, the
# cursor shape left alone where the terminal does not report it and nothing
# is overwritten.
tmux_restart script -q -f -c "$PN_RUN_COPY/pnmain" "$PN_RUN_COPY/typescript"
wait_for "Press any key to continue"
send_key Enter
wait_for "Type the model's title"
send_key Escape
pnmain_quit
wait_exit >/dev/null
grep -qF $'\e[?1036s' "$PN_RUN_COPY/typescript" || fail "the Alt key setting is not saved"
grep -qF $'\e[?1036r' "$PN_RUN_COPY/typescript" || fail "the Alt key setting is not put back"
! grep -qF $'\e[?1036l' "$PN_RUN_COPY/typescript" || fail "the Alt key setting is switched off"
! grep -qF ' q' <(tr -d '\n' <"$PN_RUN_COPY/typescript" | grep -o $'\e\\[[0-9]* q') ||
  fail "the cursor shape was set, but the terminal never said what it was"

# There, Ins shows the overwrite underline; insert mode and the end go back
# to the terminal's own shape.
tmux_restart script -q -f -c "$PN_RUN_COPY/pnmain" "$PN_RUN_COPY/typescript"
wait_for "Press any key to continue"
send_key Enter
wait_for "Type the model's title"
send_key IC
send_text "Overwritten"
wait_for "Overwritten"
send_key Escape
pnmain_quit
wait_exit >/dev/null
shapes="$(tr -d '\n' <"$PN_RUN_COPY/typescript" | grep -o $'\e\\[[0-9]* q' | tr -d '\033' | tr '\n' ' ')"
[ "$shapes" = "[3 q [0 q " ] || fail "cursor shapes sent: $shapes"

# Eight colours: the prompt line's yellow on brown goes out as blue on brown.
tmux_restart env -u COLORTERM TERM=xterm "$PN_RUN_COPY/pnmain"
pnmain_to_menu_bar
screen_colored | sed -n 2p | grep -qF $'\e[34m\e[43m' ||
  fail "8-colour prompt line: $(screen_colored | sed -n 2p | od -c | head -3)"
pnmain_quit
wait_exit >/dev/null

# A locale that is not UTF-8: frames and shades in ASCII.
tmux_restart env LC_ALL=C LANG=C "$PN_RUN_COPY/pnmain"
wait_for "Press any key to continue"
send_key Enter
wait_for "Type the model's title"
screen_text | LC_ALL=C grep -q $'[\x80-\xff]' && fail "bytes beyond ASCII on a non-UTF-8 terminal"
assert_contains "+------"
assert_contains "|"
send_key Escape
pnmain_quit
wait_exit >/dev/null

# Terminals without a full screen: a message and status 1, no screen drawn.
for term_setting in "TERM=dumb" "TERM=" "-u TERM"; do
  # shellcheck disable=SC2086
  tmux_restart bash -c 'env '"$term_setting"' "$1" 2>"$2"' run "$PN_RUN_COPY/pnmain" "$PN_RUN_COPY/err"
  status="$(wait_exit)"
  [ "$status" = 1 ] || fail "$term_setting: exit status $status"
  grep -q "^pnmain: this program needs a full-screen terminal" "$PN_RUN_COPY/err" ||
    fail "$term_setting: the message is: $(cat "$PN_RUN_COPY/err")"
  [ "$(pane_flag alternate_on)" = 0 ] || fail "$term_setting: switched to the alternate screen"
done
echo "ok"
