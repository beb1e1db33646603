#include "evaluation/compare.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/exchange_order.h"
#include "platform/memory.h"

namespace pn {

namespace {

ScoreEntry* scoreListHead = nullptr;
float totalForEvaluation = 0.0f;
SortMode sortModeForEvaluation = SortMode::ByHigh;

// The running extremes a factor without data is left holding.
constexpr float kNoDataMax = -999000000.0f;
constexpr float kNoDataMin = 999000000.0f;

// Scores are stored as floats from long double intermediates; the truncating
// rounding mode makes each store round toward zero.
float Percent(float sum, float total) {
  return static_cast<float>(static_cast<long double>(sum) * 100.0L / total);
}

}  // namespace

ScoringGroup scoringGroup(FactorType type) {
  switch (type) {
    case FactorType::HV:
    case FactorType::R:
    case FactorType::S1Hi:
    case FactorType::S2Hi:
    case FactorType::YN: return ScoringGroup::HighBest;
    case FactorType::LV:
    case FactorType::S1Lo:
    case FactorType::S2Lo:
    case FactorType::NY: return ScoringGroup::LowBest;
    case FactorType::OV: return ScoringGroup::Optimal;
    default:  // None and codes above 10
      return ScoringGroup::Zero;
  }
}

ScoreEntry*& scoreList() { return scoreListHead; }
float& evaluationTotal() { return totalForEvaluation; }
SortMode& currentSortMode() { return sortModeForEvaluation; }

Factor* findFactorByCode(const Code& code) { return FindFactor(OpenModel(), code); }
Factor* findFactorByCode(std::string_view code) { return FindFactor(OpenModel(), code); }

void computeFactorRanges(Model& model, const ChoiceSet& choices) {
  // One walk over every cell instead of one per factor: each distinct code of an
  // unlimited factor has a slot that sees, per choice, only that choice's first
  // cell with the code. Choices are met in model order, as a per-factor walk
  // would meet them, so even the first-of-equal rule of the comparisons holds.
  struct Range {
    float max = kNoDataMax;
    float min = kNoDataMin;
    const Choice* lastChoice = nullptr;
  };
  std::vector<Range> ranges;
  std::unordered_map<std::uint32_t, std::size_t> slotOf;
  for (Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    if (factor->limited != 0) continue;
    if (slotOf.try_emplace(CodeKey(factor->code), ranges.size()).second) ranges.emplace_back();
  }
  if (ranges.empty()) return;

  for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next) {
      auto slot = slotOf.find(CodeKey(cell->factorCode));
      if (slot == slotOf.end()) continue;
      Range& range = ranges[slot->second];
      if (range.lastChoice == choice) continue;  // not the first cell of this factor
      range.lastChoice = choice;
      if (range.max < cell->high) range.max = cell->high;
      if (range.min > cell->low) range.min = cell->low;
    }
  }

  for (Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    if (factor->limited != 0) continue;
    const Range& range = ranges[slotOf.at(CodeKey(factor->code))];
    factor->maxLimit = range.max;
    factor->minLimit = range.min;
  }
}

void computeFactorRanges() { computeFactorRanges(OpenModel(), OpenChoices()); }

float totalImportance(const Model& model) {
  float total = 0.0f;
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    total = static_cast<float>(static_cast<long double>(total) + factor->importance);
  }
  return total;
}

float totalImportance() { return totalImportance(OpenModel()); }

CellContribution cellContribution(const Factor& factor, const DataCell& cell) {
  using LD = long double;
  const float diff = static_cast<float>(LD{factor.maxLimit} - factor.minLimit);
  CellContribution c;
  c.weight =
      factor.minLimit == factor.maxLimit ? 0.0f : static_cast<float>(LD{factor.importance} / diff);
  float& a = c.highPart;
  float& b = c.lowPart;
  switch (scoringGroup(factor.type)) {
    case ScoringGroup::HighBest:
      a = static_cast<float>(LD{cell.high} - factor.minLimit);
      b = static_cast<float>(LD{cell.low} - factor.minLimit);
      break;
    case ScoringGroup::LowBest:
      a = static_cast<float>(LD{factor.maxLimit} - cell.low);
      b = static_cast<float>(LD{factor.maxLimit} - cell.high);
      break;
    case ScoringGroup::Optimal:
      a = static_cast<float>(LD{diff} - std::fabs(LD{cell.high} - factor.optimalValue));
      b = static_cast<float>(LD{diff} - std::fabs(LD{factor.optimalValue} - cell.low));
      break;
    case ScoringGroup::Zero: break;
  }
  c.eliminates = cell.low < factor.minLimit || cell.high > factor.maxLimit;
  if (b > a) std::swap(a, b);
  return c;
}

bool scoreCell(const Factor* factor, const DataCell& cell, float& highSum, float& lowSum) {
  if (factor == nullptr) return false;
  const CellContribution c = cellContribution(*factor, cell);
  highSum = addWeighted(highSum, c.weight, c.highPart);
  lowSum = addWeighted(lowSum, c.weight, c.lowPart);
  return c.eliminates;
}

float scorePercent(float sum, float total) { return total != 0.0f ? Percent(sum, total) : sum; }

bool scoreChoice(const Model& model, const Choice& choice, float total, float& highScore,
                 float& lowScore) {
  float highSum = 0.0f;
  float lowSum = 0.0f;
  bool eliminated = false;
  for (const DataCell* cell = choice.cells; cell != nullptr; cell = cell->next) {
    const bool eliminates = scoreCell(FindFactor(model, cell->factorCode), *cell, highSum, lowSum);
    eliminated = eliminated || eliminates;  // every cell is scored
  }
  highScore = scorePercent(highSum, total);
  lowScore = scorePercent(lowSum, total);
  return eliminated;
}

bool scoreChoice(const Choice& choice, float total, float& highScore, float& lowScore) {
  return scoreChoice(OpenModel(), choice, total, highScore, lowScore);
}

bool cellPoints(const Factor* factor, const DataCell& cell, float total, float& highPoints,
                float& lowPoints) {
  highPoints = 0.0f;
  lowPoints = 0.0f;
  const bool eliminates = scoreCell(factor, cell, highPoints, lowPoints);
  if (total != 0.0f) {
    highPoints = Percent(highPoints, total);
    lowPoints = Percent(lowPoints, total);
  }
  return eliminates;
}

void buildScoreList(const Model& model, const ChoiceSet& choices, float total) {
  freeScoreList();
  const ScopedFactorIndex index(model);
  for (Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    ScoreEntry* entry = NewRecord<ScoreEntry>();
    if (entry == nullptr) return;  // no room: the ranking stays shorter
    entry->choice = choice;
    entry->eliminated = scoreChoice(model, *choice, total, entry->highScore, entry->lowScore);
    entry->next = scoreListHead;
    scoreListHead = entry;
  }
}

void buildScoreList(float total) { buildScoreList(OpenModel(), OpenChoices(), total); }

bool RanksAbove(const ScoreEntry& q, const ScoreEntry& p, SortMode mode) {
  switch (mode) {
    case SortMode::ByHigh:
      return q.highScore > p.highScore || (q.highScore == p.highScore && q.lowScore > p.lowScore);
    case SortMode::ByLow:
      return q.lowScore > p.lowScore || (q.lowScore == p.lowScore && q.highScore > p.highScore);
    case SortMode::ByAverage: {
      using LD = long double;
      return (LD{q.highScore} + q.lowScore) / 2 > (LD{p.highScore} + p.lowScore) / 2;
    }
  }
  return false;
}

void sortScoreList(SortMode mode) { sortScoreList(scoreListHead, mode); }

void exchangeSortScoreList(ScoreEntry* head, SortMode mode) {
  for (ScoreEntry* p = head; p != nullptr; p = p->next) {
    for (ScoreEntry* q = p->next; q != nullptr; q = q->next) {
      if (!RanksAbove(*q, *p, mode)) continue;
      std::swap(p->choice, q->choice);
      std::swap(p->highScore, q->highScore);
      std::swap(p->lowScore, q->lowScore);
      std::swap(p->eliminated, q->eliminated);
    }
  }
}

namespace {

// What an entry is ranked by: RanksAbove(q, p) is the comparison of the two
// keys, first part first. Computed as RanksAbove computes it, so greater
// means the same here.
struct RankKey {
  long double first;
  long double second;
  bool operator>(const RankKey& other) const {
    return first > other.first || (first == other.first && second > other.second);
  }
};

RankKey KeyOf(const ScoreEntry& entry, SortMode mode) {
  using LD = long double;
  switch (mode) {
    case SortMode::ByHigh: return {entry.highScore, entry.lowScore};
    case SortMode::ByLow: return {entry.lowScore, entry.highScore};
    case SortMode::ByAverage: return {(LD{entry.highScore} + entry.lowScore) / 2, 0.0L};
  }
  return {0.0L, 0.0L};
}

struct EntryContents {
  Choice* choice;
  float highScore;
  float lowScore;
  bool eliminated;
};

// The order the exchange sort leaves (model/exchange_order.h), then the
// contents moved there; the entries change only once nothing is left to
// allocate.
void ExactExchangeOrder(std::vector<ScoreEntry*>& entries, const std::vector<RankKey>& keys) {
  const std::vector<std::uint32_t> order = ExchangeSortOrder(RanksOf(
      std::span<const RankKey>(keys), [](const RankKey& a, const RankKey& b) { return a > b; }));
  std::vector<EntryContents> contents(entries.size());
  for (std::size_t p = 0; p < entries.size(); ++p) {
    const ScoreEntry& e = *entries[p];
    contents[p] = {e.choice, e.highScore, e.lowScore, e.eliminated};
  }
  for (std::size_t t = 0; t < entries.size(); ++t) {
    const EntryContents& from = contents[order[t]];
    ScoreEntry& to = *entries[t];
    to.choice = from.choice;
    to.highScore = from.highScore;
    to.lowScore = from.lowScore;
    to.eliminated = from.eliminated;
  }
}

}  // namespace

void sortScoreList(ScoreEntry* head, SortMode mode) {
  // Short lists are sorted as they are; for long ones the walk is quadratic,
  // so the same order is found another way.
  constexpr std::size_t kWalkedUpTo = 32;
  std::size_t length = 0;
  for (ScoreEntry* entry = head; entry != nullptr && length <= kWalkedUpTo; entry = entry->next)
    ++length;
  if (length <= kWalkedUpTo) return exchangeSortScoreList(head, mode);
  // The scratch space is the heap's, not the model's: should it run out, the
  // walk still sorts.
  try {
    std::vector<ScoreEntry*> entries;
    std::vector<RankKey> keys;
    bool ordered = true;
    for (ScoreEntry* entry = head; entry != nullptr; entry = entry->next) {
      const RankKey key = KeyOf(*entry, mode);
      // An entry whose first key is NaN ranks neither above nor below any
      // other, so the walk never moves it and sorts the rest around it. A NaN
      // second key leaves equal first keys without an order to reason about.
      if (std::isnan(key.first)) continue;
      if (std::isnan(key.second)) return exchangeSortScoreList(head, mode);
      if (!keys.empty() && key > keys.back()) ordered = false;
      entries.push_back(entry);
      keys.push_back(key);
    }
    if (ordered) return;  // in order already: the walk would exchange nothing
    ExactExchangeOrder(entries, keys);
  } catch (const std::bad_alloc&) { exchangeSortScoreList(head, mode); }
}

void freeScoreList() {
  while (scoreListHead != nullptr) {
    ScoreEntry* next = scoreListHead->next;
    DeleteRecord(scoreListHead);
    scoreListHead = next;
  }
}

float prepareScores() {
  freeScoreList();
  computeFactorRanges();
  const float total = totalImportance();
  buildScoreList(total);
  return total;
}

}  // namespace pn
