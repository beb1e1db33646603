// The engine's shortcuts against the plain procedures they stand in for, on
// random lists and generated models: the same result, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "evaluation/compare.h"
#include "tools/model_writer.h"

namespace pn {
namespace {

// A score list of `n` entries whose scores come from a small pool, so that
// ties (and -0 beside +0) are common; `odd` adds infinities and NaN.
// `byHighOnly` lines the entries up by high score alone, low scores in any
// order: in order by the first key yet not by the second. `nanHighs` puts
// NaN among the high scores only.
class ListPair {
 public:
  ListPair(std::mt19937& random, std::size_t n, bool odd, bool byHighOnly = false,
           bool nanHighs = false)
      : choices_(n), fast_(n), plain_(n) {
    std::vector<float> pool = {0.0f, -0.0f, 12.5f, 50.0f, 50.0f, 99.75f, 100.0f, -3.25f, 7.0f};
    if (odd) pool.insert(pool.end(), {INFINITY, -INFINITY, NAN});
    const std::size_t used = 2 + random() % pool.size();
    for (std::size_t i = 0; i < n; ++i) {
      ScoreEntry& e = fast_[i];
      e.choice = &choices_[i];
      e.highScore = pool[random() % std::min(used, pool.size())];
      e.lowScore = pool[random() % std::min(used, pool.size())];
      if (nanHighs && random() % 4 == 0) e.highScore = NAN;
      e.eliminated = random() % 3 == 0;
      e.next = i + 1 < n ? &fast_[i + 1] : nullptr;
    }
    if (byHighOnly) {
      std::vector<ScoreEntry> lined(fast_);
      std::stable_sort(lined.begin(), lined.end(), [](const ScoreEntry& a, const ScoreEntry& b) {
        return a.highScore > b.highScore;
      });
      for (std::size_t i = 0; i < n; ++i) {
        lined[i].next = fast_[i].next;
        fast_[i] = lined[i];
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      plain_[i] = fast_[i];
      plain_[i].next = i + 1 < n ? &plain_[i + 1] : nullptr;
    }
  }
  void Sort(SortMode mode) {
    sortScoreList(&fast_[0], mode);
    exchangeSortScoreList(&plain_[0], mode);
  }
  void ExpectSame() const {
    for (std::size_t i = 0; i < fast_.size(); ++i) {
      ASSERT_EQ(fast_[i].choice, plain_[i].choice) << "entry " << i;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(fast_[i].highScore),
                std::bit_cast<std::uint32_t>(plain_[i].highScore));
      ASSERT_EQ(std::bit_cast<std::uint32_t>(fast_[i].lowScore),
                std::bit_cast<std::uint32_t>(plain_[i].lowScore));
      ASSERT_EQ(fast_[i].eliminated, plain_[i].eliminated);
    }
  }

 private:
  std::vector<Choice> choices_;
  std::vector<ScoreEntry> fast_;
  std::vector<ScoreEntry> plain_;
};

TEST(FastPaths, SortLeavesTheExchangeSortsOrderTiesIncluded) {
  std::mt19937 random(14);
  for (int round = 0; round < 300; ++round) {
    const std::size_t n = std::size_t{1} + random() % (round < 250 ? 120 : 1500);
    const bool odd = round % 5 == 0;
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(n) + " entries");
    ListPair lists(random, n, odd, !odd && round % 5 == 1);
    // Each mode on what the previous one left, as the screens and the advisor do.
    for (SortMode mode : {SortMode::ByHigh, SortMode::ByHigh, SortMode::ByLow, SortMode::ByAverage,
                          SortMode::ByHigh}) {
      lists.Sort(mode);
      lists.ExpectSame();
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

// A NaN high score is the first key by high and by average: the entry stays
// where it stands and the others are sorted around it.
TEST(FastPaths, EntriesWithANanFirstKeyStayPutAndTheRestSortAsTheWalkSortsThem) {
  std::mt19937 random(15);
  for (int round = 0; round < 100; ++round) {
    const std::size_t n = std::size_t{33} + random() % 400;
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(n) + " entries");
    ListPair lists(random, n, false, false, true);
    for (SortMode mode : {SortMode::ByHigh, SortMode::ByAverage, SortMode::ByLow}) {
      lists.Sort(mode);
      lists.ExpectSame();
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST(FastPaths, GeneratedModelsRankAsTheExchangeSortRanksThem) {
  // Few factors give many equal scores; the list starts in reverse model order.
  for (auto [choices, factors] : {std::pair{400, 1}, {300, 2}, {120, 9}}) {
    GenerateModel(OpenModel(), OpenChoices(), choices, factors, 7);
    prepareScores();
    std::vector<ScoreEntry> copy;
    for (const ScoreEntry* e = scoreList(); e != nullptr; e = e->next) copy.push_back(*e);
    for (std::size_t i = 0; i < copy.size(); ++i)
      copy[i].next = i + 1 < copy.size() ? &copy[i + 1] : nullptr;
    sortScoreList(SortMode::ByHigh);
    exchangeSortScoreList(&copy[0], SortMode::ByHigh);
    std::size_t i = 0;
    for (const ScoreEntry* e = scoreList(); e != nullptr; e = e->next, ++i) {
      ASSERT_EQ(e->choice, copy[i].choice) << choices << " x " << factors << ", entry " << i;
    }
    freeScoreList();
  }
  ResetOpenModel("NEW");
}

}  // namespace
}  // namespace pn
