// The factor-type rules and the factor list operations, without the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/factor.h"
#include "editing/factor_fixture.h"
#include "platform/memory.h"

namespace pn {
namespace {

std::string CodeText(const Code& code) { return std::string(code.chars, 3); }

// Takes the maximum before the minimum, as the tables below do. The fields not named here keep the
// defaults of Factor, and the record belongs to no list.
Factor MakeFactor(FactorType type, float maximum, float minimum, std::uint8_t limited) {
  Factor factor;
  factor.type = type;
  factor.maxLimit = maximum;
  factor.minLimit = minimum;
  factor.limited = limited;
  return factor;
}

TEST(FactorTypeCodes, EveryTypeHasItsThreeCharacters) {
  // Type values can lie outside the enumeration, so 0, 11 and 255 are tried as well and must give
  // the dashes. 4 has a text of its own although the cycle does not offer it.
  const std::vector<std::pair<std::uint8_t, std::string>> cases = {
      {0, "---"},    {1, "HV "},    {2, "LV "},    {3, "OV "},    {4, "R  "},
      {5, "S1\x18"}, {6, "S1\x19"}, {7, "S2\x18"}, {8, "S2\x19"}, {9, "YN "},
      {10, "NY "},   {11, "---"},   {255, "---"}};
  // The cast to int keeps the message readable: a std::uint8_t would be printed as a character.
  for (const auto& [value, code] : cases)
    EXPECT_EQ(FactorTypeCode(static_cast<FactorType>(value)), code) << int(value);
}

// Ten steps cover the nine offered types and the return to the first; 3 is followed by 5, which
// leaves out R. A factor that already has R, no type or an unknown value enters the cycle at HV.
TEST(FactorTypeCycle, RunsThroughTheOfferedTypesAndNeverOffersR) {
  FactorType type = FactorType::HV;
  std::vector<int> seen;
  for (int i = 0; i < 10; ++i) {
    seen.push_back(static_cast<int>(type));
    type = NextFactorType(type);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 1}));
  for (std::uint8_t other : {0, 4, 11, 200})
    EXPECT_EQ(NextFactorType(static_cast<FactorType>(other)), FactorType::HV) << int(other);
}

TEST(FactorTypeCycle, ResetsTheLimitsBeforeTheNewTypesDefaults) {
  struct Case {
    Factor from;
    FactorType want;
    float wantMaximum, wantMinimum;
    std::uint8_t wantLimited;
  };
  // The last row shows why the reset comes first. NY's limits of 0 and 0 would stay as they are
  // under HV, whose defaults do not repair them; reset to 100 and 0 beforehand, they come out as a
  // full range.
  const std::vector<Case> cases = {
      {MakeFactor(FactorType::HV, 40, 10, 1), FactorType::LV, 100, 0, 0},
      {MakeFactor(FactorType::OV, 100, 0, 0), FactorType::S1Hi, 3, 1, 1},
      {MakeFactor(FactorType::S2Lo, 5, 1, 1), FactorType::YN, 1, 0, 1},  // 100 is no rule
      {MakeFactor(FactorType::NY, 0, 0, 1), FactorType::HV, 100, 0, 0},
  };
  // Taken by value because CycleFactorType changes the factor inside the case. The trace is built
  // before that call, so it names the type the step started from.
  for (Case c : cases) {
    SCOPED_TRACE(FactorTypeCode(c.from.type));
    CycleFactorType(c.from);
    EXPECT_EQ(c.from.type, c.want);
    EXPECT_EQ(c.from.maxLimit, c.wantMaximum);
    EXPECT_EQ(c.from.minLimit, c.wantMinimum);
    EXPECT_EQ(c.from.limited, c.wantLimited);
  }
}

TEST(ApplyTypeDefaults, KeepsEachTypesLimitsConsistent) {
  struct Case {
    FactorType type;
    float maximum, minimum;
    std::uint8_t limited;
    float wantMaximum, wantMinimum;
    std::uint8_t wantLimited;
  };
  // The S types have a fixed scale, so whatever limits come in are replaced by 3 and 1 or by 5 and
  // 1, and the factor becomes limited. For LV with 0 and 5 one limit is not 0, so the row stays
  // untouched.
  const std::vector<Case> cases = {
      {FactorType::S1Hi, 70, 2, 0, 3, 1, 1},
      {FactorType::S1Lo, 0, 0, 0, 3, 1, 1},
      {FactorType::S2Hi, 9, 9, 0, 5, 1, 1},
      {FactorType::S2Lo, 1, 1, 0, 5, 1, 1},
      // Yes/no: limits of 0 or 1 are the rule and stay; others give max 1, min 0.
      {FactorType::YN, 1, 1, 0, 1, 1, 1},
      {FactorType::YN, 0.5f, 7, 0, 1, 0, 1},
      {FactorType::NY, 0, 1, 0, 0, 1, 1},
      {FactorType::NY, 100, 0, 0, 1, 0, 1},
      // Numbers, R and None: only 0 and 0 changes anything (not limited).
      {FactorType::HV, 0, 0, 1, 0, 0, 0},
      {FactorType::LV, 0, 5, 1, 0, 5, 1},
      {FactorType::OV, 8, 0, 0, 8, 0, 0},
      {FactorType::R, 0, 0, 1, 0, 0, 0},
      {FactorType::None, 3, 3, 1, 3, 3, 1},
  };
  for (const Case& c : cases) {
    Factor factor = MakeFactor(c.type, c.maximum, c.minimum, c.limited);
    ApplyTypeDefaults(factor);
    // The limits belong in the trace because several rows share a type.
    SCOPED_TRACE(std::string(FactorTypeCode(c.type)) + " " + std::to_string(c.maximum) + "/" +
                 std::to_string(c.minimum));
    EXPECT_EQ(factor.type, c.type);
    EXPECT_EQ(factor.maxLimit, c.wantMaximum);
    EXPECT_EQ(factor.minLimit, c.wantMinimum);
    EXPECT_EQ(factor.limited, c.wantLimited);
  }
}

// A match may begin anywhere in the list, so "V " and " L" pass because they span the end of one
// code and the start of the next. "VL" fails because a blank stands between those letters, and
// "hv" because case counts.
TEST(TypeText, ValidWhenItsFirstTwoCharactersOccurInTheCodeList) {
  for (std::string_view valid : {"HV", "LV ", "S2", "NY", "V ", " L", "S"})
    EXPECT_TRUE(IsValidTypeText(valid)) << valid;
  for (std::string_view invalid : {"HL", "  ", "R ", "hv", "", "VL"})
    EXPECT_FALSE(IsValidTypeText(invalid)) << invalid;
}

// The answer has two uses. For S1 and S2 it picks the direction, where anything but 'Y' means Lo.
// For YN and NY it sets the limits: 'Y' makes them equal, so that one of the two values is
// eliminated, and 'N' leaves 1 and 0.
TEST(TypeText, PicksTheTypeAndForYesNoTheRule) {
  struct Case {
    std::string_view text;
    char answer;
    FactorType want;
    float wantMaximum, wantMinimum;  // the starting 40 / 10 where the rule is not touched
  };
  // "V " passes the validity test above and still ends as None, so a valid text does not guarantee
  // a type.
  const std::vector<Case> cases = {
      {"HV", 'N', FactorType::HV, 40, 10},   {"LV", 'Y', FactorType::LV, 40, 10},
      {"OV ", '-', FactorType::OV, 40, 10},  {"S1", 'Y', FactorType::S1Hi, 40, 10},
      {"S1", 'N', FactorType::S1Lo, 40, 10}, {"S2", 'Y', FactorType::S2Hi, 40, 10},
      {"S2", 'x', FactorType::S2Lo, 40, 10}, {"YN", 'Y', FactorType::YN, 1, 1},
      {"YN", 'N', FactorType::YN, 1, 0},     {"NY", 'Y', FactorType::NY, 0, 0},
      {"NY", 'N', FactorType::NY, 1, 0},     {"V ", 'Y', FactorType::None, 40, 10},
      {"HL", 'Y', FactorType::None, 40, 10}, {"R  ", 'Y', FactorType::None, 40, 10},
  };
  for (const Case& c : cases) {
    // 40 and 10 are limits no yes/no rule would set, so a row that should leave them alone shows
    // it.
    Factor factor = MakeFactor(FactorType::HV, 40.0f, 10.0f, 1);
    ApplyTypeText(factor, c.text, c.answer);
    SCOPED_TRACE(std::string(c.text) + " " + c.answer);
    EXPECT_EQ(factor.type, c.want);
    EXPECT_EQ(factor.maxLimit, c.wantMaximum);
    EXPECT_EQ(factor.minLimit, c.wantMinimum);
    EXPECT_EQ(factor.limited, 1);  // only the type and the rule change
  }
}

TEST(TypeText, ShownTextAndAnswerGoBackToTheSameType) {
  for (std::uint8_t value = 1; value <= kHighestFactorType; ++value) {
    // R is left out because its text does not lead back to it: "R  " is read as None.
    if (value == static_cast<std::uint8_t>(FactorType::R)) continue;
    const auto type = static_cast<FactorType>(value);
    Factor factor = MakeFactor(type, 1.0f, 0.0f, 1);
    Text<10> text;
    char answer = '?';
    TypeTextOf(factor, text, answer);
    // Starts as None, so the type can only have come from the text and the answer.
    Factor back = MakeFactor(FactorType::None, 1.0f, 0.0f, 1);
    ApplyTypeText(back, text.view(), answer);
    EXPECT_EQ(back.type, type) << FactorTypeCode(type);
  }
  // The rule's answer: Y when the limits are equal (something is eliminated).
  Text<10> text;
  char answer = '?';
  TypeTextOf(MakeFactor(FactorType::YN, 1, 1, 1), text, answer);
  EXPECT_EQ(text.view(), "YN ");
  EXPECT_EQ(answer, 'Y');
  TypeTextOf(MakeFactor(FactorType::NY, 1, 0, 1), text, answer);
  EXPECT_EQ(answer, 'N');
  // A marker that no rule writes: finding it again after the call proves that R leaves the answer
  // alone.
  answer = 'Q';
  TypeTextOf(MakeFactor(FactorType::R, 1, 0, 1), text, answer);
  EXPECT_EQ(text.view(), "R  ");
  EXPECT_EQ(answer, 'Q');
  TypeTextOf(MakeFactor(FactorType::None, 1, 0, 1), text, answer);
  EXPECT_EQ(text.view(), "");
}

// The rightmost letter counts up, and z returns to the first letter with a carry to the left. A
// blank that receives a carry becomes that first letter, so " zz" turns into "aaa". After "zzz"
// the call returns false and leaves the code as it was.
TEST(FactorCodes, CountInBaseTwentySixFromTheRight) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  a", "  b"}, {"  y", "  z"}, {"  z", " aa"}, {" az", " ba"}, {" zy", " zz"},
      {" zz", "aaa"}, {"azz", "baa"}, {"yzz", "zaa"}, {"zzy", "zzz"}};
  for (const auto& [from, to] : cases) {
    Code code = MakeCode(from);
    EXPECT_TRUE(IncrementCode(code, 'a')) << from;
    EXPECT_EQ(CodeText(code), to) << from;
  }
  Code last = MakeCode("zzz");
  EXPECT_FALSE(IncrementCode(last, 'a'));
  EXPECT_EQ(CodeText(last), "zzz");

  Code choice = MakeCode("  Z");
  // The second argument is the first letter of the alphabet in use: 'a' for factor codes, 'A' for
  // choice codes.
  EXPECT_TRUE(IncrementCode(choice, 'A'));
  EXPECT_EQ(CodeText(choice), " AA");
  Code lastChoice = MakeCode("ZZZ");
  EXPECT_FALSE(IncrementCode(lastChoice, 'A'));
}

class FactorListOperations : public testing::FactorScreenTest {
 protected:
  static Factor* Add(std::string_view code, std::string_view name, float importance = 100.0f) {
    return AddFactor(code, name, importance);
  }
  // Keeps the order of the chain, so a comparison checks which values are left and also their
  // order.
  static std::vector<std::string> CellCodes(const Choice* choice) {
    std::vector<std::string> codes;
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next)
      codes.push_back(CodeText(cell->factorCode));
    return codes;
  }
};

TEST_F(FactorListOperations, NewCodeIsTheSuccessorOfTheGreatestAndNeverReused) {
  Code code;
  ASSERT_TRUE(NewFactorCode(code));
  EXPECT_EQ(CodeText(code), "  a");

  Add("  a", "price");
  Factor* b = Add("  b", "speed");
  Add("  c", "size");
  DeleteFactor(b);
  ASSERT_TRUE(NewFactorCode(code));
  EXPECT_EQ(CodeText(code), "  d");

  // The greatest, wherever it stands in the list; a blank sorts below letters.
  Add(" ab", "x");
  Add("  z", "y");
  // "  z" was added last, yet " ab" is greater because its second character is a letter and not a
  // blank. Its successor is " ac".
  ASSERT_TRUE(NewFactorCode(code));
  EXPECT_EQ(CodeText(code), " ac");

  Add("zzz", "last");
  // A recognisable value, to show that a failed call does not touch the caller's code.
  code = MakeCode("qqq");
  EXPECT_FALSE(NewFactorCode(code));
  EXPECT_EQ(CodeText(code), "qqq");
}

// The second choice has two values for the factor, so the removal must go through the whole chain
// and not stop at the first match. Deleting the head also has to move the model's pointer to the
// next factor.
TEST_F(FactorListOperations, DeleteTakesTheFactorsValuesFromEveryChoice) {
  Factor* a = Add("  a", "price");
  Add("  b", "speed");
  Choice* first = AddChoice("  A", {"  a", "  b"});
  Choice* second = AddChoice("  B", {"  b", "  a", "  a"});  // a stray second value too
  DeleteFactor(a);                                           // the head
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"speed"}));
  EXPECT_EQ(CellCodes(first), (std::vector<std::string>{"  b"}));
  EXPECT_EQ(CellCodes(second), (std::vector<std::string>{"  b"}));
  DeleteFactor(nullptr);
  EXPECT_EQ(FactorNames().size(), 1u);
}

// The first factor is one of those removed, so the start of the list changes too. A name with
// blanks before its letters is kept.
TEST_F(FactorListOperations, PurgeRemovesNamesOfBlanksOnly) {
  Add("  a", "");
  Add("  b", "  weight ");
  Add("  c", "     ");
  Add("  d", "cost");
  PurgeUnnamedFactors();
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"  weight", "cost"}));
}

// Equal importances keep their order here: "eighty one" stays before "eighty two".
TEST_F(FactorListOperations, SortPutsHighestImportanceFirstByExchangingContents) {
  Factor* head = Add("  a", "fifty", 50.0f);
  Add("  b", "eighty one", 80.0f);
  Add("  c", "eighty two", 80.0f);
  Add("  d", "twenty", 20.0f);
  SortFactorsByImportance();
  EXPECT_EQ(FactorNames(),
            (std::vector<std::string>{"eighty one", "eighty two", "fifty", "twenty"}));
  // The records stay where they were; their contents moved.
  EXPECT_EQ(OpenModel().factors, head);
  // The same record now holds another factor. A Factor pointer kept across a sort therefore still
  // points into the list, but no longer to the factor it was taken for.
  EXPECT_EQ(CodeText(head->code), "  b");
  // The next links must stay out of the exchange. If they moved along with the contents, the walk
  // would skip records or run in a circle.
  int count = 0;
  for (const Factor* f = OpenModel().factors; f != nullptr; f = f->next) ++count;
  EXPECT_EQ(count, 4);
}

}  // namespace
}  // namespace pn
