# Shared by the pnmain terminal tests: a private copy of the program
# directory (so a test may delete models) and the program started in it.
#   source "$(dirname "$0")/pnmain_common.sh"   (after lib.sh; $1 = binary dir)

pnmain_start() {
  local binary_dir="$1"; shift
  [ -x "$binary_dir/run/pnmain" ] || fail "no program directory: build the program_directory target"
  PN_RUN_COPY="$(mktemp -d)"
  cp -r "$binary_dir/run/." "$PN_RUN_COPY/"
  trap 'pn_cleanup; rm -rf "$PN_RUN_COPY"' EXIT
  tmux_start -c "$PN_RUN_COPY" ./pnmain "$@"
}

# The menu bar's text, as it stands on row 3.
PN_MENU_BAR=" File      Goal      Choices   fActors   Data      Evaluate  Print     eXit"
