// The factor sort against the exchange sort it stands for, walked pair by
// pair as the factor list's sort is described: the same records, the same
// contents in the same order, ties included.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "editing/factor.h"
#include "platform/memory.h"

namespace pn {
namespace {

// The walk: for each p, for each q after it, q above p exchanges their
// contents.
void WalkedSort(std::vector<Factor>& factors) {
  for (std::size_t p = 0; p < factors.size(); ++p)
    for (std::size_t q = p + 1; q < factors.size(); ++q)
      if (factors[q].importance > factors[p].importance) std::swap(factors[p], factors[q]);
}

// Every field's bytes but the link.
bool SameContents(const Factor& a, const Factor& b) {
  Factor x = a, y = b;
  x.next = y.next = nullptr;
  return std::memcmp(&x, &y, sizeof x) == 0;
}

class FactorSort : public ::testing::Test {
 protected:
  void TearDown() override { ResetOpenModel("NEW"); }

  // `n` factors of importances from a small pool, so that ties are common
  // (and -0 beside +0, NaN from a damaged file when `odd`); each record
  // tells itself apart by its name and its reserved bytes.
  static std::vector<Factor> RandomFactors(std::mt19937& random, std::size_t n, bool odd) {
    std::vector<float> pool = {0.0f, -0.0f, 1.0f, 50.0f, 50.0f, 99.5f, 100.0f, 7.0f, 42.0f};
    if (odd) pool.insert(pool.end(), {NAN, INFINITY, -3.0f});
    const std::size_t used = 2 + random() % (pool.size() - 1);
    std::vector<Factor> factors(n);
    for (std::size_t i = 0; i < n; ++i) {
      Factor& factor = factors[i];
      SetField(factor.name, "factor " + std::to_string(i));
      factor.importance = pool[random() % used];
      factor.reserved2[0] = static_cast<std::uint8_t>(random());
      factor.optimalValue = static_cast<float>(random() % 1000);
    }
    return factors;
  }

  // The same records as the open model's factor list.
  static std::vector<Factor*> Open(const std::vector<Factor>& factors) {
    ResetOpenModel("NEW");
    std::vector<Factor*> records;
    Factor** tail = &OpenModel().factors;
    for (const Factor& factor : factors) {
      Factor* record = NewRecord<Factor>();
      *record = factor;
      record->next = nullptr;
      *tail = record;
      tail = &record->next;
      records.push_back(record);
    }
    return records;
  }
};

TEST_F(FactorSort, LeavesTheWalksOrderAndContentsOnRandomListsWithTies) {
  std::mt19937 random(23);
  for (int round = 0; round < 400; ++round) {
    const std::size_t n = std::size_t{1} + random() % (round < 350 ? 150 : 2500);
    const bool odd = round % 4 == 0;
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(n) + " factors");
    std::vector<Factor> expected = RandomFactors(random, n, odd);
    const std::vector<Factor*> records = Open(expected);
    // Twice: the second time on a list the sort itself left.
    for (int pass = 0; pass < 2; ++pass) {
      WalkedSort(expected);
      SortFactorsByImportance();
      const Factor* factor = OpenModel().factors;
      for (std::size_t i = 0; i < n; ++i, factor = factor->next) {
        ASSERT_EQ(factor, records[i]) << "the records stay in their places";
        ASSERT_TRUE(SameContents(*factor, expected[i])) << "factor " << i << ", pass " << pass;
      }
      ASSERT_EQ(factor, nullptr);
    }
  }
}

}  // namespace
}  // namespace pn
