// The advisor's shortcuts (lookups resolved once per run, trials rescored
// from the unchanged part of the sum and ruled out by a bound) against the
// plain run on random models: the same advice, line for line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "advisor/advisor_fixture.h"

namespace pn {
namespace {

// The reference the program's lookups must agree with: every lookup a walk of
// its list, every ranking the exchange sort pair by pair, every trial a full
// rescoring of the candidate. Slow on large models.
class PlainLookups final : public AdviceLookups {
 public:
  void Prepare(const Model& model, const ChoiceSet& choices) override {
    model_ = &model;
    choices_ = &choices;
  }
  ScoreEntry* SortedByHigh() override {
    exchangeSortScoreList(scoreList(), SortMode::ByHigh);
    return scoreList();
  }
  std::span<const Factor* const> FactorsOfCells(const Choice& choice) override {
    factors_.clear();
    for (const DataCell* cell = choice.cells; cell != nullptr; cell = cell->next)
      factors_.push_back(FindFactor(*model_, cell->factorCode.view()));
    return factors_;
  }
  std::span<const Holder> HoldersOf(const Factor& factor) override {
    holders_.clear();
    std::uint32_t ordinal = 0;
    for (const Choice* choice = choices_->choices; choice != nullptr;
         choice = choice->next, ++ordinal) {
      if (const DataCell* cell = FindCell(*choice, factor.code.view()))
        holders_.push_back({ordinal, cell});
    }
    return holders_;
  }
  void BeginCandidate(const ScoreEntry&, float) override {}
  // Changes the cell, rescores the candidate, undoes the change.
  bool Lifts(const ScoreEntry& candidate, DataCell& cell, std::size_t, const DataCell& changed,
             float target) override {
    const DataCell saved = cell;
    cell.high = changed.high;
    cell.low = changed.low;
    float high = 0.0f;
    float low = 0.0f;
    const bool eliminated =
        scoreChoice(*model_, *candidate.choice, totalImportance(*model_), high, low);
    cell.high = saved.high;
    cell.low = saved.low;
    return high >= target && !eliminated;
  }

 private:
  const Model* model_ = nullptr;
  const ChoiceSet* choices_ = nullptr;
  std::vector<const Factor*> factors_;
  std::vector<Holder> holders_;
};

void WriteAdvicePlainly(RowList& advice) {
  PlainLookups plain;
  writeAdviceWith(advice, plain);
}

std::vector<std::string> Advice(void (*write)(RowList&)) {
  RowList advice;
  InitList(advice);
  write(advice);
  std::vector<std::string> rows = test::RowsOf(advice);
  FreeList(advice);
  return rows;
}

std::vector<Choice*> ChoicesOf(ChoiceSet& set) {
  std::vector<Choice*> choices;
  for (Choice* c = set.choices; c != nullptr; c = c->next) choices.push_back(c);
  return choices;
}

// Runners-up made close to the leader, so that many trials land near the
// target and the bound has to be confirmed; and the untidy data a model file
// can hold: missing and repeated cells, codes no factor has, codes with a
// NUL inside, odd reals.
void Disturb(std::mt19937& random, int round) {
  std::vector<Choice*> choices = ChoicesOf(OpenChoices());
  if (choices.size() < 2) return;
  for (std::size_t i = 1; i < choices.size(); ++i) {
    if (random() % 2 != 0) continue;
    DataCell* to = choices[i]->cells;
    for (const DataCell* from = choices[0]->cells; from != nullptr && to != nullptr;
         from = from->next, to = to->next) {
      to->high = from->high;
      to->low = from->low;
    }
    // A small step down on one cell: the choice lands just below the leader.
    for (DataCell* cell = choices[i]->cells; cell != nullptr; cell = cell->next) {
      if (random() % 7 == 0) cell->low = cell->high = std::nextafter(cell->high, -1000.0f);
    }
  }
  if (round % 3 == 0) {
    // Drop a few cells, repeat one, give one a code no factor has.
    Choice& c = *choices[random() % choices.size()];
    if (c.cells != nullptr && c.cells->next != nullptr) {
      DataCell* dropped = c.cells->next;
      c.cells->next = dropped->next;
      DeleteRecord(dropped);
    }
    if (c.cells != nullptr) AddCell(c, std::string(c.cells->factorCode.chars, 3), 3.0f, 1.0f);
    AddCell(*choices[0], "zzz", 5.0f, 5.0f);
    Choice& other = *choices[random() % choices.size()];
    if (other.cells != nullptr) other.cells->factorCode.chars[1] = '\0';
  }
  if (round % 5 == 2) {
    // Factors sharing a code, as when the codes run out past 18,278: the
    // first of them is the one cells are scored with.
    Factor* first = OpenModel().factors;
    for (Factor* f = first != nullptr ? first->next : nullptr; f != nullptr; f = f->next) {
      if (random() % 3 == 0) f->code = first->code;
    }
  }
  if (round % 6 == 3) {
    // Values whose sums reach the largest float, where the stores saturate.
    Choice& c = *choices[random() % choices.size()];
    for (DataCell* cell = c.cells; cell != nullptr; cell = cell->next) {
      if (random() % 2 == 0) cell->high = cell->low = random() % 2 == 0 ? 3e38f : -3e38f;
    }
  }
  if (round % 4 == 1) {
    Choice& c = *choices[random() % choices.size()];
    if (c.cells != nullptr) c.cells->high = INFINITY;
    if (c.cells != nullptr && c.cells->next != nullptr) c.cells->next->low = NAN;
  }
}

TEST(AdvisorFastPaths, SameAdviceAsThePlainRun) {
  std::mt19937 random(1414);
  for (int round = 0; round < 60; ++round) {
    const std::size_t choices = 2 + random() % 40;
    const std::size_t factors = 1 + random() % 30;
    GenerateModel(OpenModel(), OpenChoices(), choices, factors,
                  static_cast<std::uint32_t>(round + 1));
    Disturb(random, round);
    SCOPED_TRACE("round " + std::to_string(round) + ": " + std::to_string(choices) + " x " +
                 std::to_string(factors));
    const std::vector<std::string> fast = Advice(&writeAdvice);
    const std::vector<std::string> plain = Advice(&WriteAdvicePlainly);
    ASSERT_EQ(fast, plain);
  }
  ResetOpenModel("NEW");
}

// A cell whose code has a NUL inside names its factor by the text before the
// NUL when a trial picks what to change, yet is scored only by a factor with
// all three bytes: the trial's rescoring must leave such a cell out, as the
// score list did.
TEST(AdvisorFastPaths, CellScoredOnlyByItsWholeCode) {
  using namespace std::string_view_literals;
  test::OpenModelBuilder model;
  model.Limited("a", "Speed", FactorType::HV, 5, 0, 100);
  model.Limited("b", "Room", FactorType::HV, 5, 0, 100);
  Choice& leader = model.AddChoice("  a", "Leader");
  model.Value(leader, "a", 50);
  model.Value(leader, "b", 50);
  Choice& runnerUp = model.AddChoice("  b", "Runner");
  model.Value(runnerUp, "a\0x"sv, 90);  // scored by no factor: the runner-up has 20
  model.Value(runnerUp, "b", 40);
  const std::vector<std::string> plain = Advice(&WriteAdvicePlainly);
  EXPECT_EQ(std::count(plain.begin(), plain.end(),
                       "Score analysis indicates that a first Choice ranking change will occur "
                       "if you:"),
            0);
  EXPECT_EQ(Advice(&writeAdvice), plain);
}

// Importances that add up to 0 (scores are then the sums themselves) and a
// negative one: the truncating stores lift a negative sum toward zero, so the
// runner-up reaches the leader's score with a 10% rise although the exact sum
// stays below it. The bound must leave room for that.
TEST(AdvisorFastPaths, StoresLiftingANegativeSumToTheTarget) {
  test::OpenModelBuilder model;
  model.Limited("a", "Cost", FactorType::HV, -1, 0, 100);
  model.Limited("b", "Gain", FactorType::HV, 1, 0, 100);
  Choice& leader = model.AddChoice("  a", "Leader");
  model.Value(leader, "a", 0x1.8cd04ap+5f);
  model.Value(leader, "b", 0x1.1da81p+5f);
  Choice& runnerUp = model.AddChoice("  b", "Runner");
  model.Value(runnerUp, "a", 0x1.7a71d2p+5f);
  model.Value(runnerUp, "b", 0x1.e5fa2cp+4f);
  const std::vector<std::string> plain = Advice(&WriteAdvicePlainly);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(plain.back(), " - Increase Gain by 10% for Runner");
  EXPECT_EQ(Advice(&writeAdvice), plain);
}

// A large runner-up just below the leader: the bound cannot rule the trials
// out, so they are settled on the exact sums.
TEST(AdvisorFastPaths, NearTiesOnLongChoices) {
  GenerateModel(OpenModel(), OpenChoices(), 3, 600, 5);
  std::vector<Choice*> choices = ChoicesOf(OpenChoices());
  for (std::size_t i = 1; i < choices.size(); ++i) {
    DataCell* to = choices[i]->cells;
    for (const DataCell* from = choices[0]->cells; from != nullptr;
         from = from->next, to = to->next) {
      to->high = from->high;
      to->low = from->low;
    }
  }
  choices[1]->cells->high = choices[1]->cells->low = std::nextafter(choices[1]->cells->high, -1.0f);
  const std::vector<std::string> fast = Advice(&writeAdvice);
  EXPECT_EQ(fast, Advice(&WriteAdvicePlainly));
  EXPECT_GT(fast.size(), 5u);
  ResetOpenModel("NEW");
}

// Shapes near the model file's limits, scaled down so the plain run stays
// short.
TEST(AdvisorFastPaths, ExtremeShapes) {
  for (auto [choices, factors] : {std::pair{2000, 1}, {2, 1200}, {60, 257}, {10, 1000}}) {
    SCOPED_TRACE(std::to_string(choices) + " x " + std::to_string(factors));
    GenerateModel(OpenModel(), OpenChoices(), choices, factors);
    EXPECT_EQ(Advice(&writeAdvice), Advice(&WriteAdvicePlainly));
  }
  ResetOpenModel("NEW");
}

}  // namespace
}  // namespace pn
