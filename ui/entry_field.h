// One-line entry fields for texts and numbers.
#pragma once

#include <cstdint>
#include <span>

#include "ui/strings.h"

namespace pn {

// Settings shared by all fields; callers set them before a field.
struct EntrySettings {
  bool insertMode = true;
  bool uppercase = false;
  int startPosition = 0;    // 0-based cursor position where editing starts
  int endPosition = 0;      // set by the field: where editing ended
  Text<10> exitScanCodes;   // extended keys that end the field
  Text<10> exitCharacters;  // ordinary characters that end the field
};
EntrySettings& Entry();

void EntryInit();
// Each returns the key that ended the field; the buffer holds the text padded
// to the width.
std::uint8_t EditLine(std::span<char> buffer, int width, int column, int row, bool anyPrintable);
std::uint8_t TextField(std::span<char> buffer, int width, int column, int row);
std::uint8_t NumberField(std::span<char> buffer, int width, int column, int row);

// A number field that stays open while its text reads as no number ("28,000",
// a second point): storing the 0 such a text converts to would lose what the
// user meant without a sign. Esc and a click end it whatever the text; `read`
// then says whether `value` holds the text's number.
struct NumberEntry {
  std::uint8_t code = 0;
  bool read = false;
  float value = 0.0f;
};
NumberEntry EnterNumber(std::span<char> buffer, int width, int column, int row);

}  // namespace pn
