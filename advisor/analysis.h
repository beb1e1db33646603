// ANALYSIS: the advisor's engine. A run scores the open model, writes
// plain-language advice about the ranking (checks 1 to 7) and re-flows it into
// paragraphs; the advisor window (advisor/advisor_window.h) shows it. Nothing
// here draws or reads keys.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "ui/row_list.h"

namespace pn {

struct DataCell;
struct Factor;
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
// The same advice worked out the plain way: every lookup a walk of its list,
// every trial a full rescoring, every ranking the exchange sort pair by pair.
// Slow on large models; writeAdvice must give exactly its lines.
void writeAdvicePlainly(RowList& advice);
// The advice as the advisor window shows it: writeAdvice, re-flowed to
// kAdviceWrapWidth.
void writeAdviceAsShown(RowList& advice);
void writeAdviceAsShown(RowList& advice, AdviceProgress& progress);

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
