#include "model/exchange_order.h"

#include <numeric>

namespace pn {

namespace {

// Counts over positions 0 .. size-1 (a Fenwick tree).
class Counts {
 public:
  explicit Counts(std::size_t size) : tree_(size + 1, 0) {}
  // Every position holding 1.
  static Counts Ones(std::size_t size) {
    Counts counts(size);
    for (std::size_t i = 1; i <= size; ++i) counts.tree_[i] = static_cast<int>(i & (~i + 1));
    return counts;
  }
  void Add(std::size_t position, int amount) {
    for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += amount;
  }
  // The sum over the positions before `position`.
  std::uint32_t Before(std::size_t position) const {
    int sum = 0;
    for (std::size_t i = position; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return static_cast<std::uint32_t>(sum);
  }
  // The position p at which the sum up to and including p first exceeds
  // `k`: with counts of 0 and 1, the k-th (0-based) position holding 1.
  std::size_t Find(std::uint32_t k) const {
    std::size_t position = 0;
    std::size_t step = 1;
    while (step * 2 < tree_.size()) step *= 2;
    int left = static_cast<int>(k);
    for (; step > 0; step /= 2) {
      if (position + step < tree_.size() && tree_[position + step] <= left) {
        position += step;
        left -= tree_[position];
      }
    }
    return position;
  }

 private:
  std::vector<int> tree_;
};

}  // namespace

// What the walk does to one class K of equal keys: the pass that places an
// entry greater than K moves at most one member of K (the first entry not
// below K, when it belongs to K, goes to where the first greater entry
// stood). Seen from K, each such pass takes the first greater entry away
// and, once a member of K has been met, moves the front member of K's
// leading run to that run's end. So K's members come out as a ring: each
// member is put at the ring's back as it is met in list order, after the
// ring has turned by one for every greater entry between it and the member
// before; the ring then turns once more for every greater entry after the
// last member. Turning is moving the ring's start, and putting a member at
// the back is inserting it at the start's index; where the insertions end
// up is found afterwards, latest first, each taking the free slot its index
// names among those the later ones left.
std::vector<std::uint32_t> ExchangeSortOrder(std::span<const std::uint32_t> rankOf) {
  const std::size_t n = rankOf.size();
  std::vector<std::uint32_t> order(n);
  if (n == 0) return order;
  const std::size_t classes = *std::max_element(rankOf.begin(), rankOf.end()) + std::size_t{1};
  // Where each class starts in the result: the number of greater entries.
  std::vector<std::uint32_t> classStart(classes + 1, 0);
  for (std::uint32_t rank : rankOf) ++classStart[rank + 1];
  std::partial_sum(classStart.begin(), classStart.end(), classStart.begin());
  // How many greater entries stand before each position, and each class's
  // members in list order.
  std::vector<std::uint32_t> greaterBefore(n);
  std::vector<std::uint32_t> members(n);
  {
    Counts met(classes);
    std::vector<std::uint32_t> next(classStart.begin(), classStart.end() - 1);
    for (std::size_t p = 0; p < n; ++p) {
      greaterBefore[p] = met.Before(rankOf[p]);
      met.Add(rankOf[p], 1);
      members[next[rankOf[p]]++] = static_cast<std::uint32_t>(p);
    }
  }
  std::vector<std::uint32_t> insertedAt;
  std::vector<std::uint32_t> ring;
  for (std::size_t c = 0; c < classes; ++c) {
    const std::span<const std::uint32_t> member(members.data() + classStart[c],
                                                classStart[c + 1] - classStart[c]);
    const std::size_t m = member.size();
    if (m == 1) {  // a key of its own
      order[classStart[c]] = member[0];
      continue;
    }
    insertedAt.resize(m);
    // 32-bit arithmetic: a division per member is most of the work here.
    std::uint32_t start = 0;
    for (std::uint32_t i = 0; i < m; ++i) {
      if (i > 0) {
        const std::uint32_t turn = greaterBefore[member[i]] - greaterBefore[member[i - 1]];
        start = turn < i - start ? start + turn : (start + turn) % i;
      }
      insertedAt[i] = start;
      start = start + 1 == i + 1 ? 0 : start + 1;
    }
    start =
        (start + (classStart[c] - greaterBefore[member[m - 1]])) % static_cast<std::uint32_t>(m);
    ring.resize(m);
    Counts free = Counts::Ones(m);
    for (std::size_t i = m; i-- > 0;) {
      const std::size_t slot = free.Find(insertedAt[i]);
      free.Add(slot, -1);
      ring[slot] = member[i];
    }
    for (std::size_t t = 0; t < m; ++t) {
      order[classStart[c] + t] = ring[start];
      start = start + 1 == m ? 0 : start + 1;
    }
  }
  return order;
}

}  // namespace pn
