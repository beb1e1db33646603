#include "evaluation/robustness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "evaluation/compare.h"
#include "platform/memory.h"
#include "support/model_records.h"
#include "tools/model_writer.h"

namespace pn {
namespace {

class RobustnessTest : public ::testing::Test {
 protected:
  Factor* Add(std::string_view code, FactorType type, float importance, bool limited = false,
              float maxLimit = 0, float minLimit = 0, float optimal = 0) {
    return testing::AddFactorByCode(records.model, code, type, importance, limited, maxLimit,
                                    minLimit, optimal);
  }
  Choice* Choose(std::string_view code) { return AddChoice(records.choices, code, code); }

  // Two factors of equal importance on 0..10, and choices A and B with the
  // values (high, low) given for each.
  struct Value {
    float high, low;
  };
  void TwoByTwo(Value aOnA, Value aOnB, Value bOnA, Value bOnB) {
    Add("  a", FactorType::HV, 50, true, 10, 0);
    Add("  b", FactorType::HV, 50, true, 10, 0);
    Choice* a = Choose("  A");
    AddCell(*a, "  a", aOnA.high, aOnA.low);
    AddCell(*a, "  b", aOnB.high, aOnB.low);
    Choice* b = Choose("  B");
    AddCell(*b, "  a", bOnA.high, bOnA.low);
    AddCell(*b, "  b", bOnB.high, bOnB.low);
  }

  RobustnessResult Run(RobustnessOptions options = {}) {
    RobustnessResult result;
    EXPECT_TRUE(runRobustness(records.model, records.choices, options, result));
    return result;
  }

  static const ChoiceRobustness& Of(const RobustnessResult& result, std::string_view code) {
    for (const ChoiceRobustness& c : result.choices)
      if (SameCode(c.choice->code, code)) return c;
    ADD_FAILURE() << "no choice " << code;
    return result.choices.front();
  }

  static bool Within(double share, ShareInterval interval) {
    return share >= interval.low && share <= interval.high;
  }

  testing::ModelRecords records;
};

TEST(ShareIntervalTest, WilsonBounds) {
  const ShareInterval half = shareInterval(50, 100);
  EXPECT_NEAR(half.low, 0.4038, 1e-4);
  EXPECT_NEAR(half.high, 0.5962, 1e-4);
  const ShareInterval none = shareInterval(0, 10000);
  EXPECT_EQ(none.low, 0.0);
  EXPECT_NEAR(none.high, 3.84e-4, 1e-5);  // never seen is not proof of never
  const ShareInterval all = shareInterval(10000, 10000);
  EXPECT_EQ(all.high, 1.0);
  EXPECT_LT(all.low, 1.0);
}

// Without ranges or spread every draw is the evaluation itself: shares of 0
// or 1, exact, in the ranking's order, eliminated choices never ranked.
TEST_F(RobustnessTest, NoRangesGiveTheLeaderEveryDraw) {
  Add("  a", FactorType::HV, 60);
  Add("  b", FactorType::LV, 40, true, 100, 0);
  AddCell(*Choose("  A"), "  a", 5, 5);
  Choice* b = Choose("  B");
  AddCell(*b, "  a", 9, 9);
  AddCell(*b, "  b", 50, 50);
  Choice* c = Choose("  C");
  AddCell(*c, "  a", 10, 10);
  AddCell(*c, "  b", 101, 101);  // above the limit

  const RobustnessResult result = Run();
  EXPECT_TRUE(result.exact);
  EXPECT_EQ(result.drawsDone, 10000u);
  ASSERT_EQ(result.choices.size(), 3u);
  // The ranking by high score: B 68, C 59.6 (eliminated), A 0.
  const char* order[] = {"  B", "  C", "  A"};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameCode(result.choices[i].choice->code, order[i]));
  EXPECT_TRUE(result.choices[1].eliminatedInEvaluation);
  EXPECT_EQ(result.choices[1].eliminatedCount, 10000u);
  EXPECT_EQ(result.choices[0].rankCounts, (std::vector<std::uint32_t>{10000, 0, 0}));
  EXPECT_EQ(result.choices[1].rankCounts, (std::vector<std::uint32_t>{0, 0, 0}));
  EXPECT_EQ(result.choices[2].rankCounts, (std::vector<std::uint32_t>{0, 10000, 0}));
  EXPECT_EQ(result.leader, 0);
  EXPECT_EQ(result.runnerUp, 2);
  EXPECT_EQ(result.runnerUpAboveCount, 0u);
  const ShareInterval leader = result.interval(result.choices[0].rankCounts[0]);
  EXPECT_EQ(leader.low, 1.0);
  EXPECT_EQ(leader.high, 1.0);
  EXPECT_TRUE(result.choices[0].hasConfidence);
  EXPECT_EQ(result.choices[0].confidenceCount, 10000u);
  EXPECT_FALSE(result.choices[2].hasConfidence);
}

// A's doubt on one factor mirrors B's on the other: each leads half the time.
TEST_F(RobustnessTest, MirroredRangesShareTheLead) {
  TwoByTwo({10, 0}, {5, 5}, {5, 5}, {10, 0});

  const RobustnessResult result = Run();
  EXPECT_FALSE(result.exact);
  ASSERT_EQ(result.drawsDone, 10000u);
  for (const char* code : {"  A", "  B"}) {
    SCOPED_TRACE(code);
    const ChoiceRobustness& c = Of(result, code);
    EXPECT_TRUE(Within(0.5, result.interval(c.rankCounts[0])));
    EXPECT_EQ(c.rankCounts[0] + c.rankCounts[1], 10000u);
    EXPECT_EQ(c.eliminatedCount, 0u);
  }
  EXPECT_TRUE(Within(0.5, shareInterval(result.runnerUpAboveCount, result.drawsDone)));
  EXPECT_EQ(result.runnerUpAboveCount, result.choices[result.runnerUp].rankCounts[0]);
}

// A range that crosses a limit eliminates in the share of draws that fall
// beyond it: uniform on a number, one rating in so many on a scale.
TEST_F(RobustnessTest, RangesAcrossALimitEliminateTheirShare) {
  struct Case {
    const char* what;
    FactorType type;
    float maxLimit, minLimit;
    float high, low;
    double eliminated;
  };
  const Case cases[] = {
      {"price 27500 to 29500, budget 28000", FactorType::LV, 28000, 15000, 29500, 27500, 0.75},
      {"n/a to Fair on a five-step scale", FactorType::S2Hi, 5, 1, 3, 0, 0.25},
      {"Low to High entered high end first", FactorType::S1Hi, 3, 2, 1, 3, 1.0 / 3},
      {"yes or no where only yes will do", FactorType::YN, 1, 1, 1, 0, 0.5},
      {"within the limits", FactorType::HV, 100, 0, 80, 20, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ModelRecords own;
    AddFactor(own.model, {.code = "  a",
                          .name = "a",
                          .type = c.type,
                          .importance = 100,
                          .limited = true,
                          .maxLimit = c.maxLimit,
                          .minLimit = c.minLimit});
    AddCell(*AddChoice(own.choices, "  A", "A"), "  a", c.high, c.low);
    RobustnessResult result;
    ASSERT_TRUE(runRobustness(own.model, own.choices, {}, result));
    const ChoiceRobustness& choice = result.choices.at(0);
    EXPECT_TRUE(Within(c.eliminated, shareInterval(choice.eliminatedCount, result.drawsDone)))
        << choice.eliminatedCount << " of " << result.drawsDone;
    EXPECT_EQ(choice.rankCounts.at(0) + choice.eliminatedCount, result.drawsDone);
  }
}

// Every draw scores as the engine scores a model holding the drawn values
// and importances, bit for bit, eliminations included.
TEST_F(RobustnessTest, EachDrawScoresAsTheEngine) {
  GenerateModel(records.model, records.choices, 12, 20, 7);
  // Ranges on every kind of factor, one of them entered high end first.
  int n = 0;
  for (Choice* c = records.choices.choices; c != nullptr; c = c->next) {
    for (DataCell* cell = c->cells; cell != nullptr; cell = cell->next, ++n) {
      const Factor* f = FindFactor(records.model, cell->factorCode);
      if (n % 2 != 0) continue;
      if (f->maxLimit > 5) {
        cell->high = cell->low + 300;
      } else {
        cell->low = f->minLimit - 1;  // n/a and No among the draws
        cell->high = f->maxLimit;
      }
      if (n % 10 == 0) std::swap(cell->low, cell->high);
    }
  }
  computeFactorRanges(records.model, records.choices);
  int eliminations = 0;
  for (float spread : {0.0f, 25.0f}) {
    SCOPED_TRACE(spread);
    RobustnessDraws draws;
    ASSERT_TRUE(draws.prepare(records.model, records.choices, 3, spread));
    for (std::uint32_t draw : {0u, 1u, 977u}) {
      std::vector<float> scores(12);
      std::vector<std::uint8_t> eliminated(12);
      draws.scoreDraw(draw, scores, eliminated);
      // The drawn model, scored by the engine; then the model as it was.
      std::vector<std::pair<float, float>> saved;
      for (Choice* c = records.choices.choices; c != nullptr; c = c->next) {
        for (DataCell* cell = c->cells; cell != nullptr; cell = cell->next) {
          saved.emplace_back(cell->high, cell->low);
          cell->high = cell->low = draws.cellValue(draw, *cell);
        }
      }
      std::vector<float> importances;
      std::size_t f = 0;
      for (Factor* factor = records.model.factors; factor != nullptr; factor = factor->next) {
        importances.push_back(factor->importance);
        factor->importance = draws.importance(draw, f++);
      }
      const float total = totalImportance(records.model);
      std::size_t i = 0, cellIndex = 0;
      for (Choice* c = records.choices.choices; c != nullptr; c = c->next, ++i) {
        float high = 0, low = 0;
        const bool out = scoreChoice(records.model, *c, total, high, low);
        EXPECT_EQ(std::memcmp(&high, &scores[i], sizeof high), 0) << high << " " << scores[i];
        EXPECT_EQ(out, eliminated[i] != 0);
        eliminations += out ? 1 : 0;
        for (DataCell* cell = c->cells; cell != nullptr; cell = cell->next, ++cellIndex)
          std::tie(cell->high, cell->low) = saved[cellIndex];
      }
      f = 0;
      for (Factor* factor = records.model.factors; factor != nullptr; factor = factor->next)
        factor->importance = importances[f++];
      if (spread == 0.0f) {
        EXPECT_EQ(draws.importance(draw, 0), importances[0]);
      } else {
        EXPECT_NE(draws.importance(draw, 0), importances[0]);
      }
    }
  }
  EXPECT_GT(eliminations, 0);
  EXPECT_LT(eliminations, 2 * 3 * 12);
}

// Without a spread, fixed values after a range are summed once per choice;
// where that leaves two scores too close to order, the draw still ranks them
// as the engine's scores do. Choices that differ only in the order of their
// cells (so in the last bits of their sums) and in a narrow range are ranked
// draw by draw from the engine's scores and counted.
TEST_F(RobustnessTest, FixedValuesSummedOnceRankAsTheEngine) {
  constexpr int kFactors = 30, kChoices = 8;
  for (int f = 0; f < kFactors; ++f)
    Add(NthCode(static_cast<std::size_t>(f), 'a'), FactorType::HV, 3.3f + f, true, 97, 1);
  for (int c = 0; c < kChoices; ++c) {
    Choice* choice = Choose(NthCode(static_cast<std::size_t>(c), 'A'));
    for (int i = 0; i < kFactors; ++i) {
      const int f = (i * (2 * c + 1)) % kFactors;  // another order for each choice
      const float value = 1.7f + static_cast<float>((f * 37) % 90) / 3.0f;
      if (i == 1) {
        AddCell(*choice, NthCode(static_cast<std::size_t>(f), 'a'), value + 1e-4f, value);
      } else {
        AddCell(*choice, NthCode(static_cast<std::size_t>(f), 'a'), value, value);
      }
    }
  }
  const RobustnessOptions options{.draws = 2000, .seed = 5, .threads = 3};
  const RobustnessResult result = Run(options);
  ASSERT_EQ(result.choices.size(), static_cast<std::size_t>(kChoices));

  RobustnessDraws draws;
  ASSERT_TRUE(draws.prepare(records.model, records.choices, options.seed, 0.0f));
  std::vector<int> modelIndexAt;  // the result's order, as model indices
  for (const ChoiceRobustness& c : result.choices) {
    int i = 0;
    for (Choice* m = records.choices.choices; m != c.choice; m = m->next) ++i;
    modelIndexAt.push_back(i);
  }
  std::vector<std::vector<std::uint32_t>> expected(kChoices, std::vector<std::uint32_t>(kChoices));
  int reorderedByTies = 0;
  for (std::uint32_t d = 0; d < options.draws; ++d) {
    std::vector<float> scores(kChoices);
    std::vector<std::uint8_t> eliminated(kChoices);
    draws.scoreDraw(d, scores, eliminated);
    std::vector<int> order(kChoices);
    std::iota(order.begin(), order.end(), 0);  // positions in the result
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return scores[modelIndexAt[a]] > scores[modelIndexAt[b]];
    });
    for (int r = 0; r < kChoices; ++r) ++expected[order[r]][r];
    for (int r = 1; r < kChoices; ++r) {
      const float gap = scores[modelIndexAt[order[r - 1]]] - scores[modelIndexAt[order[r]]];
      if (gap > 0 && gap < 1e-4f) ++reorderedByTies;
    }
  }
  EXPECT_GT(reorderedByTies, 0);  // the sums' last bits decided some places
  for (int i = 0; i < kChoices; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(result.choices[i].rankCounts, expected[i]);
  }
}

// Every figure of a result, choices named by their codes, as bytes.
std::string ResultBytes(const RobustnessResult& r) {
  std::string out;
  auto put = [&out](const void* data, std::size_t size) {
    out.append(static_cast<const char*>(data), size);
  };
  put(&r.drawsDone, sizeof r.drawsDone);
  put(&r.stopped, sizeof r.stopped);
  put(&r.exact, sizeof r.exact);
  put(&r.runnerUpAboveCount, sizeof r.runnerUpAboveCount);
  put(&r.leader, sizeof r.leader);
  put(&r.runnerUp, sizeof r.runnerUp);
  for (const ChoiceRobustness& c : r.choices) {
    const std::uint32_t code = CodeKey(c.choice->code);
    put(&code, sizeof code);
    put(&c.eliminatedInEvaluation, sizeof c.eliminatedInEvaluation);
    put(c.rankCounts.data(), c.rankCounts.size() * sizeof c.rankCounts[0]);
    put(&c.eliminatedCount, sizeof c.eliminatedCount);
    put(c.centralImportances.data(), c.centralImportances.size() * sizeof(double));
    put(&c.confidenceCount, sizeof c.confidenceCount);
    put(&c.hasConfidence, sizeof c.hasConfidence);
  }
  return out;
}

// FNV-1a, to pin a result in a line.
std::uint64_t Digest(const std::string& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3ull;
  return hash;
}

// The same model, seed and spread give the same results, whatever the
// number of threads; another seed gives other draws.
TEST_F(RobustnessTest, ResultsDependOnTheSeedAloneNotOnThreads) {
  GenerateModel(records.model, records.choices, 40, 30);
  auto run = [&](std::uint64_t seed, unsigned threads) {
    RobustnessResult result;
    EXPECT_TRUE(runRobustness(records.model, records.choices,
                              {.draws = 3000, .seed = seed, .spread = 15.0f, .threads = threads},
                              result));
    return result;
  };
  const RobustnessResult one = run(1, 1);
  const RobustnessResult eight = run(1, 8);
  EXPECT_EQ(ResultBytes(one), ResultBytes(eight));
  EXPECT_NE(ResultBytes(one), ResultBytes(run(2, 8)));
  // The draws varied: more than one choice leads somewhere, with confidence.
  int leaders = 0;
  for (const ChoiceRobustness& c : one.choices) {
    if (c.rankCounts[0] == 0) continue;
    ++leaders;
    EXPECT_TRUE(c.hasConfidence);
    EXPECT_EQ(c.centralImportances.size(), 30u);
  }
  EXPECT_GT(leaders, 1);
}

// The results of models of several shapes, pinned: many choices of one
// factor (ties among equal values, ranges past a limit, more choices than
// ranked places), most of them without data and one with tens of thousands of
// values, fixed values after ranges, drawn importances, and damaged
// values (NaN, infinite, a range entered high end first, copies, a choice
// without data). Draws that are no whole number of blocks or lanes.
TEST_F(RobustnessTest, ResultsOfKnownModelsStayTheSame) {
  enum Variant { Generated, Unlimited, Damaged, Gathered };
  struct Case {
    const char* shape;
    std::size_t choices, factors;
    Variant variant;
    std::uint32_t draws;
    std::uint64_t seed;
    float spread;
    std::uint64_t digest;
  };
  const Case cases[] = {
      {"65535 x 1", 65535, 1, Generated, 130, 1, 0, 0xe4fd40ab62bcb7ae},
      {"65535 x 1", 65535, 1, Unlimited, 70, 1, 0, 0x9ef6269ce030344},
      {"65535 x 1", 65535, 1, Gathered, 130, 1, 0, 0x24d37e76879236fd},
      {"32767 x 2", 32767, 2, Gathered, 70, 1, 0, 0x9bfb628422076c37},
      {"3000 x 1", 3000, 1, Generated, 517, 3, 0, 0x908e55c89599730c},
      {"3000 x 1", 3000, 1, Unlimited, 517, 3, 0, 0x2564bed3eb1654c6},
      {"2000 x 2", 2000, 2, Generated, 301, 1, 0, 0x42b4dc8c9ae8ce40},
      {"2000 x 2", 2000, 2, Unlimited, 301, 1, 0, 0x6e37386d5219cd42},
      {"700 x 4", 700, 4, Unlimited, 203, 9, 0, 0xe7fffc4800d18ed9},
      {"2000 x 1", 2000, 1, Unlimited, 261, 1, 5, 0x600e91c3354d424f},
      {"300 x 6", 300, 6, Generated, 411, 2, 10, 0xa407e7a5551f5b36},
      {"60 x 5", 60, 5, Unlimited, 250, 1, 0, 0x3cdb97fd2c28bbbb},
      {"150 x 3", 150, 3, Damaged, 333, 4, 0, 0x9f272c49601d67c9},
      {"150 x 3", 150, 3, Damaged, 333, 4, 30, 0x40ef769a8985b3c},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.shape << " " << c.variant << " spread " << c.spread);
    testing::ModelRecords own;
    GenerateModel(own.model, own.choices, c.choices, c.factors, 11);
    if (c.variant == Gathered) {
      // Past the last 3-letter code the generated choices share one; a file of
      // them reads back with their cells on the first of that code.
      std::map<std::uint32_t, DataCell**> tails;
      for (Choice* choice = own.choices.choices; choice != nullptr; choice = choice->next) {
        auto [it, first] = tails.try_emplace(CodeKey(choice->code), &choice->cells);
        DataCell**& tail = it->second;
        if (!first) *tail = std::exchange(choice->cells, nullptr);
        while (*tail != nullptr) tail = &(*tail)->next;
      }
    }
    if (c.variant == Unlimited) {  // ranges past the top value lead
      for (Factor* f = own.model.factors; f != nullptr; f = f->next) f->limited = 0;
    }
    if (c.variant == Damaged) {
      int n = 0;
      for (Choice* choice = own.choices.choices; choice != nullptr; choice = choice->next, ++n) {
        DataCell* cell = choice->cells;
        if (n % 17 == 3) cell->high = cell->low = NAN;
        if (n % 23 == 5) cell->high = INFINITY;
        if (n % 7 == 1) std::swap(cell->low, cell->high);
      }
      const Choice* first = own.choices.choices;
      for (int copy = 0; copy < 3; ++copy) {
        Choice* twin = AddChoice(own.choices, NthCode(900 + copy, 'A'), "Twin");
        for (const DataCell* cell = first->cells; cell != nullptr; cell = cell->next)
          AddCell(*twin, cell->factorCode, cell->high, cell->low);
      }
      AddChoice(own.choices, NthCode(950, 'A'), "No data");
    }
    std::uint64_t digests[2] = {};
    const unsigned threads[2] = {1, 8};
    for (int t = 0; t < 2; ++t) {
      const RobustnessOptions options{
          .draws = c.draws, .seed = c.seed, .spread = c.spread, .threads = threads[t]};
      RobustnessResult result;
      ASSERT_TRUE(runRobustness(own.model, own.choices, options, result));
      digests[t] = Digest(ResultBytes(result));
    }
    EXPECT_EQ(digests[0], digests[1]);
    EXPECT_EQ(digests[0], c.digest) << std::hex << "0x" << digests[0];
  }
}

// Leader and runner-up are weighed against each other in every draw, even
// when no draw changes one of them and it lies far below the first places:
// here a NaN score, which the evaluation leaves where it stands in its
// ranking (first or second) and a draw ranks below every number, under more
// than a hundred fixed choices.
TEST_F(RobustnessTest, AFixedLeaderOrRunnerUpBelowTheFirstPlacesIsWeighed) {
  for (const bool nanLeads : {true, false}) {
    for (const bool fixedAfterTheRange : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "NaN leads " << nanLeads << ", a fixed value after "
                                        << "the range " << fixedAfterTheRange);
      testing::ModelRecords own;
      AddFactor(own.model, {.code = "  a",
                            .name = "a",
                            .type = FactorType::HV,
                            .importance = 60,
                            .limited = true,
                            .maxLimit = 100,
                            .minLimit = 0});
      AddFactor(own.model, {.code = "  b", .name = "b", .type = FactorType::HV, .importance = 40});
      auto choose = [&](std::size_t n, float high, float low) {
        Choice* choice = AddChoice(own.choices, NthCode(n, 'A'), "C");
        AddCell(*choice, "  a", high, low);
        if (fixedAfterTheRange) AddCell(*choice, "  b", 5, 5);
      };
      for (std::size_t n = 0; n < 120; ++n) {
        const float value = 10 + static_cast<float>(n) / 4;
        choose(n, value, value);
      }
      choose(120, NAN, NAN);
      // Ranked first by the evaluation; past the limit it is eliminated there,
      // and the NaN choice leads.
      choose(121, nanLeads ? 120 : 100, 90);
      RobustnessResult result;
      ASSERT_TRUE(runRobustness(own.model, own.choices, {.draws = 3000, .threads = 3}, result));
      ASSERT_GE(result.runnerUp, 0);
      const ChoiceRobustness& leader = result.choices[static_cast<std::size_t>(result.leader)];
      const ChoiceRobustness& runnerUp = result.choices[static_cast<std::size_t>(result.runnerUp)];
      const ChoiceRobustness& nan = nanLeads ? leader : runnerUp;
      EXPECT_TRUE(SameCode(nan.choice->code, NthCode(120, 'A')));
      EXPECT_EQ(nan.rankCounts[0], 0u);
      EXPECT_EQ(nan.eliminatedCount, 0u);
      EXPECT_EQ(result.runnerUpAboveCount, nanLeads ? result.drawsDone : 0u);
    }
  }
}

// The central importances lean towards what a choice is good at.
TEST_F(RobustnessTest, CentralImportancesFavourEachLeadersStrength) {
  TwoByTwo({9, 9}, {3, 3}, {3, 3}, {9, 9});
  Choose("  C");  // no data: never first

  const RobustnessResult result = Run({.spread = 20.0f});
  EXPECT_FALSE(result.exact);
  const ChoiceRobustness& ra = Of(result, "  A");
  const ChoiceRobustness& rb = Of(result, "  B");
  ASSERT_EQ(ra.centralImportances.size(), 2u);
  ASSERT_EQ(rb.centralImportances.size(), 2u);
  EXPECT_GT(ra.centralImportances[0], ra.centralImportances[1]);
  EXPECT_GT(rb.centralImportances[1], rb.centralImportances[0]);
  for (double importance : ra.centralImportances) {
    EXPECT_GE(importance, 30.0);
    EXPECT_LE(importance, 70.0);
  }
  // Under its own central importances a choice whose data are certain is
  // first in every data draw.
  EXPECT_EQ(ra.confidenceCount, result.drawsDone);
  EXPECT_TRUE(Of(result, "  C").centralImportances.empty());
  EXPECT_FALSE(Of(result, "  C").hasConfidence);
  EXPECT_EQ(ra.rankCounts[0] + rb.rankCounts[0], result.drawsDone);
}

// A stop keeps the draws done, and they are the first ones: the same
// counts as a run of that many draws.
TEST_F(RobustnessTest, AStopKeepsTheFirstDraws) {
  GenerateModel(records.model, records.choices, 30, 30);
  int calls = 0;
  RobustnessResult stopped;
  ASSERT_TRUE(runRobustness(records.model, records.choices,
                            {.draws = kMostRobustnessDraws, .threads = 4}, stopped,
                            [&](RobustnessPhase phase, std::uint64_t done, std::uint64_t total) {
                              EXPECT_EQ(phase, RobustnessPhase::Drawing);
                              EXPECT_LE(done, total);
                              return ++calls < 2;
                            }));
  EXPECT_TRUE(stopped.stopped);
  ASSERT_LT(stopped.drawsDone, kMostRobustnessDraws);
  ASSERT_GT(stopped.drawsDone, 0u);
  EXPECT_FALSE(stopped.choices[0].hasConfidence);
  RobustnessResult prefix;
  ASSERT_TRUE(runRobustness(records.model, records.choices,
                            {.draws = stopped.drawsDone, .threads = 2}, prefix));
  ASSERT_EQ(prefix.choices.size(), stopped.choices.size());
  for (std::size_t i = 0; i < prefix.choices.size(); ++i) {
    EXPECT_EQ(prefix.choices[i].rankCounts, stopped.choices[i].rankCounts);
    EXPECT_EQ(prefix.choices[i].eliminatedCount, stopped.choices[i].eliminatedCount);
  }
  EXPECT_EQ(prefix.runnerUpAboveCount, stopped.runnerUpAboveCount);
}

TEST_F(RobustnessTest, NoMemoryGivesNoResult) {
  GenerateModel(records.model, records.choices, 30, 30);
  RobustnessResult result;
  {
    ScopedMemoryBudget budget(1000);
    EXPECT_FALSE(runRobustness(records.model, records.choices, {}, result));
  }
  EXPECT_TRUE(result.choices.empty());
  EXPECT_TRUE(runRobustness(records.model, records.choices, {}, result));
  EXPECT_EQ(result.choices.size(), 30u);
}

}  // namespace
}  // namespace pn
