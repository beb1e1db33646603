// ANALYSIS: the advisor's engine. A run scores the open model, writes
// plain-language advice about the ranking (checks 1 to 7) and re-flows it into
// paragraphs; the advisor window (advisor/advisor_window.h) shows it. Nothing
// here draws or reads keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/row_list.h"

namespace pn {

struct Choice;
struct ChoiceSet;
struct DataCell;
struct Factor;
struct Model;
struct ScoreEntry;

// Width the advice is re-flowed to: rows hold at most 75 characters.
constexpr int kAdviceWrapWidth = 76;
// Capacity of one advice line before the re-flow.
constexpr std::size_t kAdviceLineCapacity = 160;

// What a run reports while it works, for a progress indicator: once when the
// scores are built and the checks begin, then once for every step (each line
// written, each entry and cell the checks look at).
class AdviceProgress {
 public:
  virtual ~AdviceProgress() = default;
  virtual void ChecksBegin() = 0;
  virtual void Step() = 0;
};

// The advice on the open model: builds the score list, runs checks 1 to 7 and
// leaves their lines in `advice` (taken as empty; the caller frees it), one
// row per line as the checks write them, an empty row after each item except
// the closing change lines. The score list is freed again.
void writeAdvice(RowList& advice);
void writeAdvice(RowList& advice, AdviceProgress& progress);
// The advice as the advisor window shows it: writeAdvice, re-flowed to
// kAdviceWrapWidth.
void writeAdviceAsShown(RowList& advice);
void writeAdviceAsShown(RowList& advice, AdviceProgress& progress);

// How a run finds what the checks ask for. writeAdvice resolves each lookup
// once per run and rescores a trial from what it keeps of the candidate's
// sums; the tests hold a plain implementation (every lookup a walk, every
// trial a full rescoring) as the reference it must agree with, line for line.
class AdviceLookups {
 public:
  // A choice's first cell of one code: the choice by its place in the model.
  struct Holder {
    std::uint32_t choice;
    const DataCell* cell;
  };

  virtual ~AdviceLookups() = default;
  // Once the score list is built, before the checks; the checks add and
  // remove no factor, choice or cell.
  virtual void Prepare(const Model& model, const ChoiceSet& choices) = 0;
  // The score list sorted by high score as sortScoreList sorts it; its head.
  virtual ScoreEntry* SortedByHigh() = 0;
  // For each of the choice's cells in list order, the factor the checks take
  // for it: the first whose code matches the cell's up to its first NUL.
  virtual std::span<const Factor* const> FactorsOfCells(const Choice& choice) = 0;
  // In choice order, each choice's first cell whose whole code is the
  // factor's code up to its first NUL; choices without one are left out.
  virtual std::span<const Holder> HoldersOf(const Factor& factor) = 0;
  // Before the trials on one runner-up's cells; `total` is the total
  // importance, the same for every trial.
  virtual void BeginCandidate(const ScoreEntry& candidate, float total) = 0;
  // Whether the candidate, with its cell `at` (`cell`) changed to `changed`,
  // would score at least `target` and not be eliminated, as scoreChoice
  // would score it. Only asked when the change alters the cell's bits; the
  // cell may be changed meanwhile but is left as it was.
  virtual bool Lifts(const ScoreEntry& candidate, DataCell& cell, std::size_t at,
                     const DataCell& changed, float target) = 0;
};
// writeAdvice with the given lookups in place of its own.
void writeAdviceWith(RowList& advice, AdviceLookups& lookups);

// The pieces of a run; they work on the run in progress (the advice list, the
// score list and the best choice it holds).

// Appends one line (cut to kAdviceLineCapacity) and reports a step; a line
// that finds no memory is dropped.
void addAdviceLine(std::string_view text);

// Check 6: warns when more than half of a choice's high score comes from
// verbal (S1, S2) ratings.
void checkVerbalShare();
// Percentage of the entry's high score that the cell earns on the factor.
float verbalPart(const ScoreEntry& entry, const Factor& factor, const DataCell& cell);

// Check 7: single data changes that would lift a runner-up to the best
// choice's high score. Each trial is undone; the model is left as it was.
void analyseSensitivity();
// Step k (1 to 3) of the change tried on a cell: changes its high and low in
// place and writes the text of the change into `line`.
void tryChange(DataCell& cell, const Factor& factor, int step, std::span<char> line);

}  // namespace pn
