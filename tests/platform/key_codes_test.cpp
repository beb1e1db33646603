/*
 * Checks that Alt+letter scan codes and letters convert both ways, in either case, and that other
 * input gives 0.
 */
#include "platform/key_codes.h"

#include <gtest/gtest.h>

namespace pn {
namespace {

// The letter keys row by row, as the PC keyboard numbers them.
TEST(AltKeys, ScanCodesFollowTheKeyboardRows) {
  const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  const std::uint8_t firstCodes[] = {16, 30, 44};
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; rows[row][i] != '\0'; ++i) {
      const char letter = rows[row][i];
      // Codes run on within a row: E is the third key of the first row, so 16 + 2 = 18.
      const auto code = static_cast<std::uint8_t>(firstCodes[row] + i);
      SCOPED_TRACE(letter);
      EXPECT_EQ(AltScanCode(letter), code);
      EXPECT_EQ(AltScanCode(static_cast<char>(letter - 'A' + 'a')), code);
      EXPECT_EQ(LetterOfAltScanCode(code), letter);
    }
  }
  EXPECT_EQ(AltScanCode('1'), 0);
  EXPECT_EQ(AltScanCode('@'), 0);
  // P ends its row at 25, so 26 is no letter.
  EXPECT_EQ(LetterOfAltScanCode(26), 0);
  EXPECT_EQ(LetterOfAltScanCode(key::kF1), 0);
}

}  // namespace
}  // namespace pn
