#include "evaluation/compare.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/memory.h"
#include "support/model_records.h"
#include "tools/model_writer.h"

namespace pn {
namespace {

// A model of its own per test; the open model is used only where the engine's
// open-model entry points are under test.
class ScoringTest : public ::testing::Test {
 protected:
  void TearDown() override {
    freeScoreList();
    ResetChoiceSet(choices, "");
    ResetModel(model, "");
    ResetOpenModel("NEW");
  }

  Factor* Add(std::string_view code, FactorType type, float importance, bool limited = false,
              float maxLimit = 0, float minLimit = 0, float optimal = 0) {
    return testing::AddFactorByCode(model, code, type, importance, limited, maxLimit, minLimit,
                                    optimal);
  }

  struct Scores {
    float high, low;
    bool eliminated;
  };
  Scores Score(const Choice& choice) {
    Scores s{};
    s.eliminated = scoreChoice(model, choice, totalImportance(model), s.high, s.low);
    return s;
  }

  // The ranking of the score list as choice names.
  static std::vector<std::string> Ranking() {
    std::vector<std::string> names;
    for (ScoreEntry* e = scoreList(); e != nullptr; e = e->next) {
      names.emplace_back(e->choice->name.chars, ::strnlen(e->choice->name.chars, 25));
    }
    return names;
  }

  Model model;
  ChoiceSet choices;
};

// Price LV 50 unlimited, Quality S2 Hi best 100; A: 100-120 and Good, B: 90 and Fair.
class WorkedExample : public ScoringTest {
 protected:
  void SetUp() override {
    price = Add("  a", FactorType::LV, 50);
    Add("  b", FactorType::S2Hi, 100, true, 5, 1);
    a = AddChoice(choices, "  A", "A");
    AddCell(*a, "  a", 120, 100);
    AddCell(*a, "  b", 4, 4);
    b = AddChoice(choices, "  B", "B");
    AddCell(*b, "  a", 90, 90);
    AddCell(*b, "  b", 3, 3);
  }
  Factor* price;
  Choice* a;
  Choice* b;
};

TEST_F(WorkedExample, ScoresAndRanges) {
  computeFactorRanges(model, choices);
  EXPECT_EQ(price->maxLimit, 120.0f);
  EXPECT_EQ(price->minLimit, 90.0f);
  EXPECT_EQ(totalImportance(model), 150.0f);

  const Scores sa = Score(*a);
  EXPECT_NEAR(sa.high, 72.222f, 0.001f);
  EXPECT_NEAR(sa.low, 50.0f, 0.0001f);
  EXPECT_FALSE(sa.eliminated);
  const Scores sb = Score(*b);
  EXPECT_NEAR(sb.high, 66.667f, 0.001f);
  EXPECT_EQ(sb.high, sb.low);
  EXPECT_FALSE(sb.eliminated);
}

TEST_F(WorkedExample, OrderByEachSortMode) {
  computeFactorRanges(model, choices);
  buildScoreList(model, choices, totalImportance(model));
  EXPECT_EQ(Ranking(), (std::vector<std::string>{"B", "A"}));  // reverse model order
  sortScoreList(SortMode::ByHigh);
  EXPECT_EQ(Ranking(), (std::vector<std::string>{"A", "B"}));
  sortScoreList(SortMode::ByLow);
  EXPECT_EQ(Ranking(), (std::vector<std::string>{"B", "A"}));
  sortScoreList(SortMode::ByHigh);
  sortScoreList(SortMode::ByAverage);
  EXPECT_EQ(Ranking(), (std::vector<std::string>{"B", "A"}));
}

TEST_F(WorkedExample, LimitedPriceEliminatesA) {
  price->limited = 1;
  price->maxLimit = 110;
  price->minLimit = 0;
  computeFactorRanges(model, choices);
  EXPECT_EQ(price->maxLimit, 110.0f);  // limited: untouched
  const Scores sa = Score(*a);
  EXPECT_TRUE(sa.eliminated);
  // Price parts 10 and -10 (not clipped), weight 50/110.
  float high = 0, low = 0;
  scoreCell(price, *a->cells, high, low);
  EXPECT_NEAR(high, 10 * 50 / 110.0f, 1e-4f);
  EXPECT_NEAR(low, -10 * 50 / 110.0f, 1e-4f);
  EXPECT_FALSE(Score(*b).eliminated);
}

// One cell on one factor: the points (on the score's scale of 100 when the
// factor is the model's only one) and the elimination.
TEST_F(ScoringTest, CellPartsByTypeAndLimits) {
  struct Case {
    const char* what;
    FactorType type;
    bool limited;
    float maxLimit, minLimit, optimal;
    float high, low;
    float highPoints, lowPoints;
    bool eliminates;
  };
  const Case cases[] = {
      {"S1 Hi n/a lies below the scale", FactorType::S1Hi, true, 3, 1, 0, 0, 0, -50, -50, true},
      {"S1 Lo n/a lies above the scale", FactorType::S1Lo, true, 3, 1, 0, 0, 0, 150, 150, true},
      {"S2 Hi Very Good", FactorType::S2Hi, true, 5, 1, 0, 5, 5, 100, 100, false},
      {"S2 Lo Poor", FactorType::S2Lo, true, 5, 1, 0, 2, 2, 75, 75, false},
      {"YN minimum 1, No: eliminated, no points", FactorType::YN, true, 1, 1, 0, 0, 0, 0, 0, true},
      {"YN minimum 1, Yes: no points", FactorType::YN, true, 1, 1, 0, 1, 1, 0, 0, false},
      {"NY maximum 0, Yes: eliminated", FactorType::NY, true, 0, 0, 0, 1, 1, 0, 0, true},
      {"YN 0 to 1, Yes earns it all", FactorType::YN, true, 1, 0, 0, 1, 1, 100, 100, false},
      {"NY 0 to 1, No earns it all", FactorType::NY, true, 1, 0, 0, 0, 0, 100, 100, false},
      {"NY 0 to 1, Yes earns nothing", FactorType::NY, true, 1, 0, 0, 1, 1, 0, 0, false},
      {"HV range", FactorType::HV, true, 200, 0, 0, 150, 50, 75, 25, false},
      {"HV reversed range scores alike", FactorType::HV, true, 200, 0, 0, 50, 150, 75, 25, false},
      {"LV above its maximum", FactorType::LV, true, 100, 0, 0, 120, 120, -20, -20, true},
      {"R scores as high best", FactorType::R, true, 10, 0, 0, 4, 4, 40, 40, false},
      {"None scores 0", FactorType::None, true, 10, 0, 0, 4, 4, 0, 0, false},
      {"type above 10 scores 0", static_cast<FactorType>(11), true, 10, 0, 0, 4, 4, 0, 0, false},
      {"OV range around the optimum: best end", FactorType::OV, true, 100, 0, 50, 60, 30, 90, 80,
       false},
      {"OV optimum outside its range", FactorType::OV, true, 100, 0, 250, 100, 100, -50, -50,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Factor factor = [&] {
      Factor f;
      f.type = c.type;
      f.importance = 100;
      f.limited = c.limited;
      f.maxLimit = c.maxLimit;
      f.minLimit = c.minLimit;
      f.optimalValue = c.optimal;
      return f;
    }();
    DataCell cell;
    cell.high = c.high;
    cell.low = c.low;
    float high = 0, low = 0;
    float highSum = 0, lowSum = 0;
    EXPECT_EQ(scoreCell(&factor, cell, highSum, lowSum), c.eliminates);
    cellPoints(&factor, cell, 100, high, low);
    EXPECT_NEAR(high, c.highPoints, 1e-4f);
    EXPECT_NEAR(low, c.lowPoints, 1e-4f);
  }
}

TEST_F(ScoringTest, MissingFactorCellsAndEqualRanges) {
  Add("  a", FactorType::HV, 60);  // unlimited, every choice has 7
  Add("  b", FactorType::HV, 40, true, 10, 0);
  Choice* x = AddChoice(choices, "  A", "X");
  AddCell(*x, "  a", 7, 7);
  AddCell(*x, "  b", 10, 10);
  AddCell(*x, "  q", 1000, -1000);  // its factor is gone: nothing, not eliminating
  Choice* y = AddChoice(choices, "  B", "Y");
  AddCell(*y, "  a", 7, 7);  // no data on b: scores lower
  computeFactorRanges(model, choices);
  const Scores sx = Score(*x);
  EXPECT_NEAR(sx.high, 40.0f, 1e-5f);  // the equal range adds 0; T still counts its 60
  EXPECT_FALSE(sx.eliminated);
  EXPECT_EQ(Score(*y).high, 0.0f);
}

TEST_F(ScoringTest, RangesOfUnlimitedFactors) {
  Factor* a = Add("  a", FactorType::HV, 10);
  Factor* twin = Add("  a", FactorType::LV, 10);  // same code: same data range
  Factor* none = Add("  c", FactorType::HV, 10);
  Choice* x = AddChoice(choices, "  A", "X");
  AddCell(*x, "  a", 5, 2);
  AddCell(*x, "  a", 900, -900);  // only a choice's first cell of a factor counts
  Choice* y = AddChoice(choices, "  B", "Y");
  AddCell(*y, "  a", 8, 3);
  computeFactorRanges(model, choices);
  EXPECT_EQ(a->maxLimit, 8.0f);
  EXPECT_EQ(a->minLimit, 2.0f);
  EXPECT_EQ(twin->maxLimit, 8.0f);
  EXPECT_EQ(twin->minLimit, 2.0f);
  EXPECT_EQ(none->maxLimit, -999000000.0f);
  EXPECT_EQ(none->minLimit, 999000000.0f);
}

TEST_F(ScoringTest, StoresTruncateTowardZero) {
  // The weight 100 / 75 = 1.010101...b lies nearer 0x1.555556p+0 than the float
  // below it: only truncation gives 0x1.555554p+0, and the score keeps it.
  Add("  a", FactorType::HV, 100, true, 75, 0);
  Choice* x = AddChoice(choices, "  A", "X");
  AddCell(*x, "  a", 1, 1);
  const Scores s = Score(*x);
  EXPECT_EQ(s.high, 0x1.555554p+0f);
  EXPECT_EQ(s.low, 0x1.555554p+0f);
}

TEST_F(ScoringTest, TiesComeOutAsTheExchangeSortLeavesThem) {
  Add("  a", FactorType::HV, 100, true, 100, 0);
  for (auto [code, name, value] : {std::tuple{"  A", "ONE", 60.0f}, std::tuple{"  B", "TWO", 50.0f},
                                   std::tuple{"  C", "THREE", 50.0f}}) {
    AddCell(*AddChoice(choices, code, name), "  a", value, value);
  }
  buildScoreList(model, choices, totalImportance(model));
  sortScoreList(SortMode::ByHigh);
  // From THREE, TWO, ONE a stable sort would give ONE, THREE, TWO.
  EXPECT_EQ(Ranking(), (std::vector<std::string>{"ONE", "TWO", "THREE"}));
}

TEST_F(ScoringTest, EqualAveragesNeverExchange) {
  ScoreEntry p{.highScore = 60, .lowScore = 40};
  ScoreEntry q{.highScore = 70, .lowScore = 30};
  EXPECT_FALSE(RanksAbove(q, p, SortMode::ByAverage));
  EXPECT_TRUE(RanksAbove(q, p, SortMode::ByHigh));
  EXPECT_FALSE(RanksAbove(q, p, SortMode::ByLow));
  ScoreEntry r{.highScore = 60, .lowScore = 41};
  EXPECT_TRUE(RanksAbove(r, p, SortMode::ByHigh));  // equal high: low decides
  ScoreEntry t{.highScore = 61, .lowScore = 40};
  EXPECT_TRUE(RanksAbove(t, p, SortMode::ByLow));
}

TEST_F(ScoringTest, EliminatedChoiceKeepsScoreAndPlace) {
  Add("  a", FactorType::HV, 100, true, 100, 0);
  AddCell(*AddChoice(choices, "  A", "OVER"), "  a", 120, 120);
  AddCell(*AddChoice(choices, "  B", "FINE"), "  a", 90, 90);
  buildScoreList(model, choices, totalImportance(model));
  sortScoreList(SortMode::ByHigh);
  ASSERT_EQ(Ranking(), (std::vector<std::string>{"OVER", "FINE"}));
  EXPECT_TRUE(scoreList()->eliminated);
  EXPECT_NEAR(scoreList()->highScore, 120.0f, 1e-4f);
}

TEST_F(ScoringTest, EmptyModelsAndZeroTotal) {
  buildScoreList(model, choices, 0);
  EXPECT_EQ(scoreList(), nullptr);
  Choice* x = AddChoice(choices, "  A", "X");  // no factors at all
  EXPECT_EQ(Score(*x).high, 0.0f);
  Add("  a", FactorType::HV, 0, true, 10, 0);  // total importance 0: the raw sums
  AddCell(*x, "  a", 5, 5);
  const Scores s = Score(*x);
  EXPECT_EQ(s.high, 0.0f);
  EXPECT_EQ(s.low, 0.0f);
}

TEST_F(ScoringTest, ShortOfMemoryTheListStopsQuietly) {
  Add("  a", FactorType::HV, 100, true, 100, 0);
  for (const char* code : {"  A", "  B", "  C"})
    AddCell(*AddChoice(choices, code, code), "  a", 1, 1);
  {
    ScopedMemoryBudget budget(2 * sizeof(ScoreEntry));
    buildScoreList(model, choices, 100);
    EXPECT_EQ(Ranking(), (std::vector<std::string>{"  B", "  A"}));
    freeScoreList();
  }
  EXPECT_EQ(scoreList(), nullptr);
}

TEST_F(ScoringTest, PrepareScoresWorksOnTheOpenModel) {
  AddFactor(OpenModel(), {.code = "  a", .name = "Cost", .type = FactorType::LV, .importance = 40});
  AddFactor(OpenModel(), {.code = "  b", .name = "Size", .type = FactorType::HV, .importance = 60});
  for (auto [code, cost, size] : {std::tuple{"  A", 10.0f, 1.0f}, std::tuple{"  B", 20.0f, 3.0f}}) {
    Choice* c = AddChoice(OpenChoices(), code, code);
    AddCell(*c, "  a", cost, cost);
    AddCell(*c, "  b", size, size);
  }
  buildScoreList(model, choices, 1);  // an old list is discarded
  EXPECT_EQ(prepareScores(), 100.0f);
  EXPECT_EQ(findFactorByCode("  b")->maxLimit, 3.0f);
  sortScoreList(SortMode::ByHigh);
  EXPECT_EQ(Ranking(), (std::vector<std::string>{"  B", "  A"}));
  EXPECT_NEAR(scoreList()->highScore, 60.0f, 1e-5f);
  EXPECT_NEAR(scoreList()->next->highScore, 40.0f, 1e-5f);
}

}  // namespace
}  // namespace pn
