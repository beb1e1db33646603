// ANALYSIS: the advisor. A run scores the open model, writes plain-language
// advice about the ranking (checks 1 to 7), re-flows it into paragraphs and
// shows it in the advisor window.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "ui/list_box.h"

namespace pn {

struct DataCell;
struct Factor;
struct ScoreEntry;

// Width the advice is re-flowed to: rows hold at most 75 characters.
constexpr int kAdviceWrapWidth = 76;
// Capacity of one advice line before the re-flow.
constexpr std::size_t kAdviceLineCapacity = 160;

// The whole run: wait box, checks, re-flow, advisor window until the user
// closes it. The score list and the advice are freed and the screen is
// restored before it returns.
void runAdvisor();

// The advice on the open model, without a screen: builds the score list, runs
// checks 1 to 7 and leaves their lines in `advice` (taken as empty; the caller
// frees it), one row per line as the checks write them, an empty row after
// each item except the closing change lines. runAdvisor re-flows them to
// kAdviceWrapWidth before showing them.
void writeAdvice(RowList& advice);
// The same advice worked out the plain way: every lookup a walk of its list,
// every trial a full rescoring, every ranking the exchange sort pair by pair.
// Slow on large models; writeAdvice must give exactly its lines.
void writeAdvicePlainly(RowList& advice);
// The advice as the advisor window shows it: writeAdvice, re-flowed the way
// runAdvisor re-flows it.
void writeAdviceAsShown(RowList& advice);

// The pieces of a run; they work on the run in progress (the advice list, the
// score list and the best choice it holds).

// Appends one line (cut to kAdviceLineCapacity) and advances the progress
// indicator; a line that finds no memory is dropped.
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

// The wait box with its progress indicator, and one advance of the indicator.
void showWaitBox();
void advanceProgress();

// The advisor window over the given lines, until Esc or a click on rows 1 to 5.
void showAdvice(RowList& advice);

}  // namespace pn
