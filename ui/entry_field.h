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
// What typing does in a text field.
enum class TextEntry : std::uint8_t {
  // Typing edits the text. A full field (or one whose last position is
  // taken, in insert mode) refuses more with the tone and stays open: it
  // ends only on a key that ends it, so nothing typed goes on elsewhere and
  // nothing stored is pushed off its end.
  Keep,
  // As Keep, but the first character typed replaces the text offered (a
  // name to keep or change); a movement or deletion first means the user
  // edits the offered text instead.
  Replace,
  // A short code typed whole (a factor type): typing its last position ends
  // the field as if Enter had been pressed; inserting cuts at the width.
  EndsWhenFull,
};

// Each returns the key that ended the field; the buffer holds the text padded
// to the width.
std::uint8_t EditLine(std::span<char> buffer, int width, int column, int row, bool anyPrintable);
std::uint8_t TextField(std::span<char> buffer, int width, int column, int row,
                       TextEntry textEntry = TextEntry::Keep);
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
