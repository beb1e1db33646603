#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "ui/row_list.h"

namespace pn {
namespace {

using Texts = std::vector<std::string>;

Texts Wrapped(const Texts& rows, int width) {
  RowList list;
  for (const auto& text : rows) EXPECT_TRUE(AddTextRow(list, text));
  WrapList(list, width);
  Texts out;
  for (const Row* row = list.head; row != nullptr; row = row->next) {
    auto* chars = reinterpret_cast<const char*>(row->data);
    out.emplace_back(chars, row->data ? strnlen(chars, row->length) : 0);
  }
  FreeList(list);
  return out;
}

struct WrapCase {
  const char* name;
  int width;
  Texts rows;
  Texts expected;
};

void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class WrapListCases : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapListCases, Reflows) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(Wrapped(c.rows, c.width), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    WrapList, WrapListCases,
    ::testing::Values(
        WrapCase{
            "CarryGoesBeforeTheBlankRow", 10, {"aaa bbb ccc ddd", ""}, {"aaa bbb", "ccc ddd ", ""}},
        WrapCase{"WordWithoutSpaceIsCut",
                 10,
                 {std::string(25, 'x')},
                 {std::string(9, 'x'), std::string(9, 'x'), std::string(7, 'x')}},
        WrapCase{
            "CarryJoinsTheNextRowOfTheParagraph", 10, {"aaa bbb ccc", "dd"}, {"aaa bbb", "ccc dd"}},
        WrapCase{"CarryAtTheEndBecomesTheLastRow", 10, {"aaa bbb ccc"}, {"aaa bbb", "ccc "}},
        WrapCase{
            "ShortRowsAndTrailingSpaces", 10, {"short   ", "", "  kept"}, {"short", "", "  kept"}},
        WrapCase{"ParagraphsStaySeparate",
                 8,
                 {"one two three", "", "four five six", ""},
                 {"one two", "three ", "", "four", "five", "six ", ""}},
        WrapCase{
            "LongWordAfterShortOnes", 10, {"aa " + std::string(12, 'b')}, {"aa bbbbbb", "bbbbbb"}},
        // A carry longer than a row is wrapped too instead of overflowing one.
        WrapCase{"LongCarryBeforeTheBlankRow",
                 10,
                 {"a1 a2 a3 a4 a5 a6 a7 a8 a9", ""},
                 {"a1 a2 a3", "a4 a5 a6", "a7 a8 a9 ", ""}},
        // A word of width - 1 after a blank starts its row: no empty row
        // inside the paragraph, no row of blanks.
        WrapCase{"WordOfWidthMinusOneAfterABlank", 10, {"aaa", " bbbbbbbbb"}, {"aaa", "bbbbbbbbb"}},
        WrapCase{"BlanksBeforeALongWord",
                 10,
                 {"x", "         " + std::string(12, 'b')},
                 {"x", std::string(9, 'b'), "bbb"}},
        // Only a word too long for any row is cut; the words before it move on whole.
        WrapCase{"ShortWordsBeforeALongOneStayWhole",
                 10,
                 {"aaaa bbbbbb " + std::string(12, 'L')},
                 {"aaaa", "bbbbbb LL", std::string(9, 'L'), "L"}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

// Without memory for the row the carried words need, they stay at the end of
// the row they came from: the text is kept, in its paragraph.
TEST(WrapList, NoMemoryForTheCarryKeepsItsWords) {
  struct Case {
    Texts rows, expected;
  };
  const Case cases[] = {
      {{"aaa bbb ccc"}, {"aaa bbb ccc"}},                        // at the end of the list
      {{"aaa bbb ccc", "", "ddd"}, {"aaa bbb ccc", "", "ddd"}},  // before a blank row
  };
  for (const Case& c : cases) {
    RowList list;
    for (const auto& text : c.rows) ASSERT_TRUE(AddTextRow(list, text));
    {
      ScopedRefusal refusal(1);  // the first row WrapList asks for
      WrapList(list, 10);
      EXPECT_TRUE(refusal.Refused());
    }
    Texts out;
    for (const Row* row = list.head; row != nullptr; row = row->next)
      out.emplace_back(reinterpret_cast<const char*>(row->data),
                       strnlen(reinterpret_cast<const char*>(row->data), row->length));
    EXPECT_EQ(out, c.expected);
    FreeList(list);
  }
}

std::vector<std::string> Words(const Texts& rows) {
  std::vector<std::string> words;
  for (const auto& row : rows) {
    std::istringstream in(row);
    for (std::string word; in >> word;) words.push_back(word);
  }
  return words;
}

// Long advice paragraphs: the carry outgrows one row on every row; nothing may
// be lost and no row may reach the width.
TEST(WrapList, LongParagraphsKeepEveryWordAndStayNarrow) {
  Texts rows;
  for (int paragraph = 0; paragraph < 3; ++paragraph) {
    for (int line = 0; line < 4; ++line) {
      std::string text;
      for (int word = 0; text.size() < 150; ++word)
        text += "w" + std::to_string(paragraph) + "_" + std::to_string(line) + "_" +
                std::to_string(word) + " ";
      rows.push_back(text);
    }
    rows.push_back("");
  }
  Texts wrapped = Wrapped(rows, 76);
  EXPECT_EQ(Words(wrapped), Words(rows));
  int blanks = 0;
  for (const auto& row : wrapped) {
    EXPECT_LT(row.size(), 76u) << row;
    blanks += row.empty();
  }
  EXPECT_EQ(blanks, 3);
  EXPECT_TRUE(wrapped.back().empty());
}

TEST(SplitAtLastSpace, SplitsAtTheLastSpaceOrGivesEverythingToRest) {
  char line[16] = "abc def ghi";
  char rest[16] = "junk";
  SplitAtLastSpace(line, rest);
  EXPECT_STREQ(line, "abc def");
  EXPECT_STREQ(rest, "ghi");

  char word[16] = "single";
  SplitAtLastSpace(word, rest);
  EXPECT_STREQ(word, "");
  EXPECT_STREQ(rest, "single");

  char small[4];
  char trailing[16] = "abc abcdefgh";
  SplitAtLastSpace(trailing, small);  // the rest is cut to its buffer
  EXPECT_STREQ(trailing, "abc");
  EXPECT_EQ(std::string(small, 4), "abcd");
}

}  // namespace
}  // namespace pn
