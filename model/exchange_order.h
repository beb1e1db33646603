// The order an exchange sort leaves a list in, found without its quadratic
// walk. The walk: for each entry p from the head, for each entry q after p, if
// q's key is greater than p's, the two exchange contents. It is not stable,
// and lists sorted with it (factors by importance, the ranking) must come out
// exactly as it leaves them, ties included.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

namespace pn {

// `rankOf` holds, for each entry in list order, the rank of its key among the
// distinct keys (0 for the greatest). The result holds, for each place in
// the sorted list, the list position of the entry the walk leaves there.
// O(n log n). Throws std::bad_alloc when there is no room for its scratch.
std::vector<std::uint32_t> ExchangeSortOrder(std::span<const std::uint32_t> rankOf);

// The ranks of keys ordered by `greater`, a strict weak order (two keys of
// which neither is greater are equal), as ExchangeSortOrder takes them.
template <class Key, class Greater>
std::vector<std::uint32_t> RanksOf(std::span<const Key> keys, Greater greater) {
  std::vector<std::uint32_t> byKey(keys.size());
  std::iota(byKey.begin(), byKey.end(), 0u);
  std::sort(byKey.begin(), byKey.end(),
            [&](std::uint32_t a, std::uint32_t b) { return greater(keys[a], keys[b]); });
  std::vector<std::uint32_t> ranks(keys.size());
  std::uint32_t rank = 0;
  for (std::size_t i = 0; i < byKey.size(); ++i) {
    if (i > 0 && greater(keys[byKey[i - 1]], keys[byKey[i]])) ++rank;
    ranks[byKey[i]] = rank;
  }
  return ranks;
}

}  // namespace pn
