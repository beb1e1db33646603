// COMPARE: the scoring engine. Every choice of the open model gets a high and a
// low score out of 100 and an eliminated flag; the score list ranks them.
//
// All reals are 32-bit; intermediates are computed in long double under the
// program's truncating rounding and truncated when stored.
#pragma once

#include "model/pncase.h"

namespace pn {

enum class SortMode : std::uint8_t { ByHigh = 1, ByAverage = 2, ByLow = 3 };

struct ScoreEntry {
  Choice* choice = nullptr;  // not owned
  float highScore = 0.0f;
  float lowScore = 0.0f;
  ScoreEntry* next = nullptr;
  bool eliminated = false;
};

// The engine's globals: the score list (head), the total importance kept for
// the evaluation screen, and the evaluation screen's sort mode.
ScoreEntry*& scoreList();
float& evaluationTotal();
SortMode& currentSortMode();

// The first factor of the open model whose code equals `code`, or nullptr.
Factor* findFactorByCode(const Code& code);
Factor* findFactorByCode(std::string_view code);

// Working ranges of unlimited factors: maxLimit and minLimit become the highest
// `high` and lowest `low` of the factor's data (the first cell of that factor in
// each choice); a factor without data keeps -999,000,000 and 999,000,000.
void computeFactorRanges(Model& model, const ChoiceSet& choices);
void computeFactorRanges();

// Sum of every factor's importance, in model order, from 0.
float totalImportance(const Model& model);
float totalImportance();

// Adds the cell's weighted parts to the two sums; returns whether the cell
// eliminates its choice. A missing factor adds nothing and returns false.
bool scoreCell(const Factor* factor, const DataCell& cell, float& highSum, float& lowSum);

// What scoreCell adds, before it is added: the factor's weight, the cell's
// two parts (the greater first) and whether the cell eliminates its choice.
struct CellContribution {
  float weight = 0.0f;
  float highPart = 0.0f;
  float lowPart = 0.0f;
  bool eliminates = false;
};
CellContribution cellContribution(const Factor& factor, const DataCell& cell);
// One step of a running sum: sum + weight x part, stored (truncated) as 32 bits.
inline float addWeighted(float sum, float weight, float part) {
  return static_cast<float>(static_cast<long double>(sum) +
                            static_cast<long double>(weight) * part);
}
// A choice's sum as its score: sum x 100 / total, or the sum itself when the
// total is 0.
float scorePercent(float sum, float total);

// High and low score of one choice out of 100 (raw sums when total is 0);
// returns the eliminated flag. Factors are looked up in `model`.
bool scoreChoice(const Model& model, const Choice& choice, float total, float& highScore,
                 float& lowScore);
bool scoreChoice(const Choice& choice, float total, float& highScore, float& lowScore);

// The points of one cell on the scale of the score: scoreCell, then each sum
// times 100 / total (left as the raw sums when total is 0). Returns whether
// the cell eliminates its choice.
bool cellPoints(const Factor* factor, const DataCell& cell, float total, float& highPoints,
                float& lowPoints);

// Discards the list, then prepends one scored entry per choice in model order
// (so the unsorted list is in reverse model order); stops quietly when memory
// runs short.
void buildScoreList(const Model& model, const ChoiceSet& choices, float total);
void buildScoreList(float total);

// The exchange sort: moves entry contents, not links, so references to entries
// stay valid; ties come out as this exact procedure leaves them.
void sortScoreList(SortMode mode);
void sortScoreList(ScoreEntry* head, SortMode mode);
// The exchange sort itself, walked pair by pair (quadratic): sortScoreList
// leaves the same order, ties included, faster on long lists.
void exchangeSortScoreList(ScoreEntry* head, SortMode mode);

void freeScoreList();

// freeScoreList, computeFactorRanges, totalImportance, buildScoreList; returns
// the total. On the open model.
float prepareScores();

// How a factor's type judges its data: the formula of a cell's two parts.
enum class ScoringGroup : std::uint8_t { Zero, HighBest, LowBest, Optimal };
ScoringGroup scoringGroup(FactorType type);

// Whether entry `q` ranks strictly above entry `p` by `mode`.
bool RanksAbove(const ScoreEntry& q, const ScoreEntry& p, SortMode mode);

}  // namespace pn
