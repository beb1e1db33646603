// Check 7: the single changes tried on a runner-up's data.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <tuple>

#include "tests/advisor/advisor_fixture.h"

namespace pn::test {
namespace {

using Lines = std::vector<std::string>;

// ChangeLines looks for this exact text, so a reworded header in the advice makes it come back
// empty, and the cases that expect no changes would still pass.
const char* const kHeader =
    "Score analysis indicates that a first Choice ranking change will occur if you:";

// The advice from the sensitivity header on (empty when there is none).
Lines ChangeLines() {
  // No block can be longer than the whole advice, so its size as the count takes every line from
  // the header to the end.
  const Lines advice = Advice();
  return LinesFrom(advice, kHeader, advice.size());
}

// One call of tryChange: the factor, the cell before, the step, and the cell and text expected
// after it. The limits are written low end first but the values high end first, so a row reads 0,
// 200 for the limits and then 100, 80 for the cell.
struct ChangeCase {
  FactorType type;
  float minLimit, maxLimit, optimalValue;
  float high, low;
  // Counts tenths for HV, LV and OV: step 2 on 100 to 80 expects 120 to 96.
  int step;
  float newHigh, newLow;
  const char* text;
};

// Calls tryChange on a lone cell and factor, without a model. HV rises and LV falls, each end held
// at the limit by itself: 190 to 150 raised by 10% gives 209, capped at 200, and 165. OV moves
// towards its optimum of 50, so 40 to 30 goes up and 60 to 55 goes down. A type without a rule
// leaves the cell alone and says so in the text.
TEST(TryChange, EachFactorTypeChangesBothEndsWithinTheLimits) {
  // The percentage is taken of the value itself: a 0 stays 0 at any step, -10 raised by 10%
  // becomes -11, and 12 lowered by 20% would be 9.6 and stops at the minimum of 10.
  const ChangeCase cases[] = {
      {FactorType::HV, 0, 200, 0, 100, 80, 2, 120, 96, "Increase Price by 20% "},
      {FactorType::HV, 0, 200, 0, 190, 150, 1, 200, 165, "Increase Price by 10% "},  // capped
      {FactorType::HV, 0, 200, 0, 0, 0, 3, 0, 0, "Increase Price by 30% "},
      {FactorType::HV, -100, 100, 0, -10, -20, 1, -11, -22, "Increase Price by 10% "},
      {FactorType::LV, 10, 200, 0, 100, 50, 3, 70, 35, "Decrease Price by 30% "},
      {FactorType::LV, 10, 200, 0, 40, 12, 2, 32, 10, "Decrease Price by 20% "},  // floored
      {FactorType::OV, 0, 100, 50, 40, 30, 1, 44, 33, "Increase Price by 10% "},
      {FactorType::OV, 0, 100, 50, 50, 50, 1, 55, 55, "Increase Price by 10% "},
      {FactorType::OV, 0, 100, 50, 60, 55, 1, 54, 49.5f, "Decrease Price by 10% "},
      {FactorType::S2Hi, 1, 5, 0, 4, 3, 1, 5, 4, "Set Price higher "},
      {FactorType::S2Hi, 1, 5, 0, 5, 5, 3, 5, 5, "Set Price higher "},
      {FactorType::S1Hi, 1, 3, 0, 3, 2, 2, 3, 3, "Set Price higher "},
      {FactorType::S1Lo, 1, 3, 0, 2, 1, 2, 1, 1, "Set Price lower "},
      {FactorType::S2Lo, 1, 5, 0, 4, 2, 1, 3, 1, "Set Price lower "},
      {FactorType::YN, 0, 1, 0, 0, 0, 2, 1, 1, "Set Price to Yes "},
      {FactorType::NY, 0, 1, 0, 1, 1, 3, 0, 0, "Set Price to No "},
      {FactorType::None, 0, 10, 0, 5, 4, 1, 5, 4, "UNKNOWN FACTOR FLAVOUR?"},
      {FactorType::R, 0, 10, 0, 5, 4, 1, 5, 4, "UNKNOWN FACTOR FLAVOUR?"},
      {static_cast<FactorType>(11), 0, 10, 0, 5, 4, 1, 5, 4, "UNKNOWN FACTOR FLAVOUR?"},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << ", " << c.high << " to " << c.low
                                    << ", step " << c.step);
    Factor factor;
    Assign("Price    ", factor.name);  // shown without its trailing blanks
    factor.type = c.type;
    factor.limited = 1;
    factor.minLimit = c.minLimit;
    factor.maxLimit = c.maxLimit;
    factor.optimalValue = c.optimalValue;
    DataCell cell;
    cell.high = c.high;
    cell.low = c.low;
    Text<kAdviceLineCapacity> line;
    // The stale text proves that the line is replaced: appending to it or leaving it alone would
    // fail the comparison with c.text.
    Assign("left over from an earlier trial", line);
    tryChange(cell, factor, c.step, line);
    // EXPECT_FLOAT_EQ allows a few units in the last place, as a product such as 55 times 0.9 need
    // not round to exactly 49.5.
    EXPECT_FLOAT_EQ(cell.high, c.newHigh);
    EXPECT_FLOAT_EQ(cell.low, c.newLow);
    EXPECT_EQ(line.view(), c.text);
  }
}

// Both choices hold the same values for the three factors, so ROVER is level with SCOUT before any
// change and the first step is enough. That is why even the None factor, whose trial alters
// nothing, gets a line.
TEST(Sensitivity, RunnerUpLevelWithTheBestSucceedsOnEveryLimitedFactor) {
  OpenModelBuilder model;
  model.Limited("  a", "Speed", FactorType::HV, 100, 0, 100);
  model.Limited("  b", "Mystery", FactorType::None, 0, 0, 10);
  model.Unlimited("  c", "Colour", FactorType::HV, 50);  // never tried
  // Built in reverse, the list ranks SCOUT first on the tie, and ROVER follows.
  Choice& rover = model.AddChoice("  A", "ROVER");
  model.Value(rover, "  a", 80);
  model.Value(rover, "  b", 5);
  model.Value(rover, "  c", 3);
  model.Value(rover, "  z", 1);  // no such factor: skipped
  Choice& scout = model.AddChoice("  B", "SCOUT");
  model.Value(scout, "  a", 80);
  model.Value(scout, "  b", 5);
  model.Value(scout, "  c", 3);
  // The name follows the change text directly. "Increase Speed by 10% " brings its own trailing
  // blank and the unknown text has none, hence "FLAVOUR?for".
  EXPECT_EQ(ChangeLines(), (Lines{kHeader, "", " - Increase Speed by 10% for ROVER",
                                  " - UNKNOWN FACTOR FLAVOUR?for ROVER"}));
}

// Comfort is equal for both, so only Speed separates them, and no trial can move either value of
// SLOW. Without a success the whole block is left out, header included.
TEST(Sensitivity, CandidatesOutOfReachAddNothing) {
  OpenModelBuilder model;
  model.Limited("  a", "Speed", FactorType::HV, 100, 0, 100);
  model.Limited("  b", "Comfort", FactorType::S2Hi, 100, 1, 5);
  Choice& best = model.AddChoice("  A", "BEST");
  model.Value(best, "  a", 100);
  model.Value(best, "  b", 5);
  Choice& slow = model.AddChoice("  B", "SLOW");
  model.Value(slow, "  a", 0);  // no percentage lifts a 0
  model.Value(slow, "  b", 5);  // already at the top of its scale
  EXPECT_TRUE(ChangeLines().empty());
}

// An eliminated runner-up counts only when a change brings it back inside
// every limit; reaching the score while still eliminated is no success.
TEST(Sensitivity, EliminatedRunnerUpMustComeBackInsideTheLimits) {
  struct Case {
    float price;
    Lines lines;
  } cases[] = {
      {105, {kHeader, "", " - Decrease Price by 20% for TRUCK"}},
      {150, {}},  // three decreases stay above 100; Speed + 20% reaches 50 but stays eliminated
  };
  // At 105 TRUCK is over the maximum of 100. A cut of 10% gives 94.5, already inside, yet the
  // expected advice is 20%, down to 84: coming back inside is not enough, the change must also
  // reach the score of CAR.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "price " << c.price);
    OpenModelBuilder model;
    model.Limited("  a", "Price", FactorType::LV, 10, 0, 100);
    model.Limited("  b", "Speed", FactorType::HV, 100, 0, 100);
    Choice& truck = model.AddChoice("  A", "TRUCK");
    model.Value(truck, "  a", c.price);
    model.Value(truck, "  b", 54);
    Choice& car = model.AddChoice("  B", "CAR");
    model.Value(car, "  a", 50);
    model.Value(car, "  b", 50);
    EXPECT_EQ(ChangeLines(), c.lines);
  }
}

// Every field the run could touch, bit for bit.
using FactorImage = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                               std::uint8_t, std::uint8_t>;
using CellImage = std::tuple<std::string, std::uint32_t, std::uint32_t>;

// Copies the values out of both linked lists, so the image stays as it was whatever a later run
// writes. Floats are kept as their 32 bits, since a float comparison takes 0 and -0 for equal and
// a NaN for different from itself.
std::pair<std::vector<FactorImage>, std::vector<CellImage>> ModelImage() {
  std::vector<FactorImage> factors;
  for (const Factor* f = OpenModel().factors; f != nullptr; f = f->next) {
    factors.emplace_back(
        std::bit_cast<std::uint32_t>(f->importance), std::bit_cast<std::uint32_t>(f->maxLimit),
        std::bit_cast<std::uint32_t>(f->minLimit), std::bit_cast<std::uint32_t>(f->optimalValue),
        static_cast<std::uint8_t>(f->type), f->limited);
  }
  std::vector<CellImage> cells;
  for (const Choice* choice = OpenChoices().choices; choice != nullptr; choice = choice->next) {
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next) {
      cells.emplace_back(std::string(cell->factorCode.view()),
                         std::bit_cast<std::uint32_t>(cell->high),
                         std::bit_cast<std::uint32_t>(cell->low));
    }
  }
  return {factors, cells};
}

// Compares images from before and after a full analysis. A cell put back by arithmetic, such as
// dividing a 10% rise out again, could be one rounding bit off and would fail here.
TEST(Sensitivity, ModelIsBitForBitAsItWasAfterARun) {
  OpenModelBuilder model;
  model.Limited("  a", "Price", FactorType::LV, 40, 1000, 30000);
  model.Limited("  b", "Power", FactorType::HV, 70, 50, 300);
  model.Limited("  c", "Seats", FactorType::OV, 30, 2, 9, 5);
  model.Limited("  d", "Comfort", FactorType::S2Hi, 60, 1, 5);
  model.Limited("  e", "Noise", FactorType::S1Lo, 20, 1, 3);
  model.Limited("  f", "Warranty", FactorType::YN, 50, 0, 1);
  model.Limited("  g", "Recalls", FactorType::NY, 50, 0, 1);
  model.Unlimited("  h", "Range", FactorType::HV, 40);
  // One row per choice and one column per factor, paired by index with names and factorCodes. A
  // new factor needs a column here, a code there and a higher loop bound.
  const float values[][8] = {
      {23000, 260, 5, 4, 1, 1, 0, 640},
      {18000, 120, 7, 3, 3, 0, 1, 450},
      {25500, 250, 4, 5, 1, 1, 0, 700},
      {16000, 90, 2, 2, 2, 0, 0, 380},
  };
  const char* const names[] = {"SEDAN", "HATCH", "COUPE", "MINI"};
  const char* const factorCodes[] = {"  a", "  b", "  c", "  d", "  e", "  f", "  g", "  h"};
  for (int c = 0; c < 4; ++c) {
    Choice& choice = model.AddChoice(std::string("  ") + char('A' + c), names[c]);
    for (int f = 0; f < 8; ++f) {
      const float high = values[c][f];
      const float low = (f == 0 || f == 7) ? high * 0.9f : high;  // a few ranges
      model.Value(choice, factorCodes[f], high, low);
    }
  }
  computeFactorRanges();  // the run recomputes these working ranges the same way
  const auto before = ModelImage();
  const Lines lines = ChangeLines();
  // Header, blank line and one change make three lines. With fewer, the comparison below would
  // pass without a successful trial behind it.
  EXPECT_GE(lines.size(), 3u) << "the run should have tried and found changes";
  EXPECT_EQ(ModelImage(), before);
  EXPECT_EQ(scoreList(), nullptr);
}

}  // namespace
}  // namespace pn::test
