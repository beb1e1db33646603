# Shared by the pnmain terminal tests: a private copy of the program
# directory (so a test may delete models) and the program started in it.
#   source "$(dirname "$0")/pnmain_common.sh"   (after lib.sh; $1 = binary dir)

# pnmain_start BINARY_DIR [--prepare SHELL_COMMAND] [--shell-after] [SWITCHES...]
# The command runs in the copy before the program starts. With --shell-after
# the pane goes on after the program ends and shows "[pnmain ended: STATUS]"
# below what the program left on the terminal.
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
    tmux_start -c "$PN_RUN_COPY" bash -c './pnmain "$@"; echo "[pnmain ended: $?]"; sleep 600' pnmain "$@"
  else
    tmux_start -c "$PN_RUN_COPY" ./pnmain "$@"
  fi
}

# The menu bar's text, as it stands on row 3.
PN_MENU_BAR=" File      Goal      Choices   fActors   Data      Evaluate  Print     eXit"
