// Undo and redo of the edits of the open model.
//
// The history holds the states the open model went through, from the one it
// was made new or opened in: the latest whole, each earlier one as what it
// differs by from the next (an edit usually changes a few bytes of a record).
// Whatever edits the model (a screen, a command that sets importances) calls
// RecordModelEdit once an edit is complete; a state that holds the same data
// as the one before (only padding blanks, the factor order or an evaluation's
// working ranges differ) is no step. A step taken back restores every record
// of the model as it was, except the model's name, which belongs to its file.
// The lists are built anew: pointers into the old ones are no longer valid.
//
// A model made new or opened starts a new history by itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pn {

enum class HistoryStep : std::uint8_t {
  Done,      // the model is as it was before (undo) or after (redo) the edit
  Nothing,   // nothing to undo or redo
  Lost,      // nothing more to undo: memory ran out where an edit was to be kept
  NoMemory,  // no memory for the step now: the model is as it was
};

// The edits kept at most; older ones give way.
constexpr std::size_t kMaxHistorySteps = 1000;
constexpr std::size_t kMaxHistoryBytes = std::size_t{32} << 20;

// The open model as it stands is one step on from the last state recorded,
// when its data differ. What was undone can then no longer be redone. When
// there is no memory to keep the step, the edit stands, but neither it nor
// any edit before it can be undone.
void RecordModelEdit();

// The edit before (after) the model's current state taken back (made again).
// Edits not yet recorded are recorded first.
HistoryStep UndoModelEdit();
HistoryStep RedoModelEdit();

std::size_t UndoableEdits();
std::size_t RedoableEdits();

// Drops the history: the open model as it stands is its first state.
void StartModelHistory();
void FreeModelHistory();  // exit action

}  // namespace pn
