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

}  // namespace pn
