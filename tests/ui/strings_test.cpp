#include "ui/strings.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace pn {
namespace {

// The whole array as bytes, so a missing or misplaced NUL shows.
template <std::size_t N>
std::string Raw(const Text<N>& text) {
  return std::string(text.chars, N);
}

TEST(Texts, StoresAreCutToTheCapacityWithoutNul) {
  Text<25> name;
  Assign("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd", name);
  EXPECT_EQ(Raw(name), "ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters, no NUL
  EXPECT_EQ(name.view().size(), 25u);

  Text<5> small;
  Assign("ab", small);
  EXPECT_EQ(Raw(small), std::string("ab\0\0\0", 5));
  Append(small, "cdefg");
  EXPECT_EQ(Raw(small), "abcde");
  Prepend(small, "XY");
  EXPECT_EQ(Raw(small), "XYabc");
  Assign("abc", small);
  Insert("123", small, 1);
  EXPECT_EQ(Raw(small), "a123b");
  Assign("abc", small);
  Insert("Z", small, 99);  // beyond the end: appended
  EXPECT_EQ(small.view(), "abcZ");
}

TEST(Texts, SourcesMayBeTheDestination) {
  Text<8> text;
  Assign("abc", text);
  Concat(text, text, text);
  EXPECT_EQ(text.view(), "abcabc");
  Concat("x", text, text);
  EXPECT_EQ(text.view(), "xabcabc");
  Insert(text.view().substr(1, 2), text, 0);
  EXPECT_EQ(Raw(text), "abxabcab");
  Extract(text, 2, 3, text);
  EXPECT_EQ(text.view(), "xab");
}

TEST(Texts, ExtractAndDeleteAtTheEnds) {
  struct Case {
    const char* source;
    std::size_t position, count;
    const char* extracted;
    const char* afterDelete;
  };
  const Case cases[] = {
      {"abcdef", 2, 3, "cde", "abf"}, {"abcdef", 4, 10, "ef", "abcd"},
      {"abcdef", 6, 1, "", "abcdef"}, {"abcdef", 9, 1, "", "abcdef"},
      {"abcdef", 0, 0, "", "abcdef"}, {"abcdef", 0, 6, "abcdef", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " @" + std::to_string(c.position) + " #" +
                 std::to_string(c.count));
    Text<10> out;
    Extract(c.source, c.position, c.count, out);
    EXPECT_EQ(out.view(), c.extracted);
    Text<10> text;
    Assign(c.source, text);
    Delete(text, c.position, c.count);
    EXPECT_EQ(text.view(), c.afterDelete);
  }
  Text<3> full;
  std::memcpy(full.chars, "abc", 3);  // no NUL
  Delete(full, 1, 1);
  EXPECT_EQ(full.view(), "ac");
}

TEST(Texts, SearchesAndCompare) {
  EXPECT_EQ(FindText("abcabc", "ca"), 2);
  EXPECT_EQ(FindText("abc", "abcd"), kNotFound);
  EXPECT_EQ(FindText("abc", "x"), kNotFound);
  EXPECT_EQ(FindText("abc", ""), kNotFound);
  EXPECT_EQ(FindTextFrom("abcabc", "abc", 1), 3);
  EXPECT_EQ(FindTextFrom("abcabc", "abc", 4), kNotFound);
  EXPECT_EQ(FindTextFrom("abc", "c", 4), kNotFound);
  EXPECT_EQ(FindChar("a=b=c", '='), 1);
  EXPECT_EQ(FindChar("abc", '='), kNotFound);

  EXPECT_EQ(Compare("abc", "abd"), -1);
  EXPECT_EQ(Compare("abd", "abc"), 1);
  EXPECT_EQ(Compare("ab", "abc"), -1);
  EXPECT_EQ(Compare("abc", "ab"), 1);
  EXPECT_EQ(Compare("abc", "abc"), 0);
  EXPECT_EQ(Compare("\x82", "z"), 1);  // unsigned bytes: 130 > 122
  EXPECT_EQ(Compare("", ""), 0);
}

TEST(Texts, SplitAt) {
  Text<10> left, right;
  SplitAt("D=C:\\X", '=', left, right);
  EXPECT_EQ(left.view(), "D");
  EXPECT_EQ(right.view(), "C:\\X");
  Assign("junk", right);
  SplitAt("ON", '=', left, right);
  EXPECT_EQ(left.view(), "ON");
  EXPECT_EQ(right.view(), "");
  SplitAt("a=b=c", '=', left, right);
  EXPECT_EQ(right.view(), "b=c");
  Assign("k=v", left);
  SplitAt(left, '=', left, right);  // source is one of the outputs
  EXPECT_EQ(left.view(), "k");
  EXPECT_EQ(right.view(), "v");
}

TEST(Texts, SpaceTrimmingAndPadding) {
  struct Case {
    const char* text;
    const char* removed;
    const char* leadingDeleted;
    const char* trailingCut;
  };
  const Case cases[] = {
      {" a b ", "ab", "a b ", " a b"},
      {"    ", "", "", ""},
      {"", "", "", ""},
      {"ab", "ab", "ab", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    Text<8> text;
    Assign(c.text, text);
    RemoveSpaces(text);
    EXPECT_EQ(text.view(), c.removed);
    Assign(c.text, text);
    DeleteLeadingSpaces(text);
    EXPECT_EQ(text.view(), c.leadingDeleted);
    Assign(c.text, text);
    CutTrailingSpaces(text);
    EXPECT_EQ(text.view(), c.trailingCut);
    EXPECT_EQ(TrimTrailingBlanks(c.text), c.trailingCut);
  }
  Text<4> full;
  std::memcpy(full.chars, "a   ", 4);
  CutTrailingSpaces(full);
  EXPECT_EQ(Raw(full), std::string("a\0\0\0", 4));

  Text<8> text;
  Assign("42", text);
  PadLeft(text, 5);
  EXPECT_EQ(text.view(), "   42");
  PadRight(text, 7);
  EXPECT_EQ(text.view(), "   42  ");
  PadLeft(text, 3);  // longer: unchanged
  EXPECT_EQ(text.view(), "   42  ");
  Assign("abcdef", text);
  PadLeft(text, 10);  // cut to the capacity at the end
  EXPECT_EQ(Raw(text), "    abcd");
}

TEST(Numbers, IntegerTexts) {
  Text<10> out;
  IntToText(-7, 4, out);
  EXPECT_EQ(out.view(), "  -7");
  IntToText(0, 0, out);
  EXPECT_EQ(out.view(), "0");
  IntToText(-32768, 3, out);
  EXPECT_EQ(out.view(), "-32768");
  LongToText(-2147483647 - 1, 0, out);
  EXPECT_EQ(out.view(), "-214748364");  // cut to the 10-character array
  Text<12> wide;
  LongToText(123456789, 11, wide);
  EXPECT_EQ(wide.view(), "  123456789");
}

TEST(Numbers, TextToReal) {
  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  const Case cases[] = {
      {"1.5E2", true, 150.0f}, {"-.5", true, -0.5f}, {"+3", true, 3.0f},     {"", true, 0.0f},
      {"-", true, 0.0f},       {".", true, 0.0f},    {"12.", true, 12.0f},   {"25E-1", true, 2.5f},
      {"1E+3", true, 1000.0f}, {"1,5", false, 0.0f}, {"1.5e2", false, 0.0f}, {" 1", false, 0.0f},
      {"1.2.3", false, 0.0f},  {"--1", false, 0.0f}, {"1-", false, 0.0f},    {"1E2.5", false, 0.0f},
      {"abc", false, 0.0f},    {"7 ", false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    float value = 99.0f;
    EXPECT_EQ(TextToReal(c.text, value), c.ok);
    EXPECT_EQ(value, c.value);
  }
}

// Texts of many digits give their scaled value, not a saturated sum.
TEST(Numbers, TextToRealOfManyDigits) {
  struct Case {
    std::string text;
    float value;
  };
  const Case cases[] = {
      {std::string(5000, '1') + "E-4990", 1111111040.0f},  // 1.11111111e9, truncated
      {"1" + std::string(400, '0') + "E-400", 1.0f},
      {"0." + std::string(400, '0') + "25E401", 2.5f},
      {std::string(30, '9') + ".999E-29", 9.99999905f},  // just below 10
      // More digits than the exponent's own limit moves the point by.
      {"1" + std::string(150000, '0') + "E-150000", 1.0f},
      {"0." + std::string(150000, '0') + "1E150001", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 12));
    float value = 0;
    ASSERT_TRUE(TextToReal(c.text, value));
    EXPECT_EQ(value, c.value);
  }
}

TEST(Numbers, TextToRealTruncatesTowardZero) {
  float value = 0;
  ASSERT_TRUE(TextToReal("0.1", value));
  EXPECT_EQ(value, 0.099999994f);  // the float just below 0.1, not the nearest
  EXPECT_LT(value, 0.1f);
  ASSERT_TRUE(TextToReal("-0.1", value));
  EXPECT_EQ(value, -0.099999994f);
  ASSERT_TRUE(TextToReal("1E99999", value));  // overflow stays finite when truncating
  EXPECT_EQ(value, 3.40282347e38f);
  ASSERT_TRUE(TextToReal("1E-99999", value));
  EXPECT_EQ(value, 0.0f);
}

// Each value as the program reads it (truncating) is written back as the
// shortest text that reads as it again: what was typed, where that is
// shortest, even where no decimal rounded to nearest reads back (221.69).
TEST(Numbers, FormatShortestWritesTheShortestTextThatReadsBack) {
  struct Case {
    const char* typed;
    const char* written;
  };
  const Case cases[] = {
      {"221.69", "221.69"},
      {"86.694", "86.694"},
      {"40.74", "40.74"},
      {"0.1", "0.1"},
      {"15", "15"},
      {"-3", "-3"},
      {"5.8", "5.8"},
      {"0.001", "0.001"},
      {"0", "0"},
      {"-0", "-0"},
      {"123456789", "123456790"},
      {"99999999999999", "100000000000000"},
      {"1.5E30", "1.5E30"},
      {"1E-20", "1E-20"},
      {"0.000000001", "0.000000001"},
      {"1.5E-10", "1.5E-10"},
      {"1E15", "1E15"},
      {"3.4028236E38", "3.4028235E38"},
      {"1.5E-45", "2E-45"},
      {"-2.5E-7", "-0.00000025"},
      {"14.9999981", "14.999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    float value = 0.0f;
    ASSERT_TRUE(TextToReal(c.typed, value));
    Text<48> text;
    ASSERT_TRUE(FormatShortest(value, text));
    EXPECT_EQ(text.view(), c.written);
  }
  Text<48> text;
  EXPECT_FALSE(FormatShortest(std::numeric_limits<float>::infinity(), text));
  EXPECT_EQ(text.view(), "?");
  EXPECT_FALSE(FormatShortest(std::numeric_limits<float>::quiet_NaN(), text));
  Text<3> narrow;
  EXPECT_FALSE(FormatShortest(12.5f, narrow));  // "12.5" does not fit
}

// Over reals of every magnitude: the text reads back as the same bits, and no
// text with fewer significant digits does (the candidates of each length are
// the decimals next to the nearest one, tried in the program's reader).
TEST(Numbers, FormatShortestReadsBackAndNothingShorterDoes) {
  auto significant = [](std::string_view text) {
    std::string digits;
    for (char c : text.substr(0, text.find('E'))) {
      if (c >= '0' && c <= '9' && (c != '0' || !digits.empty())) digits += c;
    }
    return digits.substr(0, digits.find_last_not_of('0') + 1).size();
  };
  auto readsBackWith = [](float value, std::size_t count) {
    char nearest[64];
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    std::snprintf(nearest, sizeof nearest, "%.*e", static_cast<int>(count) - 1,
                  static_cast<double>(std::fabs(value)));
    std::fesetround(mode);
    std::string mantissa;
    const char* e = std::strchr(nearest, 'e');
    for (const char* c = nearest; c != e; ++c)
      if (*c != '.') mantissa += *c;
    const long long digits = std::stoll(mantissa);
    const int exponent = std::atoi(e + 1) - static_cast<int>(count) + 1;
    for (long long d = digits - 1; d <= digits + 1; ++d) {
      const std::string text =
          (value < 0 ? "-" : "") + std::to_string(d) + "E" + std::to_string(exponent);
      float back = 0.0f;
      if (d > 0 && TextToReal(text, back) && back == value) return true;
    }
    return false;
  };
  std::uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1664525u + 1013904223u;
    float value = 0.0f;
    std::memcpy(&value, &state, sizeof value);
    if (!std::isfinite(value) || value == 0.0f) continue;
    Text<48> text;
    ASSERT_TRUE(FormatShortest(value, text)) << std::hexfloat << value;
    float back = 0.0f;
    ASSERT_TRUE(TextToReal(text.view(), back)) << text.view();
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text.view();
    const std::size_t digits = significant(text.view());
    if (digits > 1) { ASSERT_FALSE(readsBackWith(value, digits - 1)) << text.view(); }
  }
}

TEST(Numbers, FormatFixedRoundsToNearestEven) {
  struct Case {
    long double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {2.5L, 0, "2"},
      {3.5L, 0, "4"},
      {0.125L, 2, "0.12"},
      {0.375L, 2, "0.38"},
      {2.96L, 1, "3.0"},
      {0.5L, 2, "0.50"},
      {12.345L, 1, "12.3"},
      {7.0L, 0, "7"},
      {-1.5L, 1, "-1.5"},
      {-2.5L, 0, "-2"},
      {0.0L, 3, "0.000"},
      {0.04L, 0, "0"},
      {999999.5L, 0, "1000000"},
      {1e17L, 0, "100000000000000000"},
      {0.1f, 9, "0.100000001"},           // exact binary value of the nearest float to 0.1
      {1.0L, 20, "1.00000000000000000"},  // decimals limited to 17
      {123.456L, -3, "123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Text<25> out;
    EXPECT_TRUE(FormatFixed(c.value, c.decimals, out));
    EXPECT_EQ(out.view(), c.text);
  }
}

TEST(Numbers, FormatFixedFailures) {
  Text<25> out;
  EXPECT_FALSE(FormatFixed(1e18L, 0, out));
  EXPECT_EQ(out.view(), "?");
  EXPECT_FALSE(FormatFixed(-1e30L, 2, out));
  EXPECT_EQ(out.view(), "?");
  EXPECT_TRUE(FormatFixed(999999999999999999.0L, 0, out));
  EXPECT_EQ(out.view(), "999999999999999999");

  Text<4> small;
  EXPECT_TRUE(FormatFixed(1.25L, 2, small));  // exactly fills it, no NUL
  EXPECT_EQ(Raw(small), "1.25");
  EXPECT_FALSE(FormatFixed(12.25L, 2, small));
}

TEST(Numbers, RealToTextPadsOnlyOnSuccess) {
  Text<10> out;
  EXPECT_TRUE(RealToText(2.5L, 0, 3, out));
  EXPECT_EQ(out.view(), "  2");
  EXPECT_TRUE(RealToText(3.5L, 0, 3, out));
  EXPECT_EQ(out.view(), "  4");
  EXPECT_TRUE(RealToText(1234.5L, 1, 3, out));
  EXPECT_EQ(out.view(), "1234.5");
  EXPECT_FALSE(RealToText(1e19L, 1, 5, out));
  EXPECT_EQ(out.view(), "?");
}

}  // namespace
}  // namespace pn
