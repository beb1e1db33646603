#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace pn {
namespace {

TEST(Cp437, GlyphsOfTheCodesTheScreensDraw) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  // clang-format off
  const Case cases[] = {
      // frames
      {0xDA, U'┌'}, {0xBF, U'┐'}, {0xC0, U'└'}, {0xD9, U'┘'}, {0xC4, U'─'}, {0xB3, U'│'},
      {0xC9, U'╔'}, {0xBB, U'╗'}, {0xC8, U'╚'}, {0xBC, U'╝'}, {0xCD, U'═'}, {0xBA, U'║'},
      {0xC2, U'┬'}, {0xC1, U'┴'}, {0xC3, U'├'}, {0xB4, U'┤'}, {0xC5, U'┼'}, {0xCE, U'╬'},
      // shades and blocks
      {0xB0, U'░'}, {0xB1, U'▒'}, {0xB2, U'▓'}, {0xDB, U'█'}, {0xDC, U'▄'}, {0xDF, U'▀'},
      {0xDD, U'▌'}, {0xDE, U'▐'}, {0xFE, U'■'},
      // arrows and triangles
      {0x18, U'↑'}, {0x19, U'↓'}, {0x1A, U'→'}, {0x1B, U'←'}, {0x1E, U'▲'}, {0x1F, U'▼'},
      {0x10, U'►'}, {0x11, U'◄'}, {0x12, U'↕'}, {0x1D, U'↔'},
      // check mark, other pictures and letters
      {0xFB, U'√'}, {0x01, U'☺'}, {0x07, U'•'}, {0x7F, U'⌂'}, {0x82, U'é'}, {0x9E, U'₧'},
      {0xE1, U'ß'}, {0xE6, U'µ'}, {0xF8, U'°'}, {0xFD, U'²'}, {0xFF, U'\u00A0'},
      // both blanks
      {0x00, U' '}, {0x20, U' '}, {'A', U'A'}, {'~', U'~'},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph) << "code " << int(c.code);
}

TEST(Cp437, Utf8TableMatchesTheGlyphsAndTheEncoder) {
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    std::string expected;
    AppendUtf8(expected, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(Cp437Utf8(static_cast<std::uint8_t>(code)), expected) << "code " << code;
    // Code 0 stays out of the set because its blank is also the glyph of 0x20. The other 255 codes
    // must then give 255 different glyphs, which keeps a reverse lookup unambiguous.
    if (code != 0) seen.insert(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
  }
  EXPECT_EQ(seen.size(), 255u) << "only 0x00 and 0x20 may share a glyph";
  EXPECT_EQ(Cp437Utf8(0xC9), "\xE2\x95\x94");  // ╔
  EXPECT_EQ(Cp437Utf8(0x82), "\xC3\xA9");      // é
}

TEST(Cp437, EncodesEveryUtf8Length) {
  struct Case {
    char32_t c;
    const char* utf8;
  };
  // The numbers sit at the edges of the lengths: 0x7FF is the last character of two bytes, 0x800
  // the first of three. A surrogate (0xD800) and a value past 0x10FFFF are no characters, so both
  // become U+FFFD, which is EF BF BD.
  const Case cases[] = {{U'A', "A"},
                        {0x7FF, "\xDF\xBF"},
                        {0x800, "\xE0\xA0\x80"},
                        {U'€', "\xE2\x82\xAC"},
                        {0x1F600, "\xF0\x9F\x98\x80"},
                        {0xD800, "\xEF\xBF\xBD"},
                        {0x110000, "\xEF\xBF\xBD"}};
  for (const Case& c : cases) {
    std::string out;
    AppendUtf8(out, c.c);
    EXPECT_EQ(out, c.utf8) << "U+" << std::hex << unsigned(c.c);
  }
}

TEST(Cp437, TypedCharactersMapBackWhereTheGlyphExists) {
  // The upper half makes the whole round trip: 0x82 gives é and é gives 0x82. A low code need not:
  // 0x01 gives ☺, but ☺ gives 0, the answer for "no code".
  for (int code = 0x80; code < 0x100; ++code)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code))), code);
  EXPECT_EQ(UnicodeToCp437(U'a'), 'a');
  EXPECT_EQ(UnicodeToCp437(U'é'), 0x82);
  EXPECT_EQ(UnicodeToCp437(U'€'), 0);  // not in the character set
  EXPECT_EQ(UnicodeToCp437(U'☺'), 0);  // a control code's picture is not typed text
  EXPECT_EQ(UnicodeToCp437(U'⌂'), 0);
  EXPECT_EQ(UnicodeToCp437(U'\n'), 0);
}

// Without UTF-8 the screen is drawn in printable ASCII: frames stay frames.
TEST(Cp437, AsciiStandInsArePrintableAndKeepTheShapes) {
  for (int code = 0; code < 256; ++code) {
    const std::uint8_t ascii = Cp437Ascii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(ascii >= 0x20 && ascii <= 0x7E) << code;
    if (code >= 0x20 && code <= 0x7E) { EXPECT_EQ(ascii, code); }
  }
  const std::string frame = "\xDA\xC4\xBF\xB3\xC0\xD9\xC9\xCD\xBB\xBA\xC8\xBC\xC2\xC1";
  std::string shown;
  for (char c : frame) shown += static_cast<char>(Cp437Ascii(static_cast<std::uint8_t>(c)));
  EXPECT_EQ(shown, "+-+|+++=+|++++");
  const std::string marks = "\xB0\xB1\xB2\xDB\x1E\x1F\x82\x9A";
  shown.clear();
  for (char c : marks) shown += static_cast<char>(Cp437Ascii(static_cast<std::uint8_t>(c)));
  EXPECT_EQ(shown, ":%##^veU");
  // The sort mark stands apart from what the evaluation screen draws beside
  // it: arrows, scroll-bar arrows, bars, frames and the title bar.
  const std::string ranking = "\x18\x19\x1A\x1B\x1E\x1F\x10\x11\xB0\xB1\xDB\xDC\xDF\xC4\xB3\xC5";
  for (char c : ranking) {
    EXPECT_NE(Cp437Ascii(0xFB), Cp437Ascii(static_cast<std::uint8_t>(c)))
        << int(static_cast<std::uint8_t>(c));
  }
}

// Only a..z fold: the neighbours of the range and the accented letters of
// the code page stay.
TEST(Cp437, AsciiUpperFoldsOnlyTheAsciiLetters) {
  const std::pair<std::uint8_t, std::uint8_t> cases[] = {
      {'a', 'A'}, {'z', 'Z'}, {'m', 'M'},   {'A', 'A'},   {'`', '`'},
      {'{', '{'}, {'1', '1'}, {0x82, 0x82}, {0xA4, 0xA4}, {0, 0}};
  for (const auto& [code, upper] : cases) {
    EXPECT_EQ(AsciiUpper(code), upper) << int(code);
    // The char overload must agree with the byte one, also for 0x82, which is negative where char
    // is signed.
    EXPECT_EQ(AsciiUpper(static_cast<char>(code)), static_cast<char>(upper)) << int(code);
  }
}

}  // namespace
}  // namespace pn
