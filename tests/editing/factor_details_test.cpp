// The Factor Details dialog on the in-memory console.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/factor.h"
#include "editing/factor_fixture.h"
#include "platform/memory_console.h"
#include "shell/screen_protocol.h"
#include "ui/entry_field.h"
#include "ui/screen.h"

namespace pn {
namespace {

using testing::AttributeLetters;

constexpr std::uint8_t kEsc = key::kEsc, kEnter = key::kEnter;

class FactorDetailsTest : public testing::FactorScreenTest {
 protected:
  MemoryConsole& Script() { return *console; }
  static Factor* Limited(Factor* factor, float maximum, float minimum) {
    factor->maxLimit = maximum;
    factor->minLimit = minimum;
    factor->limited = 1;
    return factor;
  }
};

TEST_F(FactorDetailsTest, DrawsLegendFieldsAndButtonsAndGivesTheScreenBack) {
  DrawFactorScreenFrame();
  const std::string before = console->Dump();
  Factor* factor = Limited(AddFactor("  a", "Price", 50.0f), 900.0f, 25.5f);
  std::vector<std::string> rows;
  std::string legendColours, typeCode, frameCorner;
  Script()
      .Then([&](const MemoryConsole& c) {
        for (int row = 6; row <= 23; ++row) rows.push_back(c.TextAt(5, row, 72));
        legendColours = AttributeLetters(c, 7, 11, 3) + AttributeLetters(c, 53, 11, 3) +
                        AttributeLetters(c, 53, 12, 3) + AttributeLetters(c, 53, 13, 3) +
                        AttributeLetters(c, 7, 16, 4);
        frameCorner =
            std::to_string(c.Attribute(19, 7)) + "/" + std::to_string(c.Attribute(18, 18));
      })
      .Key(kEsc);
  EXPECT_EQ(FactorDetailsDialog(factor), kEsc);
  ASSERT_EQ(rows.size(), 18u);
  auto at = [&](int column, int row, int length) {
    return rows[static_cast<std::size_t>(row - 6)].substr(static_cast<std::size_t>(column - 5),
                                                          static_cast<std::size_t>(length));
  };
  EXPECT_EQ(at(30, 6, 14), "Factor Details");
  EXPECT_EQ(at(69, 6, 8), "COMPLETE");
  EXPECT_EQ(at(19, 8, 38), "\xB3\x11 PREV Price" + std::string(20, ' ') + " NEXT");
  EXPECT_EQ(at(58, 8, 1), "\x10");
  EXPECT_EQ(at(7, 11, 66), "HV  - High Value Best                         LV  - Low Value Best");
  EXPECT_EQ(at(7, 13, 68),
            "S1\x18 - Scale 1 (na, Lo, Med, Hi)  Hi is best   NY  - No/Yes - No Best");
  EXPECT_EQ(at(7, 16, 59), "S2\x19 - Scale 2 (na, Very Poor, Poor, Fair, Good, Very Good) ");
  EXPECT_EQ(legendColours,
            "aaa"
            "aaa"
            "arr"
            "arr"
            "aaay");
  EXPECT_EQ(frameCorner, std::to_string(0x20) + "/" + std::to_string(0x2F));
  EXPECT_EQ(at(20, 19, 23), "Factor Type        HV  ");
  EXPECT_EQ(at(20, 20, 24), "Max Value Limit    900.0");
  EXPECT_EQ(at(20, 21, 24), "Min Value Limit     25.5");
  EXPECT_EQ(at(20, 22, 24), "Optimal Value           ");
  EXPECT_EQ(console->Dump(), before);
}

// A run that ends by an exception (here the script running out in the type
// field) still gives back the factor list, its colours and the field settings.
TEST_F(FactorDetailsTest, AnExceptionOutOfTheDialogGivesEverythingBack) {
  DrawFactorScreenFrame();
  SetColors(kYellow, kGreen);
  const std::string before = console->Dump();
  Factor* factor = AddFactor("  a", "Price", 50.0f);
  Script().Text("H");
  EXPECT_THROW(FactorDetailsDialog(factor), ScriptExhausted);
  EXPECT_EQ(console->Dump(), before);
  std::uint8_t foreground = 0, background = 0;
  GetColors(foreground, background);
  EXPECT_EQ(foreground, kYellow);
  EXPECT_EQ(background, kGreen);
  EXPECT_EQ(Entry().exitScanCodes.view(), "");
  EXPECT_FALSE(Entry().uppercase);
}

TEST_F(FactorDetailsTest, TypeTextsTypedIntoTheTypeField) {
  struct Case {
    FactorType from;
    std::string typed;
    FactorType want;
  };
  const std::vector<Case> cases = {
      {FactorType::HV, "s2", FactorType::S2Hi}, {FactorType::S1Lo, "s2", FactorType::S2Lo},
      {FactorType::HV, "lv", FactorType::LV},   {FactorType::OV, "V ", FactorType::None},
      {FactorType::HV, "hllv", FactorType::LV},  // HL is no type: the field runs again
      {FactorType::S2Hi, "yn", FactorType::YN},  // Y from S2Hi: the rule eliminates a No
  };
  for (const Case& c : cases) {
    ResetOpenModel("NEW");
    Factor* factor = AddFactor("  a", "Price", 50.0f, c.from);
    ApplyTypeDefaults(*factor);
    Script().Text(c.typed).Key(kEsc);
    FactorDetailsDialog(factor);
    EXPECT_EQ(factor->type, c.want) << c.typed;
  }
  // After HL the type is unchanged and the text waits in the field.
  ResetOpenModel("NEW");
  Factor* factor = AddFactor("  a", "Price", 50.0f);
  std::string shown;
  FactorType typeThen = FactorType::None;
  Script()
      .Text("hl")
      .Then([&](const MemoryConsole& c) {
        shown = c.TextAt(39, 19, 3);
        typeThen = factor->type;
      })
      .Key(kEsc);
  FactorDetailsDialog(factor);
  EXPECT_EQ(shown, "HL ");
  EXPECT_EQ(typeThen, FactorType::HV);
  EXPECT_EQ(factor->type, FactorType::HV);  // Esc put HV back
}

TEST_F(FactorDetailsTest, ScaleQuestionPicksWhichEndIsBest) {
  Factor* factor = AddFactor("  a", "Comfort", 50.0f, FactorType::S1Hi);
  ApplyTypeDefaults(*factor);
  std::string question;
  Script()
      .Then([&](const MemoryConsole& c) { question = c.TextAt(43, 19, 18); })
      .Key(kEnter)
      .Key('n')
      .Key(kEsc);
  FactorDetailsDialog(factor);
  EXPECT_EQ(question, "High Value Best? Y");
  EXPECT_EQ(factor->type, FactorType::S1Lo);
  EXPECT_EQ(factor->maxLimit, 3.0f);
  EXPECT_EQ(factor->minLimit, 1.0f);
  EXPECT_EQ(factor->limited, 1);
}

TEST_F(FactorDetailsTest, EliminationRulesOfTheYesNoTypes) {
  Factor* yn = Limited(AddFactor("  a", "Garage", 50.0f, FactorType::YN), 1.0f, 0.0f);
  std::vector<std::string> shown;
  auto question = [&](const MemoryConsole& c) { shown.push_back(c.TextAt(43, 19, 18)); };
  Script()
      .Then(question)
      .Key(kEnter)
      .Key('y')  // fills the field: back to the type
      .Then(question)
      .Key(kEnter)
      .Key('n')
      .Then(question)
      .Key(kEsc);
  FactorDetailsDialog(yn);
  EXPECT_EQ(shown, (std::vector<std::string>{"Elimination Rule N", "Elimination Rule Y",
                                             "Elimination Rule N"}));
  EXPECT_EQ(yn->maxLimit, 1.0f);
  EXPECT_EQ(yn->minLimit, 0.0f);

  struct Case {
    FactorType type;
    char answer;
    float wantMaximum, wantMinimum;
  };
  for (const Case& c : {Case{FactorType::YN, 'y', 1, 1}, Case{FactorType::NY, 'y', 0, 0},
                        Case{FactorType::NY, 'n', 1, 0}}) {
    Factor* factor = Limited(AddFactor("  b", "Rule", 50.0f, c.type), 1.0f, c.answer == 'n');
    Script().Key(kEnter).Key(c.answer).Key(kEsc);
    FactorDetailsDialog(factor);
    EXPECT_EQ(factor->maxLimit, c.wantMaximum) << FactorTypeCode(c.type) << c.answer;
    EXPECT_EQ(factor->minLimit, c.wantMinimum) << FactorTypeCode(c.type) << c.answer;
    EXPECT_EQ(factor->limited, 1);
  }
}

TEST_F(FactorDetailsTest, ZeroLimitsMakeANumberFactorUnlimitedAndAChangeLimitsItAgain) {
  Factor* factor = Limited(AddFactor("  a", "Price", 50.0f), 100.0f, 10.0f);
  std::uint8_t limitedBetween = 9;
  Script()
      .Key(kEnter)  // the type; the question row is passed over
      .Text("0")
      .Key(kEnter)
      .Text("0")
      .Key(kEnter)  // back to the type
      .Then([&](const MemoryConsole&) { limitedBetween = factor->limited; })
      .Key(kEnter)
      .Text("5")
      .Key(kEnter)
      .Key(kEsc);
  FactorDetailsDialog(factor);
  EXPECT_EQ(limitedBetween, 0);
  EXPECT_EQ(factor->maxLimit, 5.0f);
  EXPECT_EQ(factor->minLimit, 0.0f);
  EXPECT_EQ(factor->limited, 1);

  // Fields passed with Enter change nothing: an unlimited factor stays so, and
  // a limit keeps the digits the one decimal does not show.
  Factor* open = AddFactor("  b", "Speed", 50.0f);
  open->maxLimit = 96.15385f;
  Script().Key(kEnter).Key(kEnter).Key(kEnter).Key(kEsc);
  FactorDetailsDialog(open);
  EXPECT_EQ(open->limited, 0);
  EXPECT_EQ(open->maxLimit, 96.15385f);
}

TEST_F(FactorDetailsTest, ALimitThatIsNoNumberKeepsTheFieldOpenUntilMendedOrLeft) {
  Factor* factor = Limited(AddFactor("  a", "Price", 50.0f), 100.0f, 10.0f);
  std::string field;
  // "28-000" would be stored as 0: Enter leaves it in the field to be mended.
  Script()
      .Key(kEnter)
      .Text("28-000")
      .Key(kEnter)
      .Then([&](const MemoryConsole& c) { field = c.TextAt(35, 20, 9); })
      .Key(key::kLeft, true)  // Left, which goes to the previous factor, does not leave it either
      .Key(key::kBackspace)
      .Key(key::kBackspace)
      .Key(key::kBackspace)
      .Key(key::kBackspace)
      .Text("000")
      .Key(kEnter)  // on to the minimum
      .Text("1.5.")
      .Key(kEnter)
      .Key(kEsc)  // from a text that is no number: the minimum stays
      .Key(kEsc);
  FactorDetailsDialog(factor);
  EXPECT_EQ(field, "28-000   ");
  EXPECT_EQ(factor->maxLimit, 28000.0f);
  EXPECT_EQ(factor->minLimit, 10.0f);
}

TEST_F(FactorDetailsTest, ALimitRefusesLettersAndAMinimumAboveTheMaximumAndSaysWhy) {
  Factor* factor = Limited(AddFactor("  a", "Price", 50.0f), 100.0f, 10.0f);
  std::string letterPrompt, minimumField, minimumPrompt, maximumPrompt;
  Script()
      .Key(kEnter)
      .Text("5x")
      .Then([&](const MemoryConsole& c) { letterPrompt = c.TextAt(2, 2, 46); })
      .Text("0")
      .Key(kEnter)  // the maximum 50; on to the minimum
      .Text("200")
      .Key(kEnter)
      .Then([&](const MemoryConsole& c) {
        minimumField = c.TextAt(35, 21, 9);
        minimumPrompt = c.TextAt(2, 2, 50);
      })
      .Key(key::kBackspace)
      .Key(key::kBackspace)
      .Text("0")  // 20
      .Key(key::kEnter)
      .Key(kEnter)  // from the type to the maximum: one below the minimum 20
      .Text("15")
      .Key(key::kF10, true)  // even with a key that would close the dialog
      .Then([&](const MemoryConsole& c) { maximumPrompt = Trimmed(c.TextAt(2, 2, 68)); })
      .Key(kEnter)  // the minimum left as it is is still refused
      .Key(kEsc);   // puts the maximum back and closes
  FactorDetailsDialog(factor);
  EXPECT_EQ(letterPrompt, "A number holds only digits, a sign and a point");
  EXPECT_EQ(minimumField, "200      ");
  EXPECT_EQ(minimumPrompt, "The minimum cannot be above the maximum (50.0)    ");
  EXPECT_EQ(maximumPrompt, "The minimum cannot be above the maximum (15.0): lower it, or Esc");
  EXPECT_EQ(factor->maxLimit, 50.0f);
  EXPECT_EQ(factor->minLimit, 20.0f);
  EXPECT_EQ(factor->limited, 1);

  // A maximum below the minimum, then a minimum below it: both taken.
  Script().Key(kEnter).Text("10").Key(kEnter).Text("5").Key(kEnter).Key(kEsc);
  FactorDetailsDialog(factor);
  EXPECT_EQ(factor->maxLimit, 10.0f);
  EXPECT_EQ(factor->minLimit, 5.0f);

  // Limits a file holds the wrong way round stay as they are when passed over.
  Factor* loaded = Limited(AddFactor("  b", "Speed", 50.0f), 10.0f, 20.0f);
  Script().Key(kEnter).Key(kEnter).Key(kEnter).Key(kEsc);
  FactorDetailsDialog(loaded);
  EXPECT_EQ(loaded->maxLimit, 10.0f);
  EXPECT_EQ(loaded->minLimit, 20.0f);
}

TEST_F(FactorDetailsTest, EscOrAClickInALimitKeepsTheLimit) {
  Factor* factor = Limited(AddFactor("  a", "Price", 50.0f), 100.0f, 10.0f);
  Script().Key(kEnter).Text("500").Key(kEsc);
  FactorDetailsDialog(factor);
  Script().Key(kEnter).Key(kEnter).Text("5").Click(75, 6);  // COMPLETE
  FactorDetailsDialog(factor);
  EXPECT_EQ(factor->maxLimit, 100.0f);
  EXPECT_EQ(factor->minLimit, 10.0f);
}

TEST_F(FactorDetailsTest, ATypeChangeTakenBackRestoresTheLimitsTheTypeHad) {
  struct Case {
    const char* name;
    FactorType type;
    float maximum, minimum;
    std::function<void(MemoryConsole&)> keys;
    FactorType want;
    float wantMaximum, wantMinimum, wantOptimal;
    int wantLimited;
  };
  const auto clicks = [](std::vector<std::pair<int, int>> cells) {
    return [cells](MemoryConsole& c) {
      for (auto [column, row] : cells) c.Click(column, row);
    };
  };
  const std::vector<Case> cases = {
      {"LV, S1 and LV clicked", FactorType::LV, 28000, 15000, clicks({{10, 13}, {60, 11}}),
       FactorType::LV, 28000, 15000, 7, 1},
      {"OV, S1 and OV typed", FactorType::OV, 20, 10,
       [](MemoryConsole& c) { c.Text("s1").Key(key::kUp, true).Text("ov"); }, FactorType::OV, 20,
       10, 7, 1},
      {"OV, S2 and OV clicked keeps the optimum", FactorType::OV, 20, 10,
       clicks({{8, 15}, {10, 12}}), FactorType::OV, 20, 10, 7, 1},
      // The legend's YN is the rule that eliminates nothing; the rule it had comes back.
      {"YN with its rule, S1 and YN clicked", FactorType::YN, 1, 1, clicks({{10, 13}, {60, 12}}),
       FactorType::YN, 1, 1, 7, 1},
      // A scale's limits never become a number factor's: a new factor's.
      {"S2 typed over as OV", FactorType::S2Hi, 5, 1, [](MemoryConsole& c) { c.Text("ov"); },
       FactorType::OV, 100, 0, 7, 0},
      {"S1 clicked over as HV", FactorType::S1Hi, 3, 1, clicks({{10, 11}}), FactorType::HV, 100, 0,
       7, 0},
      // A number type to another keeps its limits typed, and a click puts
      // no limits in force that the user never set.
      {"HV typed over as LV", FactorType::HV, 20, 10, [](MemoryConsole& c) { c.Text("lv"); },
       FactorType::LV, 20, 10, 7, 1},
      {"LV clicked over as HV", FactorType::LV, 28000, 15000, clicks({{10, 11}}), FactorType::HV,
       100, 0, 7, 0},
  };
  for (const Case& k : cases) {
    ResetOpenModel("NEW");
    Factor* factor = Limited(AddFactor("  a", "Price", 50.0f, k.type), k.maximum, k.minimum);
    factor->optimalValue = 7.0f;
    k.keys(Script());
    Script().Key(kEsc);
    FactorDetailsDialog(factor);
    SCOPED_TRACE(k.name);
    EXPECT_EQ(factor->type, k.want);
    EXPECT_EQ(factor->maxLimit, k.wantMaximum);
    EXPECT_EQ(factor->minLimit, k.wantMinimum);
    EXPECT_EQ(factor->optimalValue, k.wantOptimal);
    EXPECT_EQ(factor->limited, k.wantLimited);
  }
}

TEST_F(FactorDetailsTest, AFactorWithoutDataStartsItsLimitsAtThoseOfANewFactor) {
  // What an evaluation leaves in an unlimited factor no choice has data for.
  Factor* factor = AddFactor("  a", "Price", 50.0f);
  factor->maxLimit = -999000000.0f;
  factor->minLimit = 999000000.0f;
  std::string shown;
  Script()
      .Key(kEnter)
      .Then([&](const MemoryConsole& c) { shown = c.TextAt(35, 20, 9); })
      .Text("200")
      .Key(kEnter)
      .Key(kEsc);
  FactorDetailsDialog(factor);
  EXPECT_EQ(shown, "    100.0");
  EXPECT_EQ(factor->maxLimit, 200.0f);
  EXPECT_EQ(factor->minLimit, 0.0f);
  EXPECT_EQ(factor->limited, 1);
}

TEST_F(FactorDetailsTest, UpFromMaxReachesTheSkippedQuestionRowAndComesBackToMax) {
  Factor* factor = AddFactor("  a", "Price", 50.0f, FactorType::LV);
  Script().Key(kEnter).Key(key::kUp, true).Text("7").Key(kEnter).Key(kEsc);
  FactorDetailsDialog(factor);
  EXPECT_EQ(factor->maxLimit, 7.0f);
  EXPECT_EQ(factor->limited, 1);
}

TEST_F(FactorDetailsTest, OptimalValueIsTheFifthFieldOfAnOvFactor) {
  Factor* factor = AddFactor("  a", "Size", 50.0f, FactorType::OV);
  factor->optimalValue = 12.0f;
  std::string shown;
  Script()
      .Then([&](const MemoryConsole& c) { shown = c.TextAt(35, 22, 9); })
      .Key(kEnter)
      .Key(kEnter)
      .Key(kEnter)
      .Text("42")
      .Key(kEnter)
      .Key(kEsc);
  FactorDetailsDialog(factor);
  EXPECT_EQ(shown, "     12.0");
  EXPECT_EQ(factor->optimalValue, 42.0f);
  EXPECT_EQ(factor->limited, 0) << "an optimum is no limit";
}

TEST_F(FactorDetailsTest, PrevNextAndLeftRightMoveBetweenFactorsWithoutWrapping) {
  Factor* first = AddFactor("  a", "Price", 50.0f);
  AddFactor("  b", "Speed", 50.0f);
  std::vector<std::string> names;
  auto name = [&](const MemoryConsole& c) { names.push_back(c.TextAt(27, 8, 5)); };
  Script()
      .Click(22, 8)  // PREV on the first
      .Then(name)
      .Key(key::kF8, true)  // F8
      .Then(name)
      .Click(55, 8)  // NEXT on the last
      .Then(name)
      .Key(key::kLeft, true)  // Left
      .Then(name)
      .Key(key::kRight, true)  // Right
      .Then(name)
      .Key(key::kF7, true)  // F7
      .Then(name)
      .Key(kEsc);
  FactorDetailsDialog(first);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Price", "Speed", "Speed", "Price", "Speed", "Price"}));
}

TEST_F(FactorDetailsTest, LegendClicksPickATypeWithItsLimits) {
  struct Case {
    int column, row;
    FactorType want;
    float wantMaximum, wantMinimum, wantOptimal;
  };
  const std::vector<Case> cases = {
      {10, 11, FactorType::HV, 100, 0, 7},  {60, 11, FactorType::LV, 100, 0, 7},
      {10, 12, FactorType::OV, 100, 0, 50}, {60, 12, FactorType::YN, 1, 0, 7},
      {10, 13, FactorType::S1Hi, 3, 1, 7},  {60, 13, FactorType::NY, 1, 0, 7},
      {70, 14, FactorType::S1Lo, 3, 1, 7},  {8, 15, FactorType::S2Hi, 5, 1, 7},
      {40, 16, FactorType::S2Lo, 5, 1, 7},
  };
  for (const Case& c : cases) {
    ResetOpenModel("NEW");
    Factor* factor = Limited(AddFactor("  a", "Price", 50.0f, FactorType::S2Hi), 5.0f, 1.0f);
    factor->optimalValue = 7.0f;
    Script().Click(c.column, c.row).Key(kEsc);
    FactorDetailsDialog(factor);
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    EXPECT_EQ(factor->type, c.want);
    EXPECT_EQ(factor->maxLimit, c.wantMaximum);
    EXPECT_EQ(factor->minLimit, c.wantMinimum);
    EXPECT_EQ(factor->optimalValue, c.wantOptimal);
  }
  // Typing OV leaves the optimal value as it was.
  Factor* typed = AddFactor("  b", "Size", 50.0f);
  typed->optimalValue = 7.0f;
  Script().Text("ov").Key(kEsc);
  FactorDetailsDialog(typed);
  EXPECT_EQ(typed->type, FactorType::OV);
  EXPECT_EQ(typed->optimalValue, 7.0f);
}

TEST_F(FactorDetailsTest, EscInTheTypeFieldKeepsTheType) {
  Factor* factor = AddFactor("  a", "Price", 50.0f, FactorType::R);
  Script().Key(kEnter).Key('s').Key(kEsc);  // R has no type text: Enter keeps the field
  EXPECT_EQ(FactorDetailsDialog(factor), kEsc);
  EXPECT_EQ(factor->type, FactorType::R);
  Factor* s1 = AddFactor("  b", "Comfort", 50.0f, FactorType::S1Lo);
  Script().Key('l').Key(kEsc);
  FactorDetailsDialog(s1);
  EXPECT_EQ(s1->type, FactorType::S1Lo);
}

TEST_F(FactorDetailsTest, KeysAndClicksThatCloseIt) {
  struct Case {
    const char* name;
    std::function<void(MemoryConsole&)> key;
    std::uint8_t result;
  };
  const std::vector<Case> cases = {
      {"Esc", [](MemoryConsole& c) { c.Key(kEsc); }, kEsc},
      {"F10", [](MemoryConsole& c) { c.Key(key::kF10, true); }, key::kF10},
      {"F3", [](MemoryConsole& c) { c.Key(key::kF3, true); }, key::kF3},
      {"COMPLETE", [](MemoryConsole& c) { c.Click(75, 6); }, kEsc},
      {"menu bar", [](MemoryConsole& c) { c.Click(40, 3); }, screen_result::kMenuBarClick},
      {"F10 in a limit", [](MemoryConsole& c) { c.Key(kEnter).Key(key::kF10, true); }, key::kF10},
  };
  Factor* factor = AddFactor("  a", "Price", 50.0f);
  for (const Case& k : cases) {
    k.key(Script());
    EXPECT_EQ(FactorDetailsDialog(factor), k.result) << k.name;
  }
  EXPECT_TRUE(console->ScriptDone());
}

}  // namespace
}  // namespace pn
