/*
 * Maps letters to key scan codes and back through one table indexed from A, so both directions
 * agree.
 */
#include "platform/key_codes.h"

#include <array>

namespace pn {

namespace {
// Indexed by letter A..Z.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                           36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                           31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace

std::uint8_t AltScanCode(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  // The range check above keeps the index within 0..25; 'c' becomes 'C', index 2, giving 46.
  return kLetterScanCodes[letter - 'A'];
}

char LetterOfAltScanCode(std::uint8_t scanCode) {
  // No code repeats in the table, so at most one letter matches.
  for (int i = 0; i < 26; ++i)
    if (kLetterScanCodes[i] == scanCode) return static_cast<char>('A' + i);
  return 0;
}

}  // namespace pn
