#include "evaluation/robustness.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "evaluation/compare.h"
#include "platform/memory.h"
#include "ui/strings.h"

namespace pn {

namespace {

using robustness_draws::mix;
using robustness_draws::streamOffset;
using robustness_draws::uniform;

// The key of a draw from the seed's own key (mix(seed)), as drawKey makes it.
inline std::uint64_t DrawKey(std::uint64_t seedKey, std::uint32_t draw) {
  return mix(seedKey + (std::uint64_t{draw} + 1) * robustness_draws::kDrawStep);
}

// A value drawn between `low` and low + span (truncated toward zero, which
// keeps it between the two ends).
inline float DrawnBetween(float low, float span, double u) {
  return static_cast<float>(static_cast<double>(low) + u * span);
}

// One step of a choice's running sum, as the engine takes it (addWeighted):
// the product of two floats is exact in a double, and truncating the double
// sum to a float truncates the exact sum, as the long double sum does.
inline float AddWeighted(float sum, float weight, float part) {
  return static_cast<float>(static_cast<double>(sum) +
                            static_cast<double>(weight) * static_cast<double>(part));
}
// The engine's sum x 100 / total, by the same argument.
inline float Percent(float sum, float total) {
  return total != 0.0f ? static_cast<float>(static_cast<double>(sum) * 100.0 / total) : sum;
}

// Draws worked on side by side: the steps of one choice's sum depend on each
// other, the same step of several draws does not.
constexpr int kLanes = 8;
constexpr std::uint32_t kBlockDraws = 64;  // a unit of work, and of the progress
static_assert(kBlockDraws % kLanes == 0);

enum class OpKind : std::uint8_t { Fixed, Drawn, Rating };

// One cell of a choice, from its first drawn cell on (every cell with a
// spread, as the weights then change from draw to draw).
struct Op {
  float low = 0.0f;   // drawn: the lower end; rating: the first rating
  float span = 0.0f;  // drawn: the width; rating: the number of ratings
  float part = 0.0f;  // fixed: the cell's high part
  float minLimit = 0.0f;
  float maxLimit = 0.0f;
  float optimalValue = 0.0f;
  float diff = 0.0f;
  std::uint32_t factor = 0;  // model order
  std::uint64_t offset = 0;  // drawn: the stream's offset
  OpKind kind = OpKind::Fixed;
  ScoringGroup group = ScoringGroup::Zero;
};

struct ChoicePlan {
  std::uint32_t firstOp = 0;
  std::uint32_t opCount = 0;
  float prefixSum = 0.0f;             // the cells before the first op
  bool alwaysEliminated = false;      // by a cell that is not drawn
  std::uint32_t rankingPosition = 0;  // in the evaluation's ranking
  // Without a spread, fixed cells after a drawn one are summed once: the
  // draws then walk the drawn cells only (from firstDrawn) and know the
  // engine's score to within a bound, which the ranking of a draw settles
  // with the engine's own sum where two bounds meet.
  bool bounded = false;
  // Every step of the sum adds a part of 0 or more when the choice is not
  // eliminated: the engine's truncating sum can then only fall short.
  bool addsUp = false;
  std::uint32_t firstDrawn = 0;
  std::uint32_t drawnCount = 0;
  double fixedSum = 0.0;        // of the fixed cells among the ops
  double fixedMagnitude = 0.0;  // the sum of their sizes
};

// The engine's running sum: a float, truncated at every step.
struct ExactSum {
  float sum = 0.0f;
  void Add(float weight, float part) { sum = AddWeighted(sum, weight, part); }
};
// The same steps without truncation, and the size of what they add up to.
// Each truncating step moves the engine's sum by less than 2^-23 of it, so k
// steps from a start s0 end within k x 2^-23 x (|s0| + magnitude) of it.
struct BoundedSum {
  double sum = 0.0;
  double magnitude = 0.0;
  void Add(float weight, float part) {
    const double step = static_cast<double>(weight) * static_cast<double>(part);
    sum += step;
    magnitude += std::fabs(step);
  }
};

bool IsRatingType(FactorType type) {
  switch (type) {
    case FactorType::S1Hi:
    case FactorType::S1Lo:
    case FactorType::S2Hi:
    case FactorType::S2Lo:
    case FactorType::YN:
    case FactorType::NY: return true;
    default: return false;
  }
}

// The part of a single value v, as cellContribution computes it for a cell
// whose two ends are v.
inline float PartOf(const Op& op, float v) {
  switch (op.group) {
    case ScoringGroup::HighBest: return v - op.minLimit;
    case ScoringGroup::LowBest: return op.maxLimit - v;
    case ScoringGroup::Optimal:
      return static_cast<float>(static_cast<long double>(op.diff) -
                                std::fabs(static_cast<long double>(v) - op.optimalValue));
    case ScoringGroup::Zero: break;
  }
  return 0.0f;
}

// Whether every value of a drawn cell that does not eliminate its choice has
// a part of 0 or more. Such a value lies within the factor's range, where
// only an optimum too far from it gives less.
bool AddsUp(const Op& op) {
  if (op.group != ScoringGroup::Optimal) return true;
  const float low = std::max(op.low, op.minLimit);
  const float high = std::min(op.low + op.span, op.maxLimit);
  return PartOf(op, low) >= 0.0f && PartOf(op, high) >= 0.0f;
}

// The value a drawn cell takes in the draw of `key`.
inline float DrawnValue(const Op& op, std::uint64_t key) {
  const double u = uniform(key, op.offset);
  if (op.kind == OpKind::Rating) return op.low + std::floor(static_cast<float>(u * op.span));
  return DrawnBetween(op.low, op.span, u);
}

// A score as an ordered key: higher score first, then the evaluation's order.
// NaN ranks below every number; -0 and +0 are one score, as for the engine.
inline std::uint64_t RankKey(float score, std::uint32_t rankingPosition) {
  std::uint32_t bits = 0;
  if (!std::isnan(score)) {
    if (score == 0.0f) score = 0.0f;
    std::memcpy(&bits, &score, sizeof bits);
    bits = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
  }
  return (std::uint64_t{bits} << 32) | (0xFFFFFFFFu - rankingPosition);
}

bool MemoryFor(std::size_t bytes) { return MemoryAvailable(bytes); }

}  // namespace

struct RobustnessDraws::Plan {
  std::uint64_t seedKey = 0;
  std::size_t factorCount = 0;
  std::vector<float> importances;     // the model's, in model order
  std::vector<float> importanceLow;   // the range an importance is drawn in
  std::vector<float> importanceSpan;  // 0: not drawn
  std::vector<float> diffs;
  std::vector<std::uint8_t> emptyRange;  // weight 0
  std::vector<Op> ops;
  std::vector<const DataCell*> opCells;  // the cell of each op
  std::vector<Op> drawnOps;              // the drawn ones of bounded choices
  std::vector<ChoicePlan> choices;       // model order
  std::vector<Choice*> choiceRecords;
  std::size_t drawnCells = 0;
  bool drawsImportances = false;
  bool anyBounded = false;

  bool varies() const { return drawnCells != 0 || drawsImportances; }

  float drawnImportance(std::uint64_t key, std::size_t factor) const {
    if (importanceSpan[factor] == 0.0f) return importances[factor];
    return DrawnBetween(importanceLow[factor], importanceSpan[factor],
                        uniform(key, streamOffset(drawnCells + factor)));
  }
  float weight(float importance, std::size_t factor) const {
    return emptyRange[factor] != 0 ? 0.0f : importance / diffs[factor];
  }

  // The weights of every factor for each lane ([factor x kLanes + lane]) and
  // the lanes' totals. Lanes without a draw (keys past the last) take any.
  void drawWeights(const std::uint64_t* keys, float* weights, float* totals) const {
    for (int lane = 0; lane < kLanes; ++lane) totals[lane] = 0.0f;
    for (std::size_t f = 0; f < factorCount; ++f) {
      for (int lane = 0; lane < kLanes; ++lane) {
        const float importance = drawnImportance(keys[lane], f);
        totals[lane] = totals[lane] + importance;
        weights[f * kLanes + lane] = weight(importance, f);
      }
    }
  }
  // The same for one set of importances in every lane.
  void fixedWeights(const std::vector<float>& given, float* weights, float* totals) const {
    float total = 0.0f;
    for (std::size_t f = 0; f < factorCount; ++f) {
      total = total + given[f];
      const float w = weight(given[f], f);
      for (int lane = 0; lane < kLanes; ++lane) weights[f * kLanes + lane] = w;
    }
    for (int lane = 0; lane < kLanes; ++lane) totals[lane] = total;
  }

  // The ops of a choice in `lanes` draws: the sums go on, and a drawn value
  // outside its factor's limits marks the draw's choice eliminated. Weights
  // are [factor x kLanes + lane].
  template <int lanes, class Sum>
  static void Walk(const Op* op, const Op* end, const std::uint64_t* keys, const float* weights,
                   Sum* sums, bool* out) {
    for (; op != end; ++op) {
      const float* w = weights + std::size_t{op->factor} * kLanes;
      if (op->kind == OpKind::Fixed) {
        for (int lane = 0; lane < lanes; ++lane) sums[lane].Add(w[lane], op->part);
        continue;
      }
      for (int lane = 0; lane < lanes; ++lane) {
        const float v = DrawnValue(*op, keys[lane]);
        out[lane] = out[lane] || v < op->minLimit || v > op->maxLimit;
        sums[lane].Add(w[lane], PartOf(*op, v));
      }
    }
  }

  // The scores of one choice in each lane's draw, as the engine gives them,
  // and whether it is eliminated.
  template <int lanes = kLanes>
  void scoreLanes(const ChoicePlan& choice, const std::uint64_t* keys, const float* weights,
                  const float* totals, float* scores, std::uint8_t* eliminated) const {
    ExactSum sums[lanes];
    bool out[lanes];
    for (int lane = 0; lane < lanes; ++lane) {
      sums[lane].sum = choice.prefixSum;
      out[lane] = choice.alwaysEliminated;
    }
    const Op* first = ops.data() + choice.firstOp;
    Walk<lanes>(first, first + choice.opCount, keys, weights, sums, out);
    for (int lane = 0; lane < lanes; ++lane) {
      scores[lane] = Percent(sums[lane].sum, totals[lane]);
      eliminated[lane] = out[lane] ? 1 : 0;
    }
  }

  // A bounded choice's scores from its drawn cells, each as the two ends
  // between which the engine's score lies (infinite when the sums are not
  // finite), and whether it is eliminated.
  void boundLanes(const ChoicePlan& choice, const std::uint64_t* keys, const float* weights,
                  const float* totals, double* lowEnds, double* highEnds,
                  std::uint8_t* eliminated) const {
    BoundedSum sums[kLanes];
    bool out[kLanes];
    for (int lane = 0; lane < kLanes; ++lane) {
      sums[lane].sum = static_cast<double>(choice.prefixSum) + choice.fixedSum;
      sums[lane].magnitude = std::fabs(choice.prefixSum) + choice.fixedMagnitude;
      out[lane] = choice.alwaysEliminated;
    }
    const Op* first = drawnOps.data() + choice.firstDrawn;
    Walk<kLanes>(first, first + choice.drawnCount, keys, weights, sums, out);
    // k steps, each off by less than 2^-23 of a sum below the magnitude (and
    // that little more); the double sum here is off by far less.
    const double k = choice.opCount;
    const double perMagnitude = k * 0x1p-23 * (1.0 + k * 0x1p-22);
    const double ownRounding = (k + 4.0) * 0x1p-50;
    for (int lane = 0; lane < kLanes; ++lane) {
      const double total = totals[lane];
      const double scale = total != 0.0 ? 100.0 / std::fabs(total) : 1.0;
      const double score = total != 0.0 ? sums[lane].sum * 100.0 / total : sums[lane].sum;
      const double magnitude = sums[lane].magnitude * scale;
      // The score's own truncation to a float, and the smallest float step.
      const double below = perMagnitude * magnitude + 0x1p-22 * std::fabs(score) + 0x1p-140;
      const double above = ownRounding * magnitude + 0x1p-140;
      const bool fallsShort = choice.addsUp && total >= 0.0;
      lowEnds[lane] = score - below - (fallsShort ? 0.0 : above);
      highEnds[lane] = score + above + (fallsShort ? 0.0 : below);
      if (!std::isfinite(lowEnds[lane]) || !std::isfinite(highEnds[lane])) {
        lowEnds[lane] = -INFINITY;
        highEnds[lane] = INFINITY;
      }
      eliminated[lane] = out[lane] ? 1 : 0;
    }
  }

  // Without a spread: a choice with fixed cells among its ops sums them once.
  void Bound(ChoicePlan& plan) {
    plan.firstDrawn = static_cast<std::uint32_t>(drawnOps.size());
    plan.addsUp = plan.prefixSum >= 0.0f;
    for (std::uint32_t i = plan.firstOp; i < plan.firstOp + plan.opCount; ++i) {
      const Op& op = ops[i];
      const float w = weight(importances[op.factor], op.factor);
      plan.addsUp =
          plan.addsUp && w >= 0.0f && (op.kind == OpKind::Fixed ? op.part >= 0.0f : AddsUp(op));
      if (op.kind != OpKind::Fixed) {
        drawnOps.push_back(op);
        continue;
      }
      const double step = static_cast<double>(w) * op.part;
      plan.fixedSum += step;
      plan.fixedMagnitude += std::fabs(step);
      plan.bounded = true;
    }
    plan.drawnCount = static_cast<std::uint32_t>(drawnOps.size()) - plan.firstDrawn;
    if (!plan.bounded) drawnOps.resize(plan.firstDrawn);
    anyBounded = anyBounded || plan.bounded;
  }

  bool prepare(const Model& model, const ChoiceSet& set, std::uint64_t seed, float spread);
};

bool RobustnessDraws::Plan::prepare(const Model& model, const ChoiceSet& set, std::uint64_t seed,
                                    float spread) {
  seedKey = mix(seed);
  std::vector<const Factor*> factorRecords;
  for (const Factor* f = model.factors; f != nullptr; f = f->next) factorRecords.push_back(f);
  factorCount = factorRecords.size();
  std::size_t cellCount = 0;
  std::size_t choiceCount = 0;
  for (const Choice* c = set.choices; c != nullptr; c = c->next) {
    ++choiceCount;
    for (const DataCell* cell = c->cells; cell != nullptr; cell = cell->next) ++cellCount;
  }
  if (!MemoryFor(cellCount * (2 * sizeof(Op) + sizeof(void*)) +
                 choiceCount * (sizeof(ChoicePlan) + sizeof(void*)) + factorCount * 24))
    return false;

  importances.resize(factorCount);
  importanceLow.resize(factorCount);
  importanceSpan.assign(factorCount, 0.0f);
  diffs.resize(factorCount);
  emptyRange.resize(factorCount);
  drawsImportances = false;
  for (std::size_t f = 0; f < factorCount; ++f) {
    const Factor& factor = *factorRecords[f];
    importances[f] = factor.importance;
    diffs[f] = factor.maxLimit - factor.minLimit;
    emptyRange[f] = factor.minLimit == factor.maxLimit ? 1 : 0;
    if (spread > 0.0f) {
      // An importance whose spread does not meet 0..100 (a damaged file) is
      // kept as it stands.
      const float low = std::max(factor.importance - spread, 0.0f);
      const float high = std::min(factor.importance + spread, 100.0f);
      if (low < high) {
        importanceLow[f] = low;
        importanceSpan[f] = high - low;
        drawsImportances = true;
      }
    }
  }

  // Factor by code as the engine finds it, and its place in model order.
  const ScopedFactorIndex index(model);
  ops.clear();
  opCells.clear();
  drawnOps.clear();
  anyBounded = false;
  choices.clear();
  choiceRecords.clear();
  drawnCells = 0;
  // Factor ordinals by record, found once: a walk per cell would be quadratic.
  std::vector<std::pair<const Factor*, std::uint32_t>> ordinals;
  ordinals.reserve(factorCount);
  for (std::size_t f = 0; f < factorCount; ++f)
    ordinals.emplace_back(factorRecords[f], static_cast<std::uint32_t>(f));
  std::sort(ordinals.begin(), ordinals.end());
  auto ordinalOf = [&](const Factor* factor) {  // FindFactor gives a factor of the list
    return std::lower_bound(ordinals.begin(), ordinals.end(),
                            std::pair<const Factor*, std::uint32_t>{factor, 0})
        ->second;
  };

  for (Choice* c = set.choices; c != nullptr; c = c->next) {
    ChoicePlan plan;
    plan.firstOp = static_cast<std::uint32_t>(ops.size());
    bool started = spread > 0.0f && drawsImportances;  // every cell then
    for (const DataCell* cell = c->cells; cell != nullptr; cell = cell->next) {
      const Factor* factor = FindFactor(model, cell->factorCode);
      if (factor == nullptr) continue;  // adds nothing, eliminates nothing
      const CellContribution contribution = cellContribution(*factor, *cell);
      // Two ends that differ, both finite: a range to draw in (also when
      // entered high end first).
      const bool drawn =
          cell->low != cell->high && std::isfinite(cell->low) && std::isfinite(cell->high);
      if (!drawn && !started) {
        plan.prefixSum = addWeighted(plan.prefixSum, contribution.weight, contribution.highPart);
        plan.alwaysEliminated = plan.alwaysEliminated || contribution.eliminates;
        continue;
      }
      started = true;
      Op op;
      op.minLimit = factor->minLimit;
      op.maxLimit = factor->maxLimit;
      op.optimalValue = factor->optimalValue;
      op.factor = ordinalOf(factor);
      op.diff = diffs[op.factor];
      op.group = scoringGroup(factor->type);
      if (!drawn) {
        op.kind = OpKind::Fixed;
        op.part = contribution.highPart;
        plan.alwaysEliminated = plan.alwaysEliminated || contribution.eliminates;
      } else {
        const float low = std::min(cell->low, cell->high);
        const float high = std::max(cell->low, cell->high);
        op.offset = streamOffset(drawnCells++);
        op.kind = OpKind::Drawn;
        op.low = low;
        op.span = high - low;
        if (IsRatingType(factor->type)) {
          const float first = std::ceil(low);
          const float count = std::floor(high) - first + 1.0f;
          if (count >= 1.0f) {
            op.kind = OpKind::Rating;
            op.low = first;
            op.span = count;
          }
        }
      }
      ops.push_back(op);
      opCells.push_back(cell);
    }
    plan.opCount = static_cast<std::uint32_t>(ops.size()) - plan.firstOp;
    if (!drawsImportances) Bound(plan);
    choices.push_back(plan);
    choiceRecords.push_back(c);
  }
  return true;
}

RobustnessDraws::RobustnessDraws() : plan_(std::make_unique<Plan>()) {}
RobustnessDraws::~RobustnessDraws() = default;

bool RobustnessDraws::prepare(const Model& model, const ChoiceSet& choices, std::uint64_t seed,
                              float spread) {
  try {
    return plan_->prepare(model, choices, seed, spread);
  } catch (const std::bad_alloc&) { return false; }
}

float RobustnessDraws::cellValue(std::uint32_t draw, const DataCell& cell) const {
  const Plan& p = *plan_;
  for (std::size_t i = 0; i < p.ops.size(); ++i) {
    if (p.opCells[i] != &cell) continue;
    if (p.ops[i].kind == OpKind::Fixed) break;
    return DrawnValue(p.ops[i], DrawKey(p.seedKey, draw));
  }
  return cell.high;
}

float RobustnessDraws::importance(std::uint32_t draw, std::size_t factorIndex) const {
  return plan_->drawnImportance(DrawKey(plan_->seedKey, draw), factorIndex);
}

void RobustnessDraws::scoreDraw(std::uint32_t draw, std::span<float> scores,
                                std::span<std::uint8_t> eliminated) const {
  const Plan& p = *plan_;
  std::uint64_t keys[kLanes];
  for (int lane = 0; lane < kLanes; ++lane) keys[lane] = DrawKey(p.seedKey, draw);
  std::vector<float> weights(p.factorCount * kLanes);
  float totals[kLanes];
  p.drawWeights(keys, weights.data(), totals);
  float laneScores[kLanes];
  std::uint8_t laneOut[kLanes];
  for (std::size_t c = 0; c < p.choices.size() && c < scores.size() && c < eliminated.size(); ++c) {
    p.scoreLanes(p.choices[c], keys, weights.data(), totals, laneScores, laneOut);
    scores[c] = laneScores[0];
    eliminated[c] = laneOut[0];
  }
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kProgressEvery = std::chrono::milliseconds(30);

// Runs process(worker, item) for items 0, 1, ... on `workers` threads, the
// calling one (worker 0) among them, which reports after its items (so a
// stop keeps at least its first). Items are taken in order and every item
// taken is finished, so a stop leaves the first n done; returns n.
std::uint32_t RunItems(std::uint32_t items, unsigned workers,
                       const std::function<void(unsigned worker, std::uint32_t item)>& process,
                       const std::function<bool(std::uint64_t done)>& report) {
  std::atomic<std::uint32_t> next{0};
  std::atomic<std::uint64_t> done{0};
  std::atomic<bool> stop{false};
  // Worker 0's; the first report comes after its first item, so keys typed
  // ahead (Esc) are seen before the other workers can take every item.
  Clock::time_point lastReport{};
  auto work = [&](unsigned worker) {
    for (;;) {
      if (stop.load(std::memory_order_relaxed)) return;
      const std::uint32_t item = next.fetch_add(1, std::memory_order_relaxed);
      if (item >= items) return;
      process(worker, item);
      done.fetch_add(1, std::memory_order_relaxed);
      if (worker != 0) continue;
      const Clock::time_point now = Clock::now();
      if (now - lastReport < kProgressEvery) continue;
      lastReport = now;
      if (report && !report(done.load(std::memory_order_relaxed)))
        stop.store(true, std::memory_order_relaxed);
    }
  };
  const int roundingMode = std::fegetround();
  std::vector<std::thread> threads;
  for (unsigned worker = 1; worker < workers; ++worker) {
    try {
      threads.emplace_back([&, worker] {
        std::fesetround(roundingMode);  // the program's truncating arithmetic
        work(worker);
      });
    } catch (const std::system_error&) { break; }  // fewer threads do the same work
  }
  work(0);
  for (std::thread& thread : threads) thread.join();
  return std::min(next.load(), items);
}

// A choice's score in a draw, known to within the bound.
struct Standing {
  double low;  // the engine's score lies between the two; one when settled
  double high;
  std::uint32_t position;  // in the evaluation's ranking
  std::uint32_t choice;
};

// What one thread works with. Scores, their ends and eliminations are those
// of the choices that vary, [varying choice x kLanes + lane].
struct Scratch {
  std::vector<float> scores;
  std::vector<double> lowEnds;  // of bounded choices' scores
  std::vector<double> highEnds;
  std::vector<Standing> standings;
  std::vector<std::uint8_t> eliminated;
  std::vector<float> weights;               // [factor x kLanes + lane]
  std::vector<std::uint64_t> best[kLanes];  // rank keys of the first places of each draw
  std::vector<std::uint32_t> places;        // [draw of the block x places]
  std::vector<std::uint8_t> placeCounts;
  std::vector<std::uint32_t> eliminatedCounts;  // per varying choice
  std::uint64_t runnerUpAbove = 0;
};

class Analysis {
 public:
  Analysis(RobustnessDraws::Plan& plan, const RobustnessOptions& options, RobustnessResult& result)
      : plan_(plan), options_(options), result_(result) {}

  // The evaluation's ranking first: it orders ties and names the leader.
  void RankTheEvaluation(const Model& model);
  bool Run(const RobustnessProgress& progress);

 private:
  void DrawBlock(Scratch& scratch, std::uint32_t block);
  void RankExact(Scratch& s, std::uint32_t group, std::uint32_t lanes);
  std::size_t RankSettled(Scratch& s, std::uint32_t lane, std::uint64_t key, float total,
                          std::uint32_t* places);
  void CountBlock(Scratch& scratch, std::uint32_t first, std::uint32_t count);
  void ScoreTheFixedChoices();
  // The choice (model index) of a rank key.
  std::uint32_t ChoiceOf(std::uint64_t rankKey) const {
    return order_[0xFFFFFFFFu - static_cast<std::uint32_t>(rankKey)];
  }
  // A choice's score and whether it is eliminated, in one lane's draw.
  float ScoreIn(const Scratch& s, std::size_t choice, std::uint32_t lane) const {
    return isFixed_[choice] != 0 ? fixedScores_[choice]
                                 : s.scores[std::size_t{varyingSlot_[choice]} * kLanes + lane];
  }
  bool OutIn(const Scratch& s, std::size_t choice, std::uint32_t lane) const {
    return isFixed_[choice] != 0
               ? fixedOut_[choice] != 0
               : s.eliminated[std::size_t{varyingSlot_[choice]} * kLanes + lane] != 0;
  }
  void OneRanking();
  void CentralImportances();
  void Confidence(const RobustnessProgress& progress);
  void Assemble();

  RobustnessDraws::Plan& plan_;
  RobustnessOptions options_;
  RobustnessResult& result_;
  std::size_t choiceCount_ = 0;
  std::size_t places_ = 0;
  unsigned workers_ = 1;
  std::vector<std::uint32_t> order_;  // model indices in the evaluation's order
  std::vector<std::uint8_t> eliminatedInEvaluation_;
  int leader_ = -1, runnerUp_ = -1;  // model indices
  // A choice whose score is the same in every draw (no drawn value, no drawn
  // importance) is scored once. The draws score the others and rank them with
  // the first places of the fixed ones: no fixed choice below those can place.
  std::vector<std::uint8_t> isFixed_;            // per choice
  std::vector<float> fixedScores_;               // per choice, where fixed
  std::vector<std::uint8_t> fixedOut_;           // eliminated, where fixed
  std::vector<std::uint32_t> varying_;           // the other choices
  std::vector<std::uint32_t> varyingSlot_;       // per choice: its place in varying_
  std::vector<std::uint32_t> varyingPositions_;  // in the evaluation's ranking
  std::vector<std::uint32_t> fixedFirst_;        // at most places_, in ranking order
  std::vector<std::uint64_t> fixedFirstKeys_;
  std::vector<std::uint32_t> fixedPair_;  // leader and runner-up when fixed, not among them
  bool fixedFull_ = false;                // fixedFirst_ holds places_ choices
  float fixedLastScore_ = 0.0f;
  std::vector<Scratch> scratch_;
  std::mutex countsMutex_;
  std::vector<std::uint32_t> rankCounts_;  // [choice x place]
  std::uint32_t FirstCount(std::size_t choice) const { return rankCounts_[choice * places_]; }
  std::vector<std::int32_t> leaders_;  // per draw: the choice ranked first, or -1
  std::vector<std::uint32_t> eliminatedCounts_;
  std::uint64_t runnerUpAbove_ = 0;
  std::uint32_t drawsDone_ = 0;
  std::vector<std::vector<double>> central_;  // per choice: empty, or per factor
  std::vector<std::uint32_t> confidence_;
  std::vector<std::uint8_t> hasConfidence_;
};

void Analysis::RankTheEvaluation(const Model& model) {
  const ScopedFactorIndex index(model);  // a walk of the factors per value would be quadratic
  const std::size_t n = plan_.choices.size();
  const float total = totalImportance(model);
  std::vector<ScoreEntry> entries(n);
  ScoreEntry* head = nullptr;
  for (std::size_t c = 0; c < n; ++c) {  // prepended, as buildScoreList does
    ScoreEntry& entry = entries[c];
    entry.choice = plan_.choiceRecords[c];
    entry.eliminated = scoreChoice(model, *entry.choice, total, entry.highScore, entry.lowScore);
    entry.next = head;
    head = &entry;
  }
  sortScoreList(head, SortMode::ByHigh);
  std::vector<std::pair<const Choice*, std::uint32_t>> indexOf;
  indexOf.reserve(n);
  for (std::size_t c = 0; c < n; ++c)
    indexOf.emplace_back(plan_.choiceRecords[c], static_cast<std::uint32_t>(c));
  std::sort(indexOf.begin(), indexOf.end());
  order_.clear();
  eliminatedInEvaluation_.assign(n, 0);
  std::uint32_t position = 0;
  for (const ScoreEntry* e = head; e != nullptr; e = e->next, ++position) {
    const auto it = std::lower_bound(indexOf.begin(), indexOf.end(),
                                     std::pair<const Choice*, std::uint32_t>{e->choice, 0});
    const std::uint32_t c = it->second;
    order_.push_back(c);
    plan_.choices[c].rankingPosition = position;
    eliminatedInEvaluation_[c] = e->eliminated ? 1 : 0;
    if (e->eliminated) continue;
    if (leader_ < 0) {
      leader_ = static_cast<int>(c);
    } else if (runnerUp_ < 0) {
      runnerUp_ = static_cast<int>(c);
    }
  }
}

// The ranking of one lane's draw into the scratch's place list for that draw.
void Analysis::CountBlock(Scratch& s, std::uint32_t first, std::uint32_t count) {
  std::lock_guard<std::mutex> lock(countsMutex_);
  for (std::uint32_t d = 0; d < count; ++d) {
    const std::uint32_t* places = s.places.data() + std::size_t{d} * places_;
    const std::uint8_t filled = s.placeCounts[d];
    for (std::uint32_t r = 0; r < filled; ++r) ++rankCounts_[places[r] * places_ + r];
    leaders_[first + d] = filled != 0 ? static_cast<std::int32_t>(places[0]) : -1;
  }
}

void Analysis::DrawBlock(Scratch& s, std::uint32_t block) {
  const std::uint32_t first = block * kBlockDraws;
  const std::uint32_t count = std::min(kBlockDraws, options_.draws - first);
  float totals[kLanes];
  if (!plan_.drawsImportances) plan_.fixedWeights(plan_.importances, s.weights.data(), totals);
  for (std::uint32_t group = 0; group < count; group += kLanes) {
    std::uint64_t keys[kLanes];
    for (int lane = 0; lane < kLanes; ++lane)
      keys[lane] = DrawKey(plan_.seedKey, first + group + static_cast<std::uint32_t>(lane));
    if (plan_.drawsImportances) plan_.drawWeights(keys, s.weights.data(), totals);
    for (std::size_t j = 0; j < varying_.size(); ++j) {
      const ChoicePlan& choice = plan_.choices[varying_[j]];
      const std::size_t at = j * kLanes;
      if (choice.bounded) {
        plan_.boundLanes(choice, keys, s.weights.data(), totals, s.lowEnds.data() + at,
                         s.highEnds.data() + at, s.eliminated.data() + at);
      } else {
        plan_.scoreLanes(choice, keys, s.weights.data(), totals, s.scores.data() + at,
                         s.eliminated.data() + at);
      }
    }
    const std::uint32_t lanes = std::min<std::uint32_t>(kLanes, count - group);
    for (std::size_t j = 0; j < varying_.size(); ++j)
      for (std::uint32_t lane = 0; lane < lanes; ++lane)
        s.eliminatedCounts[j] += s.eliminated[j * kLanes + lane];
    if (!plan_.anyBounded) {
      RankExact(s, group, lanes);
      continue;
    }
    for (std::uint32_t lane = 0; lane < lanes; ++lane) {
      const std::uint32_t d = group + lane;
      std::uint32_t* places = s.places.data() + std::size_t{d} * places_;
      s.placeCounts[d] =
          static_cast<std::uint8_t>(RankSettled(s, lane, keys[lane], totals[lane], places));
    }
  }
  CountBlock(s, first, count);
}

// The rankings of a group's draws when every score is the engine's: their
// first places, and whether the runner-up ranks above the leader.
void Analysis::RankExact(Scratch& s, std::uint32_t group, std::uint32_t lanes) {
  // Each draw's best keys so far, the least of them in front: most keys are
  // below it. One pass over the choices serves every draw of the group.
  for (std::uint32_t lane = 0; lane < lanes; ++lane) {
    s.best[lane].assign(fixedFirstKeys_.begin(), fixedFirstKeys_.end());
    std::make_heap(s.best[lane].begin(), s.best[lane].end(), std::greater<>());
  }
  for (std::size_t j = 0; j < varying_.size(); ++j) {
    const float* scores = s.scores.data() + j * kLanes;
    const std::uint8_t* out = s.eliminated.data() + j * kLanes;
    for (std::uint32_t lane = 0; lane < lanes; ++lane) {
      if (out[lane] != 0) continue;
      const std::uint64_t key = RankKey(scores[lane], varyingPositions_[j]);
      std::vector<std::uint64_t>& best = s.best[lane];
      if (best.size() < places_) {
        best.push_back(key);
        std::push_heap(best.begin(), best.end(), std::greater<>());
      } else if (key > best.front()) {
        std::pop_heap(best.begin(), best.end(), std::greater<>());
        best.back() = key;
        std::push_heap(best.begin(), best.end(), std::greater<>());
      }
    }
  }
  for (std::uint32_t lane = 0; lane < lanes; ++lane) {
    std::vector<std::uint64_t>& best = s.best[lane];
    std::sort_heap(best.begin(), best.end(), std::greater<>());  // best first
    std::uint32_t* places = s.places.data() + std::size_t{group + lane} * places_;
    for (std::size_t r = 0; r < best.size(); ++r) places[r] = ChoiceOf(best[r]);
    s.placeCounts[group + lane] = static_cast<std::uint8_t>(best.size());
    if (runnerUp_ >= 0) {
      const std::size_t l = static_cast<std::size_t>(leader_);
      const std::size_t r = static_cast<std::size_t>(runnerUp_);
      const auto key = [&](std::size_t c) {
        return RankKey(ScoreIn(s, c, lane), plan_.choices[c].rankingPosition);
      };
      if (!OutIn(s, r, lane) && (OutIn(s, l, lane) || key(r) > key(l))) ++s.runnerUpAbove;
    }
  }
}

namespace {

// Higher score first (NaN last), then the evaluation's order. A standing
// not settled is ordered by its low end: nothing it is compared with reaches
// into its bounds.
bool Before(const Standing& a, const Standing& b) {
  const bool aNumber = !std::isnan(a.low);
  if (aNumber != !std::isnan(b.low)) return aNumber;
  if (aNumber && a.low != b.low) return a.low > b.low;
  return a.position < b.position;
}

}  // namespace

// The same when some scores are known between two ends. Standings whose ends
// overlap are settled with the engine's own sum where their order matters
// (the first places, leader against runner-up), so that those come out as
// the engine's scores order them.
std::size_t Analysis::RankSettled(Scratch& s, std::uint32_t lane, std::uint64_t key, float total,
                                  std::uint32_t* places) {
  auto settle = [&](Standing& standing) {
    float score = 0.0f;
    std::uint8_t out = 0;
    plan_.scoreLanes<1>(plan_.choices[standing.choice], &key, s.weights.data() + lane, &total,
                        &score, &out);
    standing.low = standing.high = score;
  };
  std::vector<Standing>& standings = s.standings;
  standings.clear();
  for (std::size_t j = 0; j < varying_.size(); ++j) {
    const std::uint32_t c = varying_[j];
    const std::size_t i = j * kLanes + lane;
    if (s.eliminated[i] != 0) continue;
    Standing standing{s.scores[i], s.scores[i], plan_.choices[c].rankingPosition, c};
    if (plan_.choices[c].bounded) {
      standing.low = s.lowEnds[i];
      standing.high = s.highEnds[i];
      if (std::isinf(standing.low) || std::isinf(standing.high)) settle(standing);
    }
    const bool pair = static_cast<int>(c) == leader_ || static_cast<int>(c) == runnerUp_;
    if (fixedFull_ && standing.high < fixedLastScore_ && !pair) continue;
    standings.push_back(standing);
  }
  for (const auto* fixed : {&fixedFirst_, &fixedPair_}) {
    for (const std::uint32_t c : *fixed)
      standings.push_back({fixedScores_[c], fixedScores_[c], plan_.choices[c].rankingPosition, c});
  }
  // Groups of overlapping standings: by high end, highest first, each that
  // reaches the lowest low end of the group so far joins it. The groups
  // after the first places matter only when they hold leader and runner-up.
  const auto numbers = std::partition(standings.begin(), standings.end(),
                                      [](const Standing& a) { return !std::isnan(a.low); });
  std::sort(standings.begin(), numbers,
            [](const Standing& a, const Standing& b) { return a.high > b.high; });
  const auto isPair = [&](const Standing& a) {
    return static_cast<int>(a.choice) == leader_ || static_cast<int>(a.choice) == runnerUp_;
  };
  for (auto group = standings.begin(); group != numbers;) {
    double lowest = group->low;
    auto end = group + 1;
    int pair = isPair(*group) ? 1 : 0;
    for (; end != numbers && end->high >= lowest; ++end) {
      lowest = std::min(lowest, end->low);
      pair += isPair(*end) ? 1 : 0;
    }
    const bool matters = static_cast<std::size_t>(group - standings.begin()) < places_ || pair == 2;
    if (end - group > 1 && matters) {
      for (auto member = group; member != end; ++member)
        if (member->low != member->high) settle(*member);
    }
    group = end;
  }
  const std::size_t filled = std::min(places_, standings.size());
  std::partial_sort(standings.begin(), standings.begin() + static_cast<std::ptrdiff_t>(filled),
                    standings.end(), Before);
  for (std::size_t r = 0; r < filled; ++r) places[r] = standings[r].choice;
  if (runnerUp_ >= 0 && !OutIn(s, static_cast<std::size_t>(runnerUp_), lane)) {
    const Standing* leader = nullptr;
    const Standing* runnerUp = nullptr;
    for (const Standing& standing : standings) {
      if (standing.choice == static_cast<std::uint32_t>(leader_)) leader = &standing;
      if (standing.choice == static_cast<std::uint32_t>(runnerUp_)) runnerUp = &standing;
    }
    if (leader == nullptr || Before(*runnerUp, *leader)) ++s.runnerUpAbove;
  }
  return filled;
}

// The scores of the choices that no draw changes, and the first places of
// them that are not eliminated.
void Analysis::ScoreTheFixedChoices() {
  const std::size_t n = choiceCount_;
  isFixed_.assign(n, 0);
  fixedScores_.assign(n, 0.0f);
  fixedOut_.assign(n, 0);
  varying_.clear();
  varyingPositions_.clear();
  varyingSlot_.assign(n, 0);
  std::vector<float> weights(plan_.factorCount * kLanes);
  float totals[kLanes];
  plan_.fixedWeights(plan_.importances, weights.data(), totals);
  std::vector<std::uint64_t> keys;
  for (std::size_t c = 0; c < n; ++c) {
    const ChoicePlan& choice = plan_.choices[c];
    if (plan_.drawsImportances || choice.opCount != 0) {
      varyingSlot_[c] = static_cast<std::uint32_t>(varying_.size());
      varying_.push_back(static_cast<std::uint32_t>(c));
      varyingPositions_.push_back(choice.rankingPosition);
      continue;
    }
    isFixed_[c] = 1;
    const std::uint64_t noKey = 0;  // no op draws
    plan_.scoreLanes<1>(choice, &noKey, weights.data(), totals, &fixedScores_[c], &fixedOut_[c]);
    if (fixedOut_[c] == 0) keys.push_back(RankKey(fixedScores_[c], choice.rankingPosition));
  }
  const std::size_t first = std::min(places_, keys.size());
  std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(first), keys.end(),
                    std::greater<>());
  keys.resize(first);
  fixedFirstKeys_ = keys;
  fixedFirst_.clear();
  for (const std::uint64_t key : keys) fixedFirst_.push_back(ChoiceOf(key));
  fixedFull_ = first == places_ && first != 0;
  fixedLastScore_ = fixedFull_ ? fixedScores_[fixedFirst_.back()] : 0.0f;
  fixedPair_.clear();
  for (const int c : {leader_, runnerUp_}) {
    if (c < 0) continue;
    const std::uint32_t i = static_cast<std::uint32_t>(c);
    if (isFixed_[i] != 0 && fixedOut_[i] == 0 &&
        std::find(fixedFirst_.begin(), fixedFirst_.end(), i) == fixedFirst_.end())
      fixedPair_.push_back(i);
  }
}

// Nothing is drawn: the ranking of the model's single values stands for
// every draw.
void Analysis::OneRanking() {
  Scratch& s = scratch_[0];
  const std::uint32_t saved = options_.draws;
  options_.draws = 1;
  DrawBlock(s, 0);
  options_.draws = saved;
  const std::uint32_t draws = options_.draws;
  for (std::uint32_t& count : rankCounts_) count *= draws;
  s.runnerUpAbove *= draws;
  drawsDone_ = draws;
  std::fill(leaders_.begin(), leaders_.end(), leaders_[0]);
}

void Analysis::CentralImportances() {
  const std::size_t m = plan_.factorCount;
  central_.assign(choiceCount_, {});
  if (options_.spread <= 0.0f) return;
  if (!plan_.drawsImportances) {  // nothing varies: the importances themselves
    for (std::size_t c = 0; c < choiceCount_; ++c)
      if (FirstCount(c) != 0)
        central_[c].assign(plan_.importances.begin(), plan_.importances.end());
    return;
  }
  for (std::uint32_t d = 0; d < drawsDone_; ++d) {
    const std::int32_t leader = leaders_[d];
    if (leader < 0) continue;
    std::vector<double>& sums = central_[static_cast<std::size_t>(leader)];
    if (sums.empty()) {
      if (!MemoryFor(m * sizeof(double))) throw std::bad_alloc();
      sums.assign(m, 0.0);
    }
    const std::uint64_t key = DrawKey(plan_.seedKey, d);
    for (std::size_t f = 0; f < m; ++f) sums[f] += plan_.drawnImportance(key, f);
  }
  for (std::size_t c = 0; c < choiceCount_; ++c)
    for (double& sum : central_[c]) sum /= FirstCount(c);
}

// For each choice that ranks first in some draw, the data draws in which it
// ranks first when the importances are its central ones. Rivals are tried in
// order of their first-rank counts: most draws it loses are settled by the
// first of them.
void Analysis::Confidence(const RobustnessProgress& progress) {
  confidence_.assign(choiceCount_, 0);
  hasConfidence_.assign(choiceCount_, 0);
  if (options_.spread <= 0.0f || !plan_.drawsImportances) {
    for (std::size_t c = 0; c < choiceCount_; ++c) {
      confidence_[c] = FirstCount(c);
      hasConfidence_[c] = FirstCount(c) != 0 ? 1 : 0;
    }
    return;
  }
  std::vector<std::uint32_t> candidates;
  for (std::size_t c = 0; c < choiceCount_; ++c)
    if (FirstCount(c) != 0) candidates.push_back(static_cast<std::uint32_t>(c));
  // Under fixed importances a rival without drawn values scores the same in
  // every draw: the best of those is found once per candidate.
  std::vector<std::uint32_t> rivals, steadyRivals;
  for (std::size_t c = 0; c < choiceCount_; ++c) {
    const ChoicePlan& plan = plan_.choices[c];
    const Op* first = plan_.ops.data() + plan.firstOp;
    const bool drawn = std::any_of(first, first + plan.opCount,
                                   [](const Op& op) { return op.kind != OpKind::Fixed; });
    (drawn ? rivals : steadyRivals).push_back(static_cast<std::uint32_t>(c));
  }
  std::sort(rivals.begin(), rivals.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (FirstCount(a) != FirstCount(b)) return FirstCount(a) > FirstCount(b);
    return plan_.choices[a].rankingPosition < plan_.choices[b].rankingPosition;
  });
  // The central importances as the model would hold them, and their weights.
  const std::size_t m = plan_.factorCount;
  std::vector<std::vector<float>> weights(candidates.size());
  std::vector<float> totals(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    std::vector<float> importances(m);
    for (std::size_t f = 0; f < m; ++f)
      importances[f] = static_cast<float>(central_[candidates[i]][f]);
    weights[i].resize(m * kLanes);
    float laneTotals[kLanes];
    plan_.fixedWeights(importances, weights[i].data(), laneTotals);
    totals[i] = laneTotals[0];
  }
  std::vector<std::uint64_t> bestSteady(candidates.size(), 0);  // 0: none
  const auto candidateCount = static_cast<std::uint32_t>(candidates.size());
  RunItems(candidateCount, std::min<unsigned>(workers_, std::max<std::uint32_t>(candidateCount, 1)),
           [&](unsigned, std::uint32_t i) {
             const std::uint64_t noKey = 0;  // nothing drawn
             for (const std::uint32_t other : steadyRivals) {
               if (other == candidates[i]) continue;
               const ChoicePlan& otherPlan = plan_.choices[other];
               float score = 0.0f;
               std::uint8_t out = 0;
               plan_.scoreLanes<1>(otherPlan, &noKey, weights[i].data(), &totals[i], &score, &out);
               if (out == 0)
                 bestSteady[i] = std::max(bestSteady[i], RankKey(score, otherPlan.rankingPosition));
             }
           },
           {});
  const std::uint32_t blocks = (drawsDone_ + kBlockDraws - 1) / kBlockDraws;
  const std::uint32_t items = candidateCount * blocks;
  std::vector<std::uint32_t> itemCounts(items, 0);
  const std::uint64_t totalDraws = std::uint64_t{items} * kBlockDraws;
  auto process = [&](unsigned worker, std::uint32_t item) {
    (void)worker;
    const std::size_t i = item / blocks;
    const std::uint32_t first = (item % blocks) * kBlockDraws;
    const std::uint32_t count = std::min(kBlockDraws, drawsDone_ - first);
    const std::uint32_t candidate = candidates[i];
    const ChoicePlan& plan = plan_.choices[candidate];
    float laneTotals[kLanes];
    std::fill(std::begin(laneTotals), std::end(laneTotals), totals[i]);
    std::uint32_t firstCount = 0;
    for (std::uint32_t group = 0; group < count; group += kLanes) {
      std::uint64_t keys[kLanes];
      for (int lane = 0; lane < kLanes; ++lane)
        keys[lane] = DrawKey(plan_.seedKey, first + group + static_cast<std::uint32_t>(lane));
      float own[kLanes];
      std::uint8_t ownOut[kLanes];
      plan_.scoreLanes(plan, keys, weights[i].data(), laneTotals, own, ownOut);
      const std::uint32_t lanes = std::min<std::uint32_t>(kLanes, count - group);
      bool ahead[kLanes] = {};
      std::uint64_t ownKey[kLanes] = {};
      int left = 0;
      for (std::uint32_t lane = 0; lane < lanes; ++lane) {
        ownKey[lane] = RankKey(own[lane], plan.rankingPosition);
        ahead[lane] = ownOut[lane] == 0 && ownKey[lane] > bestSteady[i];
        left += ahead[lane] ? 1 : 0;
      }
      float rival[kLanes];
      std::uint8_t rivalOut[kLanes];
      for (std::size_t r = 0; r < rivals.size() && left != 0; ++r) {
        const std::uint32_t other = rivals[r];
        if (other == candidate) continue;
        const ChoicePlan& otherPlan = plan_.choices[other];
        plan_.scoreLanes(otherPlan, keys, weights[i].data(), laneTotals, rival, rivalOut);
        for (std::uint32_t lane = 0; lane < lanes; ++lane) {
          if (!ahead[lane] || rivalOut[lane] != 0) continue;
          if (RankKey(rival[lane], otherPlan.rankingPosition) > ownKey[lane]) {
            ahead[lane] = false;
            --left;
          }
        }
      }
      firstCount += static_cast<std::uint32_t>(left);
    }
    itemCounts[item] = firstCount;
  };
  const std::uint32_t taken =
      RunItems(items, std::min<unsigned>(workers_, std::max<std::uint32_t>(items, 1)), process,
               [&](std::uint64_t done) {
                 return !progress || progress(RobustnessPhase::Confidence,
                                              std::min(done * kBlockDraws, totalDraws), totalDraws);
               });
  if (taken < items) {
    result_.stopped = true;
    return;  // confidence needs every draw
  }
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    std::uint32_t sum = 0;
    for (std::uint32_t b = 0; b < blocks; ++b) sum += itemCounts[i * blocks + b];
    confidence_[candidates[i]] = sum;
    hasConfidence_[candidates[i]] = 1;
  }
}

void Analysis::Assemble() {
  result_.drawsDone = drawsDone_;
  result_.choices.clear();
  result_.choices.reserve(choiceCount_);
  std::vector<int> resultIndex(choiceCount_);
  for (std::uint32_t c : order_) {
    resultIndex[c] = static_cast<int>(result_.choices.size());
    ChoiceRobustness entry;
    entry.choice = plan_.choiceRecords[c];
    entry.eliminatedInEvaluation = eliminatedInEvaluation_[c] != 0;
    const auto counts = rankCounts_.begin() + static_cast<std::ptrdiff_t>(c * places_);
    entry.rankCounts.assign(counts, counts + static_cast<std::ptrdiff_t>(places_));
    entry.eliminatedCount = eliminatedCounts_[c];
    entry.centralImportances = std::move(central_[c]);
    if (!hasConfidence_.empty() && hasConfidence_[c] != 0) {
      entry.hasConfidence = true;
      entry.confidenceCount = confidence_[c];
    }
    result_.choices.push_back(std::move(entry));
  }
  result_.leader = leader_ >= 0 ? resultIndex[static_cast<std::size_t>(leader_)] : -1;
  result_.runnerUp = runnerUp_ >= 0 ? resultIndex[static_cast<std::size_t>(runnerUp_)] : -1;
  result_.runnerUpAboveCount = static_cast<std::uint32_t>(runnerUpAbove_);
}

bool Analysis::Run(const RobustnessProgress& progress) {
  choiceCount_ = plan_.choices.size();
  places_ = std::min(choiceCount_, kMostRankedPlaces);
  const std::size_t n = choiceCount_;
  const std::size_t m = plan_.factorCount;
  const std::uint32_t blocks = (options_.draws + kBlockDraws - 1) / kBlockDraws;
  const bool varies = plan_.varies();
  unsigned cores = options_.threads != 0 ? options_.threads : std::thread::hardware_concurrency();
  workers_ = std::max(1u, std::min<unsigned>(cores, varies ? blocks : 1));

  const std::size_t shared =
      places_ * n * sizeof(std::uint32_t) + std::size_t{options_.draws} * sizeof(std::int32_t) +
      n * (sizeof(float) + sizeof(std::uint64_t) + 3 * sizeof(std::uint32_t) + 2) +
      m * kLanes * sizeof(float);
  if (!MemoryFor(shared)) return false;
  ScoreTheFixedChoices();
  // The threads keep what varies from draw to draw only.
  const std::size_t v = varying_.size();
  const std::size_t ranked = v + places_ + 2;
  const std::size_t perWorker = v * kLanes * (sizeof(float) + 2 * sizeof(double) + 1) +
                                ranked * (sizeof(Standing) + sizeof(std::uint64_t)) +
                                m * kLanes * sizeof(float) + v * sizeof(std::uint32_t) +
                                kBlockDraws * (places_ * sizeof(std::uint32_t) + 1);
  if (!MemoryFor(shared + perWorker * workers_)) return false;
  scratch_.resize(workers_);
  for (Scratch& s : scratch_) {
    s.scores.resize(v * kLanes);
    if (plan_.anyBounded) {
      s.lowEnds.resize(v * kLanes);
      s.highEnds.resize(v * kLanes);
      s.standings.reserve(ranked);
    }
    s.eliminated.resize(v * kLanes);
    s.weights.resize(m * kLanes);
    for (std::vector<std::uint64_t>& best : s.best) best.reserve(places_);
    s.places.resize(kBlockDraws * places_);
    s.placeCounts.resize(kBlockDraws);
    s.eliminatedCounts.assign(v, 0);
  }
  rankCounts_.assign(places_ * n, 0);
  leaders_.assign(std::max<std::uint32_t>(options_.draws, 1), -1);

  result_.exact = !varies;
  if (n != 0 && options_.draws != 0) {
    if (!varies) {
      OneRanking();
    } else {
      const std::uint32_t taken = RunItems(
          blocks, workers_,
          [&](unsigned worker, std::uint32_t block) { DrawBlock(scratch_[worker], block); },
          [&](std::uint64_t done) {
            return !progress ||
                   progress(RobustnessPhase::Drawing,
                            std::min<std::uint64_t>(done * kBlockDraws, options_.draws),
                            options_.draws);
          });
      drawsDone_ = std::min(taken * kBlockDraws, options_.draws);
      result_.stopped = taken < blocks;
    }
  }
  eliminatedCounts_.assign(n, 0);
  for (std::size_t c = 0; c < n; ++c) eliminatedCounts_[c] = fixedOut_[c] != 0 ? drawsDone_ : 0;
  for (const Scratch& s : scratch_) {
    for (std::size_t j = 0; j < v; ++j) eliminatedCounts_[varying_[j]] += s.eliminatedCounts[j];
    runnerUpAbove_ += s.runnerUpAbove;
  }
  CentralImportances();
  if (!result_.stopped && drawsDone_ != 0) {
    Confidence(progress);
  } else {
    confidence_.clear();
    hasConfidence_.clear();
  }
  Assemble();
  return true;
}

}  // namespace

ShareInterval shareInterval(std::uint64_t count, std::uint64_t draws) {
  if (draws == 0) return {0.0, 1.0};
  constexpr double z = 1.959963984540054;  // the normal law's 97.5 % point
  const double n = static_cast<double>(draws);
  const double p = static_cast<double>(count) / n;
  const double z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  // At either end the bound is the end itself; rounding would miss it.
  return {count == 0 ? 0.0 : std::max(0.0, centre - half),
          count >= draws ? 1.0 : std::min(1.0, centre + half)};
}

std::string percentText(double share) {
  Text<32> text;
  if (!RealToText(share * 100.0L, 1, 0, text)) return "?";
  return std::string(text.view());
}

bool runRobustness(Model& model, const ChoiceSet& choices, const RobustnessOptions& options,
                   RobustnessResult& result, const RobustnessProgress& progress) {
  result = RobustnessResult{};
  result.options = options;
  result.options.draws = std::min(options.draws, kMostRobustnessDraws);
  result.options.spread = std::clamp(options.spread, 0.0f, kMostImportanceSpread);
  if (!(options.spread >= 0.0f)) result.options.spread = 0.0f;  // NaN
  computeFactorRanges(model, choices);
  try {
    RobustnessDraws::Plan plan;
    if (!plan.prepare(model, choices, result.options.seed, result.options.spread)) return false;
    Analysis analysis(plan, result.options, result);
    analysis.RankTheEvaluation(model);
    if (analysis.Run(progress)) return true;
  } catch (const std::bad_alloc&) {}
  result = RobustnessResult{};
  result.options = options;
  return false;
}

bool runRobustness(const RobustnessOptions& options, RobustnessResult& result,
                   const RobustnessProgress& progress) {
  return runRobustness(OpenModel(), OpenChoices(), options, result, progress);
}

}  // namespace pn
