// The nearest whole importance on either side of a factor's own at which
// another choice leads, held against the engine's leader at every importance
// from 0 to 100.
#include "evaluation/weight_sensitivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "evaluation/compare.h"
#include "tests/advisor/advisor_fixture.h"
#include "tests/evaluation/sensitivity_reference.h"
#include "tests/support/sample_models.h"

namespace pn::test {
namespace {

// Every factor of the open model: the search finds what the brute force
// finds, and leaves the model as it was.
void ExpectEveryFactorAsTheEngineRanks() {
  const std::vector<WeightSensitivity> found = weightSensitivities();
  std::size_t k = 0;
  for (Factor* f = OpenModel().factors; f != nullptr; f = f->next, ++k) {
    SCOPED_TRACE(std::string(f->name.view()));
    const float own = f->importance;
    ASSERT_LT(k, found.size());
    EXPECT_EQ(Shown(found[k]), Shown(SensitivityByEveryImportance(*f)));
    EXPECT_EQ(std::memcmp(&f->importance, &own, sizeof own), 0);
  }
  EXPECT_EQ(k, found.size());
}

// A leads on a, B on b; raising b's importance (or lowering a's) to 50 and 40
// gives B the lead (a tie leaves the list as it was built, B first).
TEST(WeightSensitivity, FindsTheNearestImportanceOnEitherSideThatChangesTheLeader) {
  OpenModelBuilder model;
  Factor& a = model.Limited("  a", "Speed", FactorType::HV, 50, 0, 10);
  Factor& b = model.Limited("  b", "Comfort", FactorType::HV, 40, 0, 10);
  Choice& fast = model.AddChoice("  A", "FAST");
  model.Value(fast, "  a", 10);
  model.Value(fast, "  b", 0);
  Choice& soft = model.AddChoice("  B", "SOFT");
  model.Value(soft, "  a", 0);
  model.Value(soft, "  b", 10);
  ASSERT_EQ(currentLeader(), &fast);

  const WeightSensitivity forA = weightSensitivity(a);
  EXPECT_FALSE(forA.raisedTo.has_value());
  EXPECT_EQ(forA.loweredTo, 40);
  EXPECT_EQ(forA.leaderLowered, &soft);
  const WeightSensitivity forB = weightSensitivity(b);
  EXPECT_EQ(forB.raisedTo, 50);
  EXPECT_EQ(forB.leaderRaised, &soft);
  EXPECT_FALSE(forB.loweredTo.has_value());
  EXPECT_EQ(a.importance, 50.0f);
  EXPECT_EQ(b.importance, 40.0f);
}

// Where the leader's importances are not one range: near-ties, equal twins,
// totals that pass through 0, importances no int holds, values that are no
// number.
TEST(WeightSensitivity, FindsWhatTheEngineRanksWhereTheLeadComesAndGoes) {
  const float step = std::nextafter(7.0f, 8.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kNone = -99;
  struct Case {
    const char* what;
    std::vector<float> importances;          // factors "  a", "  b", ... (HV, 0 to 10)
    std::vector<std::vector<float>> values;  // per choice, per factor; kNone: no value
    std::vector<bool> eliminatedByA;         // choices given a value above a's limits
  };
  const std::vector<Case> cases = {
      {"one float step apart", {50, 30}, {{7, 3}, {step, 3}, {6, 4}}, {}},
      {"one float step apart on the other factor", {50, 30}, {{3, 7}, {3, step}, {4, 6}}, {}},
      // Only the total moves: sums one step apart give equal scores at some totals.
      {"a factor without data and sums a step apart",
       {50, 30.7f},
       {{kNone, step}, {kNone, 7}, {kNone, 6}},
       {}},
      {"equal twins", {40, 60}, {{8, 2}, {8, 2}, {2, 8}}, {}},
      {"twins and an eliminated choice between",
       {40, 60},
       {{8, 2}, {8, 2}, {5, 9}, {9, 9}},
       {false, false, false, true}},
      {"a total that passes through 0", {20, -30, -10}, {{9, 1, 5}, {1, 9, 5}, {5, 5, 9}}, {}},
      {"a total of 0 at the factor's own", {30, -30}, {{9, 1}, {1, 9}}, {}},
      {"importances no int holds", {3e9f, 2147483648.0f, -5e9f}, {{9, 1, 1}, {1, 9, 9}}, {}},
      {"an importance of no number", {nan, 50}, {{9, 1}, {1, 9}}, {}},
      {"a value of no number", {50, 50}, {{nan, 1}, {1, 9}, {9, 1}}, {}},
      // Large sums that cancel: each step's truncation is large beside the scores.
      {"sums that rise and fall again",
       {50, 3e7f, -3e7f, 1},
       {{7, 9, 9, 5}, {7, 4, 4, 5}, {7, 7, 7, 5}, {6.5f, 1, 1, 6}},
       {}},
      {"an infinite importance",
       {std::numeric_limits<float>::infinity(), 50},
       {{9, 1}, {1, 9}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenModelBuilder model;
    for (std::size_t f = 0; f < c.importances.size(); ++f) {
      const std::string code = std::string("  ") + static_cast<char>('a' + f);
      model.Limited(code, code, FactorType::HV, c.importances[f], 0, 10);
    }
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const std::string code = std::string("  ") + static_cast<char>('A' + i);
      Choice& choice = model.AddChoice(code, "CHOICE " + std::to_string(i + 1));
      for (std::size_t f = 0; f < c.values[i].size(); ++f) {
        if (c.values[i][f] == kNone) continue;
        const bool eliminated = f == 0 && i < c.eliminatedByA.size() && c.eliminatedByA[i];
        model.Value(choice, std::string("  ") + static_cast<char>('a' + f),
                    eliminated ? 11.0f : c.values[i][f]);
      }
    }
    ExpectEveryFactorAsTheEngineRanks();
  }
}

// Random small models of few distinct values, so that ties, twins and
// eliminations are common; importances of either sign, some far out.
TEST(WeightSensitivity, OnRandomModelsFindsWhatTheEngineRanks) {
  std::uint32_t state = 2027;
  auto next = [&state](std::uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  };
  const FactorType types[] = {FactorType::HV, FactorType::LV, FactorType::OV, FactorType::S2Hi,
                              FactorType::YN};
  const float importances[] = {0, 1, 7, 33.3f, 50, 99.5f, 100, -20, 150, 1e6f};
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    OpenModelBuilder model;
    const std::size_t factorCount = 1 + next(4);
    for (std::size_t f = 0; f < factorCount; ++f) {
      const std::string code = std::string("  ") + static_cast<char>('a' + f);
      const FactorType type = types[next(std::size(types))];
      const float importance = importances[next(std::size(importances))];
      if (next(3) == 0) model.Unlimited(code, code, type, importance);
      else model.Limited(code, code, type, importance, 1, 5, 3);
    }
    const std::size_t choiceCount = 1 + next(5);
    for (std::size_t i = 0; i < choiceCount; ++i) {
      Choice& choice = model.AddChoice(std::string("  ") + static_cast<char>('A' + i),
                                       "CHOICE " + std::to_string(i + 1));
      for (std::size_t f = 0; f < factorCount; ++f) {
        if (next(8) == 0) continue;                      // no data
        const float high = static_cast<float>(next(7));  // 0 and 6 lie outside 1 to 5
        model.Value(choice, std::string("  ") + static_cast<char>('a' + f), high,
                    next(4) == 0 ? std::max(0.0f, high - 1) : high);
      }
    }
    ExpectEveryFactorAsTheEngineRanks();
    if (HasFailure()) break;
  }
}

// Choices whose sums are equal in real arithmetic or a few steps apart,
// their cells added in other orders: which leads is the truncation's doing, step by step, so the
// search must bound the error of every step where it does not score exactly.
TEST(WeightSensitivity, WhereOnlyTruncationOrdersTheChoicesFindsWhatTheEngineRanks) {
  std::uint32_t state = 99;
  auto next = [&state](std::uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    OpenModelBuilder model;
    const std::size_t factorCount = 20 + next(40);
    std::vector<std::string> codes;
    for (std::size_t f = 0; f < factorCount; ++f) {
      codes.push_back(std::string(" ") + static_cast<char>('a' + f / 26 % 26) +
                      static_cast<char>('a' + f % 26));
      model.Limited(codes.back(), codes.back(), FactorType::HV,
                    static_cast<float>(next(10000)) / 97.0f, 0, 7);
    }
    std::vector<float> values;
    for (std::size_t f = 0; f < factorCount; ++f)
      values.push_back(static_cast<float>(next(700)) / 100);
    for (int i = 0; i < 3; ++i) {
      Choice& choice = model.AddChoice(std::string("  ") + static_cast<char>('A' + i),
                                       "CHOICE " + std::to_string(i + 1));
      // The same values, each choice's cells in another order.
      std::vector<std::size_t> order(factorCount);
      for (std::size_t f = 0; f < factorCount; ++f) order[f] = f;
      for (std::size_t f = factorCount - 1; f > 0 && i > 0; --f)
        std::swap(order[f], order[next(f + 1)]);
      // The first value a few steps of the sums apart: near-ties, not twins.
      const float nudge = static_cast<float>(i) * static_cast<float>(next(6)) * 1e-4f;
      for (std::size_t f : order) model.Value(choice, codes[f], values[f] + (f == 0 ? nudge : 0));
    }
    ExpectEveryFactorAsTheEngineRanks();
    if (HasFailure()) break;
  }
}

// Models generated as the benchmarks generate them, of every factor type.
TEST(WeightSensitivity, OnGeneratedModelsFindsWhatTheEngineRanks) {
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    OpenModelBuilder builder;
    GenerateModel(OpenModel(), OpenChoices(), 12 * seed, 20, seed);
    ExpectEveryFactorAsTheEngineRanks();
  }
}

// On the samples, as the engine ranks; the model is left as it was.
TEST(WeightSensitivity, OnEverySampleFindsWhatTheEngineRanks) {
  for (const std::filesystem::path& file : pn::testing::SampleModelFiles()) {
    SCOPED_TRACE(file.filename().string());
    OpenModelBuilder builder;
    ASSERT_TRUE(LoadModelFile(file.string()));
    const Choice* leader = currentLeader();
    ExpectEveryFactorAsTheEngineRanks();
    EXPECT_EQ(currentLeader(), leader);
  }
}

}  // namespace
}  // namespace pn::test
