# Shared by the two tests that type a whole model, one by keyboard only and
# one with the mouse wherever it can stand in for a key: what is typed where a
# field refuses it, and the model file both must save.
#   source "$(dirname "$0")/typed_model_common.sh"   (after pnmain_common.sh)

# 60 characters into the 50 of the title: the rest is refused, nothing goes
# on into the goal lines.
TYPED_TITLE="Choosing a laptop for work trips and the odd evening at home"
# 28 characters into the 25 of a choice name, 26 into those of a factor name.
TYPED_LONG_CHOICE="ultralight with long battery"
TYPED_LONG_FACTOR="Keyboard and touchpad feel"
# Nine characters into the 8 of a file name.
TYPED_FILE_NAME="laptops12"

EXPECTED_MODEL="model    LAPTOPS1
title    Choosing a laptop for work trips and the odd eveni
goal     One light laptop for two trips a month
goal     and a few hours of writing in the evening.

factor   Price | LV | 52 | limits 300 to 1500
factor   Battery hours | HV | 50
factor   Keyboard and touchpad fee | S2Hi | 48
factor   Weight kg | OV | 100 | optimal 1.5
factor   Backlight | YN | 49 | eliminate no

choice   ULTRALIGHT WITH LONG BATT
  Backlight: Yes
  Weight kg: 1.2
  Keyboard and touchpad fee: Good
  Battery hours: 12.5
  Price: 1299

choice   CONVERTIBLE
  Backlight: No
  Weight kg: 1.6
  Keyboard and touchpad fee: Poor to Good
  Battery hours: 9
  Price: 899 to 1099

choice   BUDGET 15
  Backlight: No
  Weight kg: 2.4
  Keyboard and touchpad fee: Very Good
  Battery hours: 6
  Price: 450"

# right TEXT: the text right-aligned in the 20 columns of a data value.
right() { printf '%20s' "$1"; }

# type_the_choices: on the choice list just opened, the three names, each
# with Enter, which opens the next row (D, still blank).
type_the_choices() {
  wait_for "Type each alternative's name, Enter after each one"
  send_text "$TYPED_LONG_CHOICE"
  send_key Enter
  send_text "convertible"
  send_key Enter
  send_text "budget 15"
  send_key Enter
  wait_cells 13 8 "  D "
}

# check_saved_model BINARY_DIR: waits for LAPTOPS1.PNM in the data directory
# and compares what pnmodel reads from it with the model expected.
check_saved_model() {
  local file="$PN_RUN_COPY/DATA/LAPTOPS1.PNM" dump
  for _ in $(seq 100); do [ -f "$file" ] && break; sleep 0.05; done
  [ -f "$file" ] || fail "LAPTOPS1.PNM was not saved"
  dump="$("$1/tools/pnmodel" dump "$file" 2>/dev/null)" || fail "pnmodel cannot read the saved model"
  if [ "$dump" != "$EXPECTED_MODEL" ]; then
    diff <(printf '%s\n' "$EXPECTED_MODEL") <(printf '%s\n' "$dump") >&2
    fail "the saved model is not the one typed"
  fi
}

# save_as_and_check BINARY_DIR: in the Save As box just opened, the file name
# typed past its 8 letters and Enter; then the saved model is compared, and
# the program ends from the menu bar the save returns to.
save_as_and_check() {
  wait_for "Save the model as"
  send_text "$TYPED_FILE_NAME"
  wait_for "LAPTOPS1.PNM"
  send_key Enter
  wait_gone "Save the model as"
  check_saved_model "$1"

  # The save ends on the menu bar, where Esc would repeat the last command.
  wait_for "Saved LAPTOPS1.PNM"
  pnmain_quit
  local status
  status="$(wait_exit)"
  [ "$status" = 0 ] || fail "exit status $status"
  echo "ok"
}
