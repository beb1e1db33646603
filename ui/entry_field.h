// One-line entry fields for texts and numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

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

// The settings as they stood when it was made, put back when it goes, however
// the scope ends: a caller makes one, then sets what its fields need. Insert
// mode is left as the fields leave it, since Ins sets it for every later
// field, and so is the end position, a field's answer.
class ScopedEntrySettings {
 public:
  ScopedEntrySettings() : saved_(Entry()) {}
  ~ScopedEntrySettings();
  ScopedEntrySettings(const ScopedEntrySettings&) = delete;
  ScopedEntrySettings& operator=(const ScopedEntrySettings&) = delete;

 private:
  EntrySettings saved_;
};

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

// What a number field refuses besides a text that reads as no number, and
// where it says why. Without `refused`, a character that cannot be part of a
// number ends the field and is given back (the factor list's importance takes
// S and F so). With it, such a character is refused and the field stays open,
// and so is a comma, which would read as no decimal point.
struct NumberRules {
  std::function<void(std::string_view why)> refused;
  // Why a number read is not taken; empty when it is.
  std::function<std::string(float value)> check;
};

// A number field that stays open while its text reads as no number ("1.2.5",
// a sign in the middle) or the rules refuse it: storing the 0 such a text
// converts to would lose what the user meant without a sign. Esc and a click
// end it whatever the text; `read` says whether `value` holds a number to
// take, and never after Esc, which keeps what was there.
struct NumberEntry {
  std::uint8_t code = 0;
  bool read = false;
  float value = 0.0f;
};
NumberEntry EnterNumber(std::span<char> buffer, int width, int column, int row,
                        const NumberRules& rules = {});

}  // namespace pn
