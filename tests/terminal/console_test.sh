#!/usr/bin/env bash
# The terminal console in a real terminal: the glyphs and colours it draws,
# the code and extended flag of every key, mouse clicks, the list box and the
# entry field, a too small terminal, and the terminal given back on every way out.
set -u
binary_dir=$1
source_dir=$2
source "$source_dir/tests/terminal/lib.sh"

demo="${CONSOLE_DEMO:-$binary_dir/tests/console_demo}"
[ -x "$demo" ] || fail "no demo program at $demo"
work="$(mktemp -d)"
on_exit "rm -rf '$work'"

reports=0
# expect_key CODE EXT KEY...: sends the keys (tmux names) and waits for the
# demo to report the next key with that code and extended flag.
expect_key() {
  local code=$1 ext=$2
  shift 2
  send_key "$@"
  reports=$((reports + 1))
  wait_for "#$reports key $code ext $ext" 5
}

# ---- glyphs and colours ----
tmux_start "$demo"
wait_for "Console demo"
assert_row 1 "╔[ Console demo ]═════"
assert_row 1 "═╗"
assert_row 2 "║"
assert_row 24 "╚═════════"
assert_row 4 "║ ┌──────────────────────────┬─┐"
assert_row 5 "│▲│"
assert_row 9 "│░│"
assert_row 14 "│▼│"
assert_row 15 "└──────────────────────────┴─┘"
assert_row 10 "Glyphs: ┌─┐│└┘ ╔═╗║╚╝ ░▒▓█ ↑↓→←▲▼►◄ √"
# White frame on blue, the title in yellow: PC 15, 1 and 14 as the standard colours.
screen_colored | sed -n 1p | grep -qF $'\e[97m\e[44m╔\e[93m[ Console demo ]' ||
  fail "frame colours: $(screen_colored | sed -n 1p | od -c | head -3)"
[ "$(pane_flag cursor_flag)" = 0 ] || fail "the cursor is on outside an entry field"
[ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen"
[ "$(pane_flag mouse_sgr_flag)" = 1 ] || fail "SGR mouse reports are off"

# ---- keys, each with its code and extended flag ----
expect_key 72 1 Up
expect_key 80 1 Down
expect_key 75 1 Left
expect_key 77 1 Right
expect_key 71 1 Home
expect_key 79 1 End
expect_key 73 1 PPage
expect_key 81 1 NPage
expect_key 82 1 IC
expect_key 83 1 DC
expect_key 59 1 F1
expect_key 61 1 F3
expect_key 62 1 F4
expect_key 63 1 F5
expect_key 64 1 F6
expect_key 65 1 F7
expect_key 66 1 F8
expect_key 67 1 F9
expect_key 68 1 F10
expect_key 15 1 BTab
expect_key 72 1 C-Up
expect_key 33 1 M-f
expect_key 45 1 M-x
expect_key 18 1 M-e
expect_key 30 1 M-a
expect_key 25 1 M-P
expect_key 13 0 Enter
expect_key 8 0 BSpace
expect_key 127 0 C-h  # what terminals send for Ctrl+Backspace
expect_key 5 0 C-e
expect_key 25 0 C-y
expect_key 59 0 '\;'  # a bare ; separates tmux commands
expect_key 72 0 H
expect_key 97 0 a
expect_key 130 0 é
# Esc alone comes through quickly, not after a long escape delay.
started=$(date +%s%N)
expect_key 27 0 Escape
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
[ "$elapsed_ms" -lt 500 ] || fail "Esc took $elapsed_ms ms"

# ---- mouse: a left click reports its cell ----
click 50 18
reports=$((reports + 1))
wait_for "#$reports key 0 ext 1 at 50,18"

# ---- list box: Tab runs it, arrows move, Enter chooses, a click selects ----
send_key Tab
reports=$((reports + 1))
wait_for "#$reports key 9 ext 0"
wait_for "Choice 10"
expect_key 80 1 Down
expect_key 80 1 Down
expect_key 13 0 Enter
wait_for "Chosen: Choice 03"
send_key Tab
reports=$((reports + 1))
wait_for "#$reports key 9 ext 0"
click 8 9
reports=$((reports + 1))
wait_for "#$reports key 0 ext 1 at 8,9"
expect_key 13 0 Enter
wait_for "Chosen: Choice 05"

# ---- entry field: the cursor is on while editing, typed text shows ----
send_key F2
reports=$((reports + 1))
wait_for "#$reports key 60 ext 1"
type_text "Hi!"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "no cursor in the entry field"
[ "$(pane_flag cursor_x),$(pane_flag cursor_y)" = "44,4" ] ||
  fail "cursor at $(pane_flag cursor_x),$(pane_flag cursor_y), not behind the text"
send_key Enter
wait_for "Name: Hi! (ended by 13)"
[ "$(pane_flag cursor_flag)" = 0 ] || fail "the cursor stayed on after the field"

# ---- a terminal smaller than 80 x 25 shows a message and holds input back ----
resize_terminal 70 20
wait_for "The terminal must be at least 80 x 25"
assert_contains "70 x 20"
assert_not_contains "Console demo"
send_key q
sleep 0.2
resize_terminal 80 25
wait_for "Console demo"
assert_row 10 "Glyphs: ┌─┐│└┘ ╔═╗║╚╝ ░▒▓█ ↑↓→←▲▼►◄ √"
assert_row 23 "Name: Hi! (ended by 13)"
expect_key 98 0 b  # the q typed while the screen was hidden did not arrive
# A larger terminal shows the screen at the top left.
resize_terminal 100 30
wait_for "Console demo"
assert_row 1 "╔[ Console demo ]"
expect_key 99 0 c
resize_terminal 80 25

send_key C-q
status=$(wait_exit)
[ "$status" = 0 ] || fail "the demo ended with status $status"

# ---- a terminal with 8 colours shows the bright ones in bold ----
tmux_restart env -u COLORTERM TERM=xterm "$demo"
wait_for "Console demo"
screen_colored | sed -n 1p | grep -qF $'\e[1m\e[37m\e[44m╔\e[33m[ Console demo ]' ||
  fail "8-colour frame: $(screen_colored | sed -n 1p | od -c | head -3)"
send_key C-q
status=$(wait_exit)
[ "$status" = 0 ] || fail "the demo ended with status $status"

# ---- every way out restores the terminal ----
# The demo runs under a shell that shows afterwards how it ended and what the
# terminal modes are.
check_restored() {
  local how=$1 status=$2
  wait_for "demo status $status" 5
  [ -n "$status" ] || assert_not_contains "demo status 0"
  wait_for "modes " 5
  assert_contains "modes icanon echo"
  [ "$(pane_flag alternate_on)" = 0 ] || fail "$how: still on the alternate screen"
  [ "$(pane_flag mouse_sgr_flag)" = 0 ] || fail "$how: mouse reports still on"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "$how: the cursor is still off"
}
run_wrapped() {
  rm -f "$work/pid"
  reports=0
  # A trap, not an ignored signal, so that Ctrl+C reaches the demo with its
  # default action and the shell carries on to report.
  tmux_restart bash -c 'trap : INT; "$1" "$2"; echo "demo status $?"; echo "modes $(stty -a | tr " ;" "\n\n" | grep -x -e -icanon -e icanon -e -echo -e echo | tr "\n" " ")"; sleep 60' \
    wrapper "$demo" "$work/pid"
  wait_for "Console demo"
  local deadline=$((SECONDS + 5))
  until [ -s "$work/pid" ]; do
    [ "$SECONDS" -ge "$deadline" ] && fail "no pid file"
    sleep 0.02
  done
  demo_pid=$(cat "$work/pid")
}

run_wrapped
send_key C-q
wait_for "console demo ended"
check_restored "normal end" 0

run_wrapped
kill -TERM "$demo_pid"
check_restored SIGTERM 143

run_wrapped
kill -HUP "$demo_pid"
check_restored SIGHUP 129

run_wrapped
send_key C-c
check_restored Ctrl+C 130

# A crash: the status is the default action's, or a sanitizer's report.
run_wrapped
kill -SEGV "$demo_pid"
check_restored SIGSEGV ""

# Ctrl+Z under an interactive shell: suspended, the terminal is the shell's
# again; fg brings the screen back and the keys arrive as before.
tmux_restart env PS1='$ ' bash --norc --noprofile -i
# say_modes WORD: the shell prints "WORD modes 2" when the line discipline is
# back to canonical input with echo.
say_modes() {
  send_text "echo \"$1 modes \$(stty -a | tr ' ;' '\n\n' | grep -x -c -e icanon -e echo)\""
  send_key Enter
  wait_for "$1 modes 2"
}
wait_for '$'
send_text "$(printf '%q' "$demo")"
send_key Enter
wait_for "Console demo"
reports=0
expect_key 59 1 F1
send_key C-z
wait_for "Stopped"
[ "$(pane_flag alternate_on)" = 0 ] || fail "suspended, but still on the alternate screen"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "suspended, but the cursor is still off"
say_modes stopped
send_text "fg"
send_key Enter
wait_for "Console demo"
[ "$(pane_flag alternate_on)" = 1 ] || fail "resuming did not bring the alternate screen back"
assert_row 25 "#1 key 59 ext 1"
expect_key 60 1 F2
send_key Escape
wait_for "(ended by 27)"
# Suspended in the middle of work that presents frames without waiting for a
# key: on resuming the whole screen is drawn again at once, not only once the
# work is done.
expect_key 23 0 C-w
wait_for "Working"
send_key C-z
wait_for "Stopped"
send_text "fg"
send_key Enter
wait_for "Console demo" 4
assert_contains "Working"
assert_row 4 "║ ┌──────────────────────────┬─┐"
wait_for "Work done" 20
send_key C-q
wait_for "console demo ended"
say_modes ended

echo "console test passed"
