#include "evaluation/weight_sensitivity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "evaluation/compare.h"

namespace pn {
namespace {

using LD = long double;

constexpr int kLowest = 0;
constexpr int kHighest = 100;

// At least the error of one truncating step whose result is at most
// `magnitude`: a unit in the last place of a 32-bit real there.
LD StepError(LD magnitude) {
  if (!(magnitude >= std::ldexp(1.0L, -126))) return std::ldexp(1.0L, -149);
  return std::ldexp(1.0L, std::ilogb(magnitude) - 23);
}

// The first choice of the ranking that is not eliminated.
const Choice* FirstNotEliminated(const ScoreEntry* head) {
  for (const ScoreEntry* entry = head; entry != nullptr; entry = entry->next) {
    if (!entry->eliminated) return entry->choice;
  }
  return nullptr;
}

// The engine's leader with the factor at that importance: a whole evaluation.
const Choice* LeaderAt(Factor& factor, float importance) {
  const float own = factor.importance;
  factor.importance = importance;
  const Choice* leader = currentLeader();
  factor.importance = own;
  return leader;
}

// One cell of a choice's sums as the engine adds it (cells without a factor
// add nothing and are left out).
struct Step {
  float weight;
  float highPart;
  float lowPart;
  std::uint32_t factor;  // its index in model order
  float highBefore;      // the sums before this step
  float lowBefore;
};

struct ChoiceSums {
  Choice* choice;
  std::size_t first;  // its steps: steps[first, end)
  std::size_t end;
  float high;  // the sums after the last step
  float low;
  LD largest;  // no sum of its steps, nor a step's addend, is greater in magnitude
  bool eliminated;
  std::size_t chain = 0;  // choices of the same steps (copies) share this number
};

// What one side of the factor's own importance is searched over.
struct Side {
  int from;  // the importances in order from the factor's own outwards
  int to;
  int step;
};

class Search {
 public:
  Search() : model_(OpenModel()), choiceSet_(OpenChoices()) { Baseline(); }

  WeightSensitivity For(std::size_t k);

 private:
  void Baseline();
  void NumberChains();

  // For the factor under search: what its own importance adds to each sum.
  struct Share {
    LD high = 0;  // the sum of the factor's cells' parts in the choice
    LD low = 0;
    LD spread = 0;          // the sum of their high parts' magnitudes
    std::size_t first = 0;  // the choice's first step with the factor
    bool any = false;
    LD error = 0;  // bound on the truncation error of its high sum
  };

  float WeightAt(int importance);
  LD Delta(int importance) { return LD{WeightAt(importance)} - ownWeight_; }
  LD TotalAt(int importance) const { return LD{baseTotal_} + (importance - LD{own_}); }
  // +1 or -1 when the total certainly has that sign at the importance, else 0.
  int TotalSignAt(int importance) const;
  // Whether choice c certainly ranks strictly below the leader when the total
  // has that sign, the factor's weight having moved by `delta`.
  bool Below(std::size_t c, LD delta, int sign, LD total) const;
  std::optional<std::pair<int, const Choice*>> SearchSide(const Side& side);
  // The same over importances at which the total has that sign (0: may be 0).
  std::optional<std::pair<int, const Choice*>> SearchRun(const Side& run, int sign);
  // The leader with the factor at that importance, the choices that may rank
  // first there scored as the engine scores them.
  const Choice* ExactLeaderAt(int importance, const std::vector<std::size_t>& rivals);

  Model& model_;
  ChoiceSet& choiceSet_;
  std::vector<Factor*> factors_;
  std::vector<ChoiceSums> choices_;
  std::vector<Step> steps_;
  std::vector<std::vector<std::uint32_t>> stepsOf_;  // each factor's steps, by choice
  std::vector<float> totalBefore_;                   // the total before each factor is added
  LD largestTotal_ = 0;
  float baseTotal_ = 0;
  bool wild_ = false;  // not every number finite: the whole evaluation decides everything
  std::size_t leader_ = 0;
  const Choice* leaderChoice_ = nullptr;
  // The sums of each chain of steps at the importance last scored exactly,
  // where `scored` is that pass's number.
  struct ChainSums {
    float high = 0;
    float low = 0;
    std::uint64_t scored = 0;
  };
  std::vector<ChainSums> chains_;
  std::uint64_t pass_ = 0;

  // The factor under search.
  std::size_t k_ = 0;
  float own_ = 0;
  float ownWeight_ = 0;
  std::array<float, kHighest + 1> weights_{};
  std::array<bool, kHighest + 1> weightKnown_{};
  std::vector<Share> shares_;
  LD totalError_ = 0;
};

void Search::Baseline() {
  const float total = prepareScores();  // also the unlimited factors' ranges
  sortScoreList(SortMode::ByHigh);
  leaderChoice_ = FirstNotEliminated(scoreList());
  freeScoreList();
  baseTotal_ = total;
  wild_ = !std::isfinite(total);

  std::unordered_map<const Factor*, std::uint32_t> indexOf;
  for (Factor* f = model_.factors; f != nullptr; f = f->next) {
    indexOf.emplace(f, static_cast<std::uint32_t>(factors_.size()));
    totalBefore_.push_back(0.0f);
    factors_.push_back(f);
  }
  float running = 0.0f;
  for (std::size_t k = 0; k < factors_.size(); ++k) {
    totalBefore_[k] = running;
    running = static_cast<float>(LD{running} + factors_[k]->importance);
    largestTotal_ =
        std::max({largestTotal_, std::fabs(LD{running}), std::fabs(LD{factors_[k]->importance})});
    wild_ = wild_ || !std::isfinite(factors_[k]->importance);
  }

  stepsOf_.assign(factors_.size(), {});
  const ScopedFactorIndex index(model_);
  for (Choice* choice = choiceSet_.choices; choice != nullptr; choice = choice->next) {
    ChoiceSums sums{choice, steps_.size(), 0, 0.0f, 0.0f, 0, false};
    float high = 0.0f, low = 0.0f;
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next) {
      const Factor* factor = FindFactor(model_, cell->factorCode);
      if (factor == nullptr) continue;
      const CellContribution c = cellContribution(*factor, *cell);
      const std::uint32_t f = indexOf.at(factor);
      stepsOf_[f].push_back(static_cast<std::uint32_t>(steps_.size()));
      steps_.push_back({c.weight, c.highPart, c.lowPart, f, high, low});
      high = addWeighted(high, c.weight, c.highPart);
      low = addWeighted(low, c.weight, c.lowPart);
      sums.eliminated = sums.eliminated || c.eliminates;
      sums.largest =
          std::max({sums.largest, std::fabs(LD{high}), std::fabs(LD{low}),
                    std::fabs(LD{c.weight} * c.highPart), std::fabs(LD{c.weight} * c.lowPart)});
      wild_ = wild_ || !std::isfinite(c.weight) || !std::isfinite(c.highPart) ||
              !std::isfinite(c.lowPart) || !std::isfinite(high) || !std::isfinite(low);
    }
    sums.end = steps_.size();
    sums.high = high;
    sums.low = low;
    if (choice == leaderChoice_) leader_ = choices_.size();
    choices_.push_back(sums);
  }
  NumberChains();
}

void Search::NumberChains() {
  // Equal steps give equal sums at every importance: copies of a choice are
  // scored once.
  auto same = [this](const ChoiceSums& a, const ChoiceSums& b) {
    if (a.end - a.first != b.end - b.first) return false;
    for (std::size_t i = 0; i < a.end - a.first; ++i) {
      const Step& x = steps_[a.first + i];
      const Step& y = steps_[b.first + i];
      if (x.factor != y.factor || std::memcmp(&x.weight, &y.weight, sizeof x.weight) != 0 ||
          std::memcmp(&x.highPart, &y.highPart, sizeof x.highPart) != 0 ||
          std::memcmp(&x.lowPart, &y.lowPart, sizeof x.lowPart) != 0)
        return false;
    }
    return true;
  };
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> byHash;  // first choice of each chain
  for (std::size_t c = 0; c < choices_.size(); ++c) {
    ChoiceSums& sums = choices_[c];
    std::uint64_t hash = 1469598103934665603ULL;
    auto mix = [&hash](const void* bytes, std::size_t size) {
      for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ULL;
    };
    for (std::size_t s = sums.first; s < sums.end; ++s) {
      mix(&steps_[s].factor, sizeof steps_[s].factor);
      mix(&steps_[s].highPart, sizeof steps_[s].highPart);
    }
    std::vector<std::size_t>& candidates = byHash[hash];
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&](std::size_t other) { return same(choices_[other], sums); });
    if (found != candidates.end()) {
      sums.chain = choices_[*found].chain;
    } else {
      sums.chain = chains_.size();
      chains_.emplace_back();
      candidates.push_back(c);
    }
  }
}

float Search::WeightAt(int importance) {
  if (!weightKnown_[importance]) {
    Factor probe = *factors_[k_];
    probe.next = nullptr;
    probe.importance = static_cast<float>(importance);
    weights_[importance] = cellContribution(probe, DataCell{}).weight;
    weightKnown_[importance] = true;
  }
  return weights_[importance];
}

int Search::TotalSignAt(int importance) const {
  const LD total = TotalAt(importance);
  if (total > totalError_) return 1;
  if (total < -totalError_) return -1;
  return 0;
}

bool Search::Below(std::size_t c, LD delta, int sign, LD total) const {
  const Share& rival = shares_[c];
  const Share& lead = shares_[leader_];
  const LD rivalHigh = LD{choices_[c].high} + delta * rival.high;
  const LD leadHigh = LD{choices_[leader_].high} + delta * lead.high;
  const LD spread = rival.error + lead.error;
  const LD largest = std::max(std::fabs(rivalHigh), std::fabs(leadHigh)) + spread;
  // Sums this far apart stay apart once scaled and truncated to a score...
  const LD apart = largest * 0x1p-21L + (std::fabs(total) + totalError_) * 0x1p-140L;
  // ...unless the scores are so large that truncation saturates them.
  const LD least = std::fabs(total) - totalError_;
  if (!(least > 0) || largest * 100 >= least * 0x1p126L) return false;
  if (sign > 0) return rivalHigh + spread + apart < leadHigh;
  return rivalHigh - spread - apart > leadHigh;
}

const Choice* Search::ExactLeaderAt(int importance, const std::vector<std::size_t>& rivals) {
  Factor& factor = *factors_[k_];
  const float own = factor.importance;
  factor.importance = static_cast<float>(importance);
  const float total = totalImportance(model_);
  factor.importance = own;
  const float weight = WeightAt(importance);

  // The engine's list holds the choices in reverse model order; the entries
  // keep that order among themselves.
  std::vector<std::size_t> order(rivals);
  order.push_back(leader_);
  std::sort(order.begin(), order.end(), std::greater<>());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  std::vector<ScoreEntry> entries(order.size());
  ++pass_;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const ChoiceSums& sums = choices_[order[i]];
    const Share& share = shares_[order[i]];
    ChainSums& chain = chains_[sums.chain];
    if (chain.scored != pass_) {
      chain = {sums.high, sums.low, pass_};
      if (share.any) {
        chain.high = steps_[share.first].highBefore;
        chain.low = steps_[share.first].lowBefore;
        for (std::size_t s = share.first; s < sums.end; ++s) {
          const Step& step = steps_[s];
          const float w = step.factor == k_ ? weight : step.weight;
          chain.high = addWeighted(chain.high, w, step.highPart);
          chain.low = addWeighted(chain.low, w, step.lowPart);
        }
      }
    }
    entries[i] = {sums.choice, scorePercent(chain.high, total), scorePercent(chain.low, total),
                  i + 1 < order.size() ? &entries[i + 1] : nullptr, sums.eliminated};
  }
  sortScoreList(entries.data(), SortMode::ByHigh);
  return FirstNotEliminated(entries.data());
}

std::optional<std::pair<int, const Choice*>> Search::SearchSide(const Side& side) {
  const LD largestDelta = std::max(std::fabs(Delta(side.from)), std::fabs(Delta(side.to)));
  for (std::size_t c = 0; c < choices_.size(); ++c) {
    Share& share = shares_[c];
    if (!share.any) {
      share.error = 0;
      continue;
    }
    // Both the sum at the factor's own importance and the one at another are
    // truncated at every step from the factor's first cell on.
    // The shares themselves are summed in extended precision.
    const LD moved = share.spread * largestDelta;
    share.error = 2 * static_cast<LD>(choices_[c].end - share.first) *
                      StepError(2 * (choices_[c].largest + moved)) +
                  std::ldexp(moved, -40);
  }
  const LD reach =
      2 * (largestTotal_ + std::max(std::fabs(LD{own_}), LD{kHighest}) + std::fabs(LD{own_}));
  totalError_ = 2 * static_cast<LD>(factors_.size() - k_) * StepError(reach);

  // The side in runs of importances at which the total has one sign, or may
  // be 0: the estimate of the total is linear, so there are at most three.
  for (int from = side.from;;) {
    const int sign = TotalSignAt(from);
    int to = from;
    while (to != side.to && TotalSignAt(to + side.step) == sign) to += side.step;
    if (auto found = SearchRun({from, to, side.step}, sign)) return found;
    if (to == side.to) return std::nullopt;
    from = to + side.step;
  }
}

std::optional<std::pair<int, const Choice*>> Search::SearchRun(const Side& run, int sign) {
  if (sign == 0) {
    // A total at or near 0: any score may change its place; the whole
    // evaluation decides.
    for (int w = run.from; w != run.to + run.step; w += run.step) {
      const Choice* leader = LeaderAt(*factors_[k_], static_cast<float>(w));
      if (leader != leaderChoice_) return std::pair{w, leader};
    }
    return std::nullopt;
  }
  // The choices that may rank with or above the leader somewhere in the run:
  // rivals for the lead (not eliminated), and all of them, as eliminated
  // choices ranked above the leader's equals change the order of those. The
  // estimates are linear: what holds at both ends holds between them.
  std::vector<std::size_t> rivals, near;
  for (std::size_t c = 0; c < choices_.size(); ++c) {
    if (c == leader_) continue;
    if (Below(c, Delta(run.from), sign, TotalAt(run.from)) &&
        Below(c, Delta(run.to), sign, TotalAt(run.to)))
      continue;
    near.push_back(c);
    if (!choices_[c].eliminated) rivals.push_back(c);
  }
  if (rivals.empty()) return std::nullopt;

  std::vector<std::size_t> here;
  for (int w = run.from; w != run.to + run.step; w += run.step) {
    const LD delta = Delta(w);
    const LD total = TotalAt(w);
    const bool contested = std::any_of(
        rivals.begin(), rivals.end(), [&](std::size_t c) { return !Below(c, delta, sign, total); });
    if (!contested) continue;
    here.clear();
    for (std::size_t c : near) {
      if (!Below(c, delta, sign, total)) here.push_back(c);
    }
    const Choice* leader = ExactLeaderAt(w, here);
    if (leader != leaderChoice_) return std::pair{w, leader};
  }
  return std::nullopt;
}

WeightSensitivity Search::For(std::size_t k) {
  Factor& factor = *factors_[k];
  WeightSensitivity result;
  result.factor = &factor;
  const float own = factor.importance;
  // Eliminations do not depend on importances: without a leader there is none
  // anywhere. There is no nearest importance to one that is no number.
  if (leaderChoice_ == nullptr || std::isnan(own)) return result;

  // The whole importances above and below the factor's own, nearest first;
  // the bounds are worked out in real arithmetic, so no importance overflows.
  const double above = own < kLowest ? kLowest : std::floor(static_cast<double>(own)) + 1;
  const double below = own > kHighest ? kHighest : std::ceil(static_cast<double>(own)) - 1;
  std::vector<Side> sides;
  if (above <= kHighest) sides.push_back({static_cast<int>(above), kHighest, 1});
  if (below >= kLowest) sides.push_back({static_cast<int>(below), kLowest, -1});

  k_ = k;
  own_ = own;
  weightKnown_.fill(false);
  if (!wild_) {
    Factor probe = factor;
    probe.next = nullptr;
    ownWeight_ = cellContribution(probe, DataCell{}).weight;
    shares_.assign(choices_.size(), Share{});
    std::size_t c = 0;
    for (std::uint32_t s : stepsOf_[k]) {
      while (!(s < choices_[c].end)) ++c;  // the steps are in choice order
      Share& share = shares_[c];
      if (!share.any) share.first = s, share.any = true;
      share.high += steps_[s].highPart;
      share.low += steps_[s].lowPart;
      share.spread += std::fabs(LD{steps_[s].highPart});
    }
  }

  for (const Side& side : sides) {
    std::optional<std::pair<int, const Choice*>> found;
    if (wild_) {
      for (int w = side.from; w != side.to + side.step && !found; w += side.step) {
        const Choice* leader = LeaderAt(factor, static_cast<float>(w));
        if (leader != leaderChoice_) found = std::pair{w, leader};
      }
    } else {
      found = SearchSide(side);
    }
    if (!found) continue;
    if (side.step > 0) {
      result.raisedTo = found->first, result.leaderRaised = found->second;
    } else {
      result.loweredTo = found->first, result.leaderLowered = found->second;
    }
  }
  return result;
}

}  // namespace

const Choice* currentLeader() {
  prepareScores();
  sortScoreList(SortMode::ByHigh);
  const Choice* leader = FirstNotEliminated(scoreList());
  freeScoreList();
  return leader;
}

std::vector<WeightSensitivity> weightSensitivities() {
  Search search;
  std::vector<WeightSensitivity> found;
  std::size_t k = 0;
  for (Factor* f = OpenModel().factors; f != nullptr; f = f->next) found.push_back(search.For(k++));
  return found;
}

WeightSensitivity weightSensitivity(Factor& factor) {
  Search search;
  std::size_t k = 0;
  for (Factor* f = OpenModel().factors; f != &factor; f = f->next) ++k;
  return search.For(k);
}

}  // namespace pn
