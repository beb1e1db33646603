# Shared by the pnmain terminal tests: a private copy of the program
# directory (so a test may delete models) and the program started in it.
#   source "$(dirname "$0")/pnmain_common.sh"   (after lib.sh; $1 = binary dir)

# pnmain_start BINARY_DIR [--prepare SHELL_COMMAND] [--shell-after] [SWITCHES...]
# The command runs in the copy before the program starts. With --shell-after
# the pane goes on after the program ends: it shows "[pnmain ended: STATUS]"
# below what the program left on the terminal and then runs an interactive
# shell, to show the terminal is usable again.
pnmain_start() {
  local binary_dir="$1"; shift
  [ -x "$binary_dir/run/pnmain" ] || fail "no program directory: build the program_directory target"
  PN_RUN_COPY="$(mktemp -d)"
  cp -r "$binary_dir/run/." "$PN_RUN_COPY/"
  if [ "${1:-}" = --prepare ]; then
    (cd "$PN_RUN_COPY" && eval "$2") || fail "could not prepare the program directory"
    shift 2
  fi
  on_exit 'rm -rf "$PN_RUN_COPY"'
  if [ "${1:-}" = --shell-after ]; then
    shift
    tmux_start -c "$PN_RUN_COPY" bash -c \
      './pnmain "$@"; echo "[pnmain ended: $?]"; PS1="shell> " exec bash --norc --noprofile -i' \
      pnmain "$@"
  else
    tmux_start -c "$PN_RUN_COPY" ./pnmain "$@"
  fi
}

# The menu bar's text, as it stands on row 3.
PN_MENU_BAR=" File      Goal      Choices   fActors   Data      Evaluate  Print     eXit"

# pnmain_to_menu_bar: from the start (about box, then the goal screen of the
# new model) to the menu bar.
pnmain_to_menu_bar() {
  wait_for "Press any key to continue"
  send_key Enter
  wait_for "State Your Mission and Set Your Goals"
  wait_gone "Press any key to continue"
  send_key Escape
  wait_for "Start, open or delete a decision model"
}

# pnmain_quit: X on the menu bar (once the bar waits: its first title's
# prompt shows, or a save's report in its place), then y, which quits with or
# without unsaved changes.
pnmain_quit() {
  local deadline=$((SECONDS + PN_DEFAULT_TIMEOUT))
  until screen_text | grep -qF -e "Start, open or delete a decision model" -e "Saved "; do
    [ "$SECONDS" -ge "$deadline" ] && fail "timed out waiting for the menu bar"
    sleep 0.02
  done
  send_key x
  wait_for "Quit Pondera"
  send_key y
}

# pnmain_save FILE: File > Save from the menu bar (with /S), and its report
# on the prompt line ("Saved FILE").
pnmain_save() {
  send_key f
  wait_for "Start a new, empty decision model"
  send_key s
  wait_for "Saved $1"
}

# screen_cells ROW COLUMN COUNT: COUNT characters of a row from a 1-based column.
screen_cells() {
  local LC_ALL=C.UTF-8 line
  line="$(screen_row "$1")"
  printf '%s' "${line:$(($2 - 1)):$3}"
}

# wait_cells ROW COLUMN TEXT: waits until the row holds the text at that column.
wait_cells() {
  local deadline=$((SECONDS + PN_DEFAULT_TIMEOUT))
  until [ "$(screen_cells "$1" "$2" "${#3}")" = "$3" ]; do
    [ "$SECONDS" -ge "$deadline" ] &&
      fail "row $1, column $2 never showed '$3' (shows '$(screen_cells "$1" "$2" "${#3}")')"
    sleep 0.02
  done
}

# type_words TEXT: type_text, but a blank, which shows nothing new, is
# followed until the cursor has moved on.
type_words() {
  local word before deadline first=1
  for word in $1; do
    if [ "$first" = 0 ]; then
      before="$(pane_flag cursor_x)"
      send_text " "
      deadline=$((SECONDS + PN_DEFAULT_TIMEOUT))
      until [ "$(pane_flag cursor_x)" != "$before" ]; do
        [ "$SECONDS" -ge "$deadline" ] && fail "a blank in \"$1\" moved nothing"
        sleep 0.01
      done
    fi
    first=0
    type_text "$word"
  done
}

# assert_cells ROW COLUMN TEXT: the row holds the text at that column.
assert_cells() {
  local found
  found="$(screen_cells "$1" "$2" "${#3}")"
  [ "$found" = "$3" ] || fail "row $1, column $2: expected '$3', found '$found'"
}

# wait_for_highlight TEXT: waits until the text starts right after a switch to
# the light grey background of list and menu highlights.
wait_for_highlight() {
  local text="$1" deadline=$((SECONDS + PN_DEFAULT_TIMEOUT))
  while ! screen_colored | grep -qF -- $'\e[47m'"$text"; do
    [ "$SECONDS" -ge "$deadline" ] && fail "timed out waiting for the highlight on: $text"
    sleep 0.02
  done
}

# pnmain_pick_model PICKER_TITLE LINE...: opens the picker from the File
# pull-down's item key ("o" or "d") and moves down to the row that starts with
# the last LINE, waiting for each row before it in turn.
pnmain_pick_model() {
  local item="$1"; shift
  send_key f
  wait_for "Start a new, empty decision model"
  send_key "$item"
  wait_for_highlight "$1"
  shift
  local line
  for line in "$@"; do
    send_key Down
    wait_for_highlight "$line"
  done
  send_key Enter
}
