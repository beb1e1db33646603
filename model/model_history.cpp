#include "model/model_history.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "model/model_file_writer.h"
#include "model/pncase.h"
#include "platform/memory.h"

namespace pn {
namespace {

// Bytes drawn on the memory check.
class Block {
 public:
  Block() = default;
  ~Block() { Free(); }
  Block(Block&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  Block& operator=(Block&& other) noexcept {
    if (this != &other) {
      Free();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

  // False when the memory is not available.
  bool Allocate(std::size_t size) {
    Free();
    if (size == 0) return true;
    data_ = static_cast<std::uint8_t*>(AllocateBlock(size));
    if (data_ == nullptr) return false;
    size_ = size;
    return true;
  }
  void Free() {
    if (data_ != nullptr) FreeBlock(data_, size_);
    data_ = nullptr;
    size_ = 0;
  }
  std::uint8_t* data() { return data_; }
  std::size_t size() const { return size_; }
  std::span<const std::uint8_t> view() const { return {data_, size_}; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// --- The model as bytes: every record's block in list order, each choice
// followed by the number of its values and the values, so that the lists
// come back as they were (a value stays with its choice whatever its code).

template <class Node>
std::uint32_t Count(const Node* head) {
  std::uint32_t count = 0;
  for (; head != nullptr; head = head->next) ++count;
  return count;
}

std::size_t SnapshotSize(const Model& model, const ChoiceSet& choices) {
  std::size_t size = 3 * 4 + file_layout::kModel + file_layout::kChoiceSet +
                     Count(model.factors) * file_layout::kFactor +
                     Count(model.goalLines) * file_layout::kGoalLine;
  for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next)
    size += file_layout::kChoice + 4 + Count(choice->cells) * file_layout::kDataCell;
  return size;
}

// Puts the bytes into an image of the right size.
struct Writer {
  std::uint8_t* at;
  void U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) *at++ = static_cast<std::uint8_t>(value >> (8 * i));
  }
  template <std::size_t N, class Record>
  void Put(const Record& record, void (*encode)(const Record&, std::span<std::uint8_t, N>)) {
    encode(record, std::span<std::uint8_t, N>(at, N));
    at += N;
  }
};

// Holds the bytes against an image, without building one: the usual answer
// to "has the model changed?" is no, and it comes at the price of a read.
struct Matcher {
  std::span<const std::uint8_t> image;
  std::size_t at = 0;
  bool same = true;
  bool Take(const std::uint8_t* bytes, std::size_t size) {
    same = same && size <= image.size() - at && std::memcmp(image.data() + at, bytes, size) == 0;
    at += size;
    return same;
  }
  void U32(std::uint32_t value) {
    std::uint8_t bytes[4];
    Writer{bytes}.U32(value);
    Take(bytes, sizeof bytes);
  }
  template <std::size_t N, class Record>
  void Put(const Record& record, void (*encode)(const Record&, std::span<std::uint8_t, N>)) {
    if (!same) return;
    std::uint8_t bytes[N];
    encode(record, std::span<std::uint8_t, N>(bytes, N));
    Take(bytes, N);
  }
};

struct Reader {
  const std::uint8_t* at;
  std::uint32_t U32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{*at++} << (8 * i);
    return value;
  }
  template <std::size_t N, class Record>
  void Get(Record& record, void (*decode)(std::span<const std::uint8_t, N>, Record&)) {
    decode(std::span<const std::uint8_t, N>(at, N), record);
    at += N;
  }
};

template <class Out>
void PutOpenModel(Out& out) {
  const Model& model = OpenModel();
  const ChoiceSet& choices = OpenChoices();
  out.U32(Count(model.factors));
  out.U32(Count(choices.choices));
  out.U32(Count(model.goalLines));
  out.Put(model, &EncodeModel);
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next)
    out.Put(*factor, &EncodeFactor);
  out.Put(choices, &EncodeChoiceSet);
  for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    out.Put(*choice, &EncodeChoice);
    out.U32(Count(choice->cells));
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next)
      out.Put(*cell, &EncodeDataCell);
  }
  for (const GoalLine* line = model.goalLines; line != nullptr; line = line->next)
    out.Put(*line, &EncodeGoalLine);
}

bool TakeSnapshot(Block& image) {
  if (!image.Allocate(SnapshotSize(OpenModel(), OpenChoices()))) return false;
  Writer out{image.data()};
  PutOpenModel(out);
  return true;
}

bool SnapshotHoldsOpenModel(std::span<const std::uint8_t> image) {
  Matcher match{image};
  PutOpenModel(match);
  return match.same && match.at == image.size();
}

// Appends a record decoded from the bytes to a list through its tail link;
// nullptr when there is no memory for it.
template <class Node, std::size_t N>
Node* Append(Reader& in, Node**& tail, void (*decode)(std::span<const std::uint8_t, N>, Node&)) {
  Node* node = NewRecord<Node>();
  if (node == nullptr) return nullptr;
  in.Get(*node, decode);
  node->next = nullptr;
  *tail = node;
  tail = &node->next;
  return node;
}

bool BuildLists(Reader& in, Model& model, ChoiceSet& choices) {
  const std::uint32_t factorCount = in.U32();
  const std::uint32_t choiceCount = in.U32();
  const std::uint32_t lineCount = in.U32();
  in.Get(model, &DecodeModel);
  model.factors = nullptr;
  model.goalLines = nullptr;
  Factor** factorTail = &model.factors;
  for (std::uint32_t i = 0; i < factorCount; ++i)
    if (Append(in, factorTail, &DecodeFactor) == nullptr) return false;
  in.Get(choices, &DecodeChoiceSet);
  choices.choices = nullptr;
  Choice** choiceTail = &choices.choices;
  for (std::uint32_t i = 0; i < choiceCount; ++i) {
    Choice* choice = Append(in, choiceTail, &DecodeChoice);
    if (choice == nullptr) return false;
    choice->cells = nullptr;
    const std::uint32_t cellCount = in.U32();
    DataCell** cellTail = &choice->cells;
    for (std::uint32_t j = 0; j < cellCount; ++j)
      if (Append(in, cellTail, &DecodeDataCell) == nullptr) return false;
  }
  GoalLine** lineTail = &model.goalLines;
  for (std::uint32_t i = 0; i < lineCount; ++i)
    if (Append(in, lineTail, &DecodeGoalLine) == nullptr) return false;
  return true;
}

// The open model as the image holds it, its name kept: whole, or (without
// memory for its lists) not at all.
bool RestoreSnapshot(std::span<const std::uint8_t> image) {
  Reader in{image.data()};
  Model model;
  ChoiceSet choices;
  if (!BuildLists(in, model, choices)) {
    ReleaseChoices(choices);
    ReleaseFactors(model);
    ReleaseGoalLines(model);
    return false;
  }
  model.name = OpenModel().name;
  choices.name = OpenChoices().name;
  ReleaseChoices(OpenChoices());
  ReleaseFactors(OpenModel());
  ReleaseGoalLines(OpenModel());
  OpenModel() = model;
  OpenChoices() = choices;
  return true;
}

// --- Steps. A step holds what one image has between the start and the end it
// shares with its neighbour, so that the one comes back from the other.

struct Step {
  std::size_t prefix = 0;
  std::size_t suffix = 0;
  Block middle;
};

// The step that gives back `from` out of `to`; false without memory.
bool MakeStep(std::span<const std::uint8_t> from, std::span<const std::uint8_t> to, Step& step) {
  const std::size_t shorter = std::min(from.size(), to.size());
  std::size_t prefix = 0;
  while (prefix < shorter && from[prefix] == to[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < shorter - prefix && from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix])
    ++suffix;
  step.prefix = prefix;
  step.suffix = suffix;
  const std::size_t length = from.size() - prefix - suffix;
  if (!step.middle.Allocate(length)) return false;
  if (length > 0) std::memcpy(step.middle.data(), from.data() + prefix, length);
  return true;
}

bool ApplyStep(const Step& step, std::span<const std::uint8_t> to, Block& from) {
  if (!from.Allocate(step.prefix + step.middle.size() + step.suffix)) return false;
  std::uint8_t* out = from.data();
  if (out == nullptr) return true;
  std::memcpy(out, to.data(), step.prefix);
  out += step.prefix;
  if (step.middle.size() > 0) std::memcpy(out, step.middle.view().data(), step.middle.size());
  out += step.middle.size();
  std::memcpy(out, to.data() + to.size() - step.suffix, step.suffix);
  return true;
}

struct History {
  std::uint32_t generation = 0;  // of the open model the history follows
  bool begun = false;
  bool based = false;  // `current` holds the state edits are measured from
  Block current;
  std::vector<std::uint8_t> comparable;  // of that state, to tell a change
  std::deque<Step> undo;
  std::deque<Step> redo;
  std::size_t bytes = 0;  // held by the steps
  bool lost = false;      // memory ran out where an edit was to be kept
};
History history;

// What tells an edit: the data, but not the name, which is the file's.
std::vector<std::uint8_t> ComparableNow() {
  Model model = OpenModel();
  SetField(model.name, "");
  ChoiceSet choices = OpenChoices();
  SetField(choices.name, "");
  return ComparableModelImage(model, choices);
}

void Drop(std::deque<Step>& steps) {
  for (const Step& step : steps) history.bytes -= step.middle.size();
  steps.clear();
}

void Push(std::deque<Step>& steps, Step step) {
  history.bytes += step.middle.size();
  steps.push_back(std::move(step));
  while (steps.size() > kMaxHistorySteps ||
         (history.bytes > kMaxHistoryBytes && steps.size() > 1)) {
    history.bytes -= steps.front().middle.size();
    steps.pop_front();
  }
}

// The open model as it stands becomes the state edits are measured from.
void TakeBase() {
  history.comparable = ComparableNow();
  history.based = TakeSnapshot(history.current);
  if (!history.based) {
    history.current.Free();
    history.lost = true;
  }
}

void Begin() {
  Drop(history.undo);
  Drop(history.redo);
  history.lost = false;
  history.generation = OpenModelGeneration();
  history.begun = true;
  TakeBase();
}

bool Following() { return history.begun && history.generation == OpenModelGeneration(); }

// The last step of a list made to start from other bytes of the same state;
// false without memory.
bool Rebase(std::deque<Step>& steps, const Block& next) {
  if (steps.empty()) return true;
  Block target;
  Step step;
  if (!ApplyStep(steps.back(), history.current.view(), target) ||
      !MakeStep(target.view(), next.view(), step))
    return false;
  history.bytes += step.middle.size();
  history.bytes -= steps.back().middle.size();
  steps.back() = std::move(step);
  return true;
}

HistoryStep TakeStep(std::deque<Step>& from, std::deque<Step>& to) {
  RecordModelEdit();
  if (from.empty() || !history.based)
    return &from == &history.undo && history.lost ? HistoryStep::Lost : HistoryStep::Nothing;
  Block target;
  Step back;
  if (!ApplyStep(from.back(), history.current.view(), target) ||
      !MakeStep(history.current.view(), target.view(), back) || !RestoreSnapshot(target.view()))
    return HistoryStep::NoMemory;
  history.bytes -= from.back().middle.size();
  from.pop_back();
  Push(to, std::move(back));
  history.current = std::move(target);
  history.comparable = ComparableNow();
  return HistoryStep::Done;
}

}  // namespace

void RecordModelEdit() {
  if (!Following()) {
    Begin();
    return;
  }
  if (!history.based) {
    TakeBase();
    return;
  }
  if (SnapshotHoldsOpenModel(history.current.view())) return;
  std::vector<std::uint8_t> comparable = ComparableNow();
  Block next;
  const bool taken = TakeSnapshot(next);
  bool kept = taken;
  if (comparable == history.comparable) {
    // The same data in other bytes (a sort, padding blanks, a save's name):
    // no step, but the steps next to the state now start from these bytes.
    kept = kept && Rebase(history.undo, next) && Rebase(history.redo, next);
  } else {
    Step step;
    kept = kept && MakeStep(history.current.view(), next.view(), step);
    if (kept) {
      Drop(history.redo);
      Push(history.undo, std::move(step));
    }
  }
  if (!kept) {
    // The edit stands; neither it nor any before it can be undone.
    Drop(history.undo);
    Drop(history.redo);
    history.lost = true;
    history.based = taken;
  }
  history.current = std::move(next);
  history.comparable = std::move(comparable);
}

HistoryStep UndoModelEdit() { return TakeStep(history.undo, history.redo); }
HistoryStep RedoModelEdit() { return TakeStep(history.redo, history.undo); }

std::size_t UndoableEdits() { return Following() ? history.undo.size() : 0; }
std::size_t RedoableEdits() { return Following() ? history.redo.size() : 0; }

void StartModelHistory() { Begin(); }

void FreeModelHistory() {
  Drop(history.undo);
  Drop(history.redo);
  history.current.Free();
  history.comparable.clear();
  history.begun = false;
  history.based = false;
  history.lost = false;
}

}  // namespace pn
