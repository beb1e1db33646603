#!/usr/bin/env bash
# The setup program run from a copy of the distribution: the settings
# changed, Install, Sample Models and the read-me, then the installed pnmain
# started in its program directory opens a sample model from the data
# directory that the setup wrote into pn.cfg.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pnmain_common.sh"

binary_dir="$1"
[ -x "$binary_dir/dist/setup" ] || fail "no distribution: build the distribution target"
dist="$(mktemp -d)"
drive_c="$(mktemp -d)"
on_exit 'rm -rf "$dist" "$drive_c"'
cp -r "$binary_dir/dist/." "$dist/"
printf 'stale' > "$dist/PROG/pn.cfg"

tmux_start -c "$dist" env PONDERA_DRIVE_C="$drive_c" ./setup
wait_for "Pondera Setup Program"
assert_cells 17 20 "COLOR"
assert_cells 18 20 'C:\PN           '
[ "$(cat "$dist/PROG/pn.cfg")" = $'/C\r\n/D=C:\\PN\\DATA\r\n/PF=LPT1\r' ] ||
  fail "pn.cfg not rewritten at the start: $(od -c "$dist/PROG/pn.cfg")"

# Settings: colour and drive as they are, other program and data directories,
# typed without their leading backslash (they are rooted at the drive).
send_key Enter
wait_for "Pondera Settings"
send_key Enter
wait_for "ESC to return to menu"
send_key Enter
send_key C-y
wait_cells 16 31 "        "
# A blank shows nothing but moves the cursor; the setup removes it.
type_text 'pon'
column="$(pane_flag cursor_x)"
send_text ' '
deadline=$((SECONDS + PN_DEFAULT_TIMEOUT))
while [ "$(pane_flag cursor_x)" = "$column" ]; do
  [ "$SECONDS" -ge "$deadline" ] && fail "the blank did not move the cursor"
  sleep 0.02
done
type_text 'dera'
send_key Enter
send_key C-y
wait_cells 17 31 "        "
type_text 'PONDERA\models'
send_key Escape
wait_gone "Pondera Settings"
wait_for "ESC to Exit Setup Program"
assert_cells 18 20 'C:\PONDERA      '
assert_cells 19 20 'C:\PONDERA\MODE>'
[ "$(cat "$dist/PROG/pn.cfg")" = $'/C\r\n/D=C:\\PONDERA\\MODELS\r\n/PF=LPT1\r' ] ||
  fail "pn.cfg not rewritten after the settings: $(od -c "$dist/PROG/pn.cfg")"

send_key Down
wait_for_highlight "Install"
send_key Enter
wait_for " SUCCESSFUL INSTALLATION"
send_key Enter
wait_gone "SUCCESSFUL INSTALLATION"
send_key Down
wait_for_highlight "Sample Models"
send_key Enter
wait_for "SUCCESSFUL INSTALLATION"
send_key Enter
wait_gone "SUCCESSFUL INSTALLATION"
send_key Down
wait_for_highlight "Read Me File"
send_key Enter
wait_for "[ Read Me ]"
assert_contains "READ ME: WHAT IS NOT IN THE HELP"
send_key Escape
wait_gone "[ Read Me ]"
send_key Escape
status="$(wait_exit)"
[ "$status" = 0 ] || fail "setup ended with status $status"

installed="$drive_c/PONDERA"
[ -x "$installed/pnmain" ] || fail "pnmain not installed"
for file in PNL.men pn.cfg hlp/000INDEX.DOC hlp/KEYS.DOC MODELS/CAR.PNM MODELS/COMPUTER.PNM; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done
[ ! -e "$drive_c/PN" ] || fail "the default directory was made as well"

# The installed program finds its models through the installed pn.cfg.
tmux_restart bash -c 'cd "$1" && exec env PONDERA_DRIVE_C="$2" ./pnmain' pnmain "$installed" "$drive_c"
pnmain_to_menu_bar
pnmain_pick_model o "CAR      : Choosing a family car" "COMPUTER : A new computer for the drawing office"
wait_for "A new computer for the drawing office"
wait_gone "[Load Model]"
assert_cells 10 18 "A new computer for the drawing office"
send_key Escape
pnmain_quit
status="$(wait_exit)"
[ "$status" = 0 ] || fail "pnmain ended with status $status"
echo "ok"
