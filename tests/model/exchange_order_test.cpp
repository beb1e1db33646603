// The exchange sort's order found from the ranks alone, against the walk
// over positions: for each p, for each q after it, q above p exchanges them.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "model/exchange_order.h"

namespace pn {
namespace {

// Any number of classes, from all keys equal to all distinct.
TEST(ExchangeSortOrder, IsTheWalksOrderForAnyRanks) {
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    const std::size_t n = std::size_t{1} + random() % 400;
    const std::uint32_t classes = 1 + random() % static_cast<std::uint32_t>(n);
    std::vector<std::uint32_t> ranks(n);
    for (std::uint32_t& rank : ranks) rank = random() % classes;
    std::vector<std::uint32_t> walked(n);
    for (std::uint32_t i = 0; i < n; ++i) walked[i] = i;
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t q = p + 1; q < n; ++q)
        if (ranks[walked[q]] < ranks[walked[p]]) std::swap(walked[p], walked[q]);
    // Gaps in the ranks are closed first, as RanksOf gives them.
    const std::vector<std::uint32_t> dense =
        RanksOf(std::span<const std::uint32_t>(ranks), std::less<std::uint32_t>());
    ASSERT_EQ(ExchangeSortOrder(dense), walked) << "round " << round;
  }
}

}  // namespace
}  // namespace pn
