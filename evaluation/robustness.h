// How sure is the leader? Rank acceptability of the choices when the data may
// lie anywhere in their ranges and the importances may differ a little.
//
// One draw: every value whose two ends differ takes a value drawn uniformly
// between them (on a rating or yes/no factor one of the ratings between them,
// each equally likely); with an importance spread of P points every importance
// is drawn uniformly in [importance - P, importance + P] cut to 0..100. Each
// choice is then scored exactly as the engine scores a model holding those
// single values and importances, with the factor ranges and limits the
// evaluation sets from the model as it stands; a drawn value outside a limited
// factor's limits eliminates the choice in that draw. The draw's ranking
// orders the choices it leaves by score, ties in the evaluation's order.
//
// Draws are keyed by their number: draw d of seed s is the same on every
// machine and for any number of threads, so the results are too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/pncase.h"

namespace pn {

struct RobustnessOptions {
  std::uint32_t draws = 10000;
  std::uint64_t seed = 1;
  float spread = 0.0f;   // importance points either side of each importance
  unsigned threads = 0;  // 0: one per core
};

constexpr std::uint32_t kMostRobustnessDraws = 1000000;
constexpr float kMostImportanceSpread = 100.0f;
// Rank shares are kept for ranks 1 to the number of choices, at most these.
constexpr std::size_t kMostRankedPlaces = 100;

// A 95 % interval (Wilson's) for a share of `count` in `draws`.
struct ShareInterval {
  double low = 0.0;
  double high = 0.0;
};
ShareInterval shareInterval(std::uint64_t count, std::uint64_t draws);

// A share (0..1) in percent with one decimal, "24.8", as the screen and the
// report show shares; "?" when it cannot be shown.
std::string percentText(double share);

struct ChoiceRobustness {
  Choice* choice = nullptr;
  bool eliminatedInEvaluation = false;    // as the ranking shows it
  std::vector<std::uint32_t> rankCounts;  // draws at rank 1, 2, ...
  std::uint32_t eliminatedCount = 0;
  // The mean drawn importance of each factor (model order) over the draws it
  // ranks first in; empty without a spread or when it never ranks first.
  std::vector<double> centralImportances;
  // Data draws in which it ranks first under its central importances (under
  // the model's own without a spread); kept only when hasConfidence.
  std::uint32_t confidenceCount = 0;
  bool hasConfidence = false;
};

struct RobustnessResult {
  RobustnessOptions options;
  std::uint32_t drawsDone = 0;  // fewer than options.draws when stopped
  bool stopped = false;
  // Nothing is drawn (no ranges, no spread): one ranking stands for every draw.
  bool exact = false;
  // Every choice, in the order of the evaluation's ranking (by high score).
  std::vector<ChoiceRobustness> choices;
  // Leader and runner-up: the first two choices of the evaluation's ranking
  // that it does not eliminate (indices into choices; -1 without them), and
  // the draws in which the runner-up ranks above the leader.
  int leader = -1;
  int runnerUp = -1;
  std::uint32_t runnerUpAboveCount = 0;

  double share(std::uint64_t count) const {
    return drawsDone == 0 ? 0.0 : static_cast<double>(count) / drawsDone;
  }
  ShareInterval interval(std::uint64_t count) const {
    if (exact) return {share(count), share(count)};
    return shareInterval(count, drawsDone);
  }
};

enum class RobustnessPhase : std::uint8_t { Drawing, Confidence };
// Called on the calling thread while the analysis works (every few tens of
// milliseconds); answering false stops it, keeping what is done.
using RobustnessProgress =
    std::function<bool(RobustnessPhase phase, std::uint64_t done, std::uint64_t total)>;

// The analysis of the given model (its unlimited factors get their ranges from
// the data first, as at every evaluation). FALSE when memory runs short; the
// result is then empty.
bool runRobustness(Model& model, const ChoiceSet& choices, const RobustnessOptions& options,
                   RobustnessResult& result, const RobustnessProgress& progress = {});
bool runRobustness(const RobustnessOptions& options, RobustnessResult& result,
                   const RobustnessProgress& progress = {});

// The generator: SplitMix64's mixing function over counters. Draw d of seed
// s has the key mix(mix(s) + (d + 1) x kDrawStep); stream i of the draw takes
// the top 24 bits of mix(key + (i + 1) x kStreamStep) over 2^24, uniform in
// [0, 1). The streams are the drawn cells in model order (choices, then each
// choice's cells), then the factors.
namespace robustness_draws {
constexpr std::uint64_t kDrawStep = 0xD1B54A32D192ED03ull;
constexpr std::uint64_t kStreamStep = 0x9E3779B97F4A7C15ull;
inline std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
inline std::uint64_t drawKey(std::uint64_t seed, std::uint32_t draw) {
  return mix(mix(seed) + (std::uint64_t{draw} + 1) * kDrawStep);
}
inline std::uint64_t streamOffset(std::uint64_t stream) { return (stream + 1) * kStreamStep; }
// Exact in a double, so every rounding mode reads it alike.
inline double uniform(std::uint64_t drawKey, std::uint64_t streamOffset) {
  return static_cast<double>(mix(drawKey + streamOffset) >> 40) * 0x1p-24;
}
}  // namespace robustness_draws

// The draws of one model, one at a time: what the analysis scores, for
// checking it against the engine.
class RobustnessDraws {
 public:
  RobustnessDraws();
  ~RobustnessDraws();
  RobustnessDraws(const RobustnessDraws&) = delete;
  RobustnessDraws& operator=(const RobustnessDraws&) = delete;

  // Reads the model after computeFactorRanges; FALSE when memory runs short.
  // The model must not change while the draws are used.
  bool prepare(const Model& model, const ChoiceSet& choices, std::uint64_t seed, float spread);
  // The value `cell` takes in the draw (its high end when it is not drawn).
  float cellValue(std::uint32_t draw, const DataCell& cell) const;
  // The importance of the factor (model order) in the draw.
  float importance(std::uint32_t draw, std::size_t factorIndex) const;
  // Score and eliminated flag of every choice, in model order, in the draw.
  void scoreDraw(std::uint32_t draw, std::span<float> scores,
                 std::span<std::uint8_t> eliminated) const;

  struct Plan;

 private:
  std::unique_ptr<Plan> plan_;
};

}  // namespace pn
