#include "evaluation/compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory.h"
#include "tools/model_writer.h"

namespace pn {
namespace {

// A model of its own per test; the open model is used only where the engine's
// open-model entry points are under test.
class ScoringTest : public testing::Test {
 protected:
  void TearDown() override {
    freeScoreList();
    ResetChoiceSet(choices, "");
    ResetModel(model, "");
    ResetOpenModel("NEW");
  }

  Factor* Add(std::string_view code, FactorType type, float importance, bool limited = false,
              float maxLimit = 0, float minLimit = 0, float optimal = 0) {
    return AddFactor(model, {.code = code, .name = code, .type = type, .importance = importance,
                             .limited = limited, .maxLimit = maxLimit, .minLimit = minLimit,
                             .optimalValue = optimal});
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

}  // namespace
}  // namespace pn
