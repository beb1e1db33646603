# Helpers for tests that run a program in a real terminal (tmux).
#
#   source "$(dirname "$0")/lib.sh"
#   tmux_start "$binary_dir/pnmain"      # runs it in an 80 x 25 pane
#   wait_for "Goal"                      # polls the screen, fails on timeout
#   send_key M-f; type_text "abc"; send_key Enter
#   assert_contains "File"
#   wait_exit                            # waits for the program to end, prints its status
#   tmux_restart "$binary_dir/pnmain" /x # the next run, in the same pane
#
# Each test runs its own tmux server on a private socket with a 10 ms escape
# time, a UTF-8 locale and no status line, and kills it on every way out, so it
# never touches a user's tmux and leaves nothing behind.
#
# The programs keep every key typed, in order, so send_text may send a whole
# burst. type_text waits for the screen to change after each character, for
# tests that look at the screen between keys. A paste goes through tmux's
# paste buffer (set-buffer, then paste-buffer -p, bracketed as terminals do).

PN_TMUX_SOCKET="pn-test-$$"
PN_TMUX_TARGET="pn:0.0"
PN_DEFAULT_TIMEOUT="${PN_DEFAULT_TIMEOUT:-10}"

pn_tmux() { tmux -L "$PN_TMUX_SOCKET" "$@"; }

PN_EXIT_ACTIONS=()

# on_exit COMMAND: runs the command (with eval) when the test ends, however it ends.
on_exit() { PN_EXIT_ACTIONS+=("$1"); }

pn_cleanup() {
  pn_tmux kill-server >/dev/null 2>&1 || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$PN_TMUX_SOCKET"
  local action
  for action in "${PN_EXIT_ACTIONS[@]}"; do eval "$action" || true; done
}
trap pn_cleanup EXIT
trap 'pn_cleanup; exit 130' INT
trap 'pn_cleanup; exit 143' TERM
trap 'pn_cleanup; exit 129' HUP

# Prints a message and the current screen to stderr and ends the test.
fail() {
  echo "FAIL: $*" >&2
  if pn_tmux has-session -t pn 2>/dev/null; then
    echo "---- screen ----" >&2
    screen_text | cat -n >&2
    echo "----------------" >&2
  fi
  exit 1
}

# The command runs under a small shell that writes its exit status here
# (tmux's own record of it is lost when the program used the alternate screen).
PN_WORK_DIR="$(mktemp -d)"
PN_STATUS_FILE="$PN_WORK_DIR/status"
on_exit "rm -rf '$PN_WORK_DIR'"

pn_wrapped_command() {
  local command word
  # A trap rather than an ignored signal: the program gets Ctrl+C with its
  # default action, and the shell lives on to write the status.
  command="trap : INT; \"\$@\"; echo \$? > $(printf '%q' "$PN_STATUS_FILE")"
  printf 'exec bash -c %q pn-run' "$command"
  for word in "$@"; do printf ' %q' "$word"; done
}

# tmux_start [-c DIR] [-x COLUMNS] [-y ROWS] COMMAND [ARGS...]
# Starts the private server with one pane of 80 x 25 (or the size given)
# running the command. The pane stays after the command ends, so the screen
# and the exit status can still be read.
tmux_start() {
  local dir="$PWD" columns=80 rows=25
  while [ $# -gt 0 ]; do
    case "$1" in
      -c) dir="$2"; shift 2 ;;
      -x) columns="$2"; shift 2 ;;
      -y) rows="$2"; shift 2 ;;
      *) break ;;
    esac
  done
  [ $# -gt 0 ] || fail "tmux_start: no command"
  rm -f "$PN_STATUS_FILE"
  env -u TMUX LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -L "$PN_TMUX_SOCKET" -f /dev/null \
    set-option -s exit-empty off \; \
    set-option -s escape-time 10 \; \
    set-option -g default-terminal tmux-256color \; \
    set-option -g status off \; \
    set-option -g remain-on-exit on \; \
    set-option -g history-limit 0 \; \
    set-environment -g LANG C.UTF-8 \; \
    set-environment -g LC_ALL C.UTF-8 \; \
    new-session -d -s pn -x "$columns" -y "$rows" -c "$dir" "$(pn_wrapped_command "$@")" ||
    fail "tmux could not start"
}

# tmux_restart COMMAND [ARGS...]: runs another command in the same pane
# (ending the previous one if it still runs), in the same directory.
tmux_restart() {
  rm -f "$PN_STATUS_FILE"
  pn_tmux respawn-pane -k -t "$PN_TMUX_TARGET" "$(pn_wrapped_command "$@")" ||
    fail "cannot restart the pane"
}

# pane_flag NAME: a tmux format variable of the pane, e.g. cursor_flag,
# cursor_x, cursor_y (0-based), alternate_on, mouse_sgr_flag.
pane_flag() { pn_tmux display-message -p -t "$PN_TMUX_TARGET" "#{$1}"; }

# send_key KEY...: tmux key names, e.g. Up F1 M-f Escape Enter C-c BTab.
send_key() { pn_tmux send-keys -t "$PN_TMUX_TARGET" "$@"; }

# send_text TEXT: types the text literally, one key per character.
send_text() { pn_tmux send-keys -t "$PN_TMUX_TARGET" -l "$1"; }

# type_text TEXT: types the text one character at a time, each after the
# screen showed the one before.
type_text() {
  local text="$1" i before deadline
  for ((i = 0; i < ${#text}; i++)); do
    before="$(screen_text)"
    send_text "${text:i:1}"
    deadline=$((SECONDS + PN_DEFAULT_TIMEOUT))
    while [ "$(screen_text)" = "$before" ]; do
      [ "$SECONDS" -ge "$deadline" ] && fail "typing \"${text:i:1}\" of \"$text\" changed nothing"
      sleep 0.01
    done
  done
}

# send_bytes HEX...: writes raw bytes as if the terminal sent them (e.g. a
# mouse report), as one write.
send_bytes() { pn_tmux send-keys -t "$PN_TMUX_TARGET" -H "$@"; }

# click COLUMN ROW: a left click (press and release) on a 1-based text cell,
# sent as SGR mouse reports.
click() {
  local report
  report="$(printf '\033[<0;%d;%dM\033[<0;%d;%dm' "$1" "$2" "$1" "$2")"
  send_bytes $(printf '%s' "$report" | od -An -tx1)
}

# screen_text: the visible pane, one line per row, as UTF-8.
screen_text() { pn_tmux capture-pane -p -t "$PN_TMUX_TARGET"; }

# screen_colored: the visible pane with its colours as escape sequences.
screen_colored() { pn_tmux capture-pane -p -e -t "$PN_TMUX_TARGET"; }

# screen_row N: row N (1-based) of the pane, trailing blanks kept as tmux gives them.
screen_row() { screen_text | sed -n "${1}p"; }

# wait_for TEXT [TIMEOUT]: waits until the text appears on the screen.
wait_for() {
  local text="$1" timeout="${2:-$PN_DEFAULT_TIMEOUT}"
  local deadline=$((SECONDS + timeout))
  while :; do
    screen_text | grep -qF -- "$text" && return 0
    [ "$SECONDS" -ge "$deadline" ] && fail "timed out waiting for: $text"
    sleep 0.02
  done
}

# wait_gone TEXT [TIMEOUT]: waits until the text has left the screen.
wait_gone() {
  local text="$1" timeout="${2:-$PN_DEFAULT_TIMEOUT}"
  local deadline=$((SECONDS + timeout))
  while :; do
    screen_text | grep -qF -- "$text" || return 0
    [ "$SECONDS" -ge "$deadline" ] && fail "timed out waiting for this to go: $text"
    sleep 0.02
  done
}

assert_contains() {
  screen_text | grep -qF -- "$1" || fail "screen lacks: $1"
}

assert_not_contains() {
  screen_text | grep -qF -- "$1" && fail "screen shows: $1"
  return 0
}

# assert_row N TEXT: row N contains the text.
assert_row() {
  screen_row "$1" | grep -qF -- "$2" || fail "row $1 lacks: $2 (row is: $(screen_row "$1"))"
}

# resize_terminal COLUMNS ROWS: resizes the pane, as a user resizing the window.
resize_terminal() { pn_tmux resize-window -t pn -x "$1" -y "$2"; }

# program_running: true while the command has not ended.
program_running() { [ ! -e "$PN_STATUS_FILE" ]; }

# wait_exit [TIMEOUT]: waits until the command has ended and prints its exit
# status (128 + N for a signal N). tmux then writes a "Pane is dead" line at
# the bottom, which scrolls the screen up by one row.
wait_exit() {
  local timeout="${1:-$PN_DEFAULT_TIMEOUT}"
  local deadline=$((SECONDS + timeout))
  while [ ! -s "$PN_STATUS_FILE" ]; do
    [ "$SECONDS" -ge "$deadline" ] && fail "the program did not end"
    sleep 0.02
  done
  cat "$PN_STATUS_FILE"
}

# program_pid: the process id of the command (waits for it to start).
program_pid() {
  local shell_pid child deadline=$((SECONDS + PN_DEFAULT_TIMEOUT))
  shell_pid="$(pane_flag pane_pid)"
  until child="$(pgrep -P "$shell_pid" | head -n 1)" && [ -n "$child" ]; do
    [ "$SECONDS" -ge "$deadline" ] && fail "the program did not start"
    sleep 0.02
  done
  echo "$child"
}
