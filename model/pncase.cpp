#include "model/pncase.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "platform/dos.h"
#include "platform/memory.h"

namespace pn {

namespace {

template <class Node>
void ReleaseList(Node*& head) {
  while (head != nullptr) {
    Node* next = head->next;
    DeleteRecord(head);
    head = next;
  }
}

template <class Node>
Node* PreviousInList(Node* head, Node* node) {
  if (node == nullptr) return nullptr;
  for (Node* walk = head; walk != nullptr; walk = walk->next) {
    if (walk->next == node) return walk;
  }
  return node;  // the first one, or not in the list
}

template <class Node>
Node* NextInList(Node* node) {
  if (node == nullptr) return nullptr;
  return node->next != nullptr ? node->next : node;
}

}  // namespace

std::uint32_t CodeKey(const Code& code) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(code.chars[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code.chars[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code.chars[2])) << 16;
}

bool SameCode(const Code& code, std::string_view other) {
  return CodeKey(code) == CodeKey(MakeCode(other));
}

Code MakeCode(std::string_view text) {
  Code code;
  SetField(code, text);
  return code;
}

Model& OpenModel() {
  static Model model;
  return model;
}

ChoiceSet& OpenChoices() {
  static ChoiceSet choices;
  return choices;
}

void ReleaseCells(Choice& choice) { ReleaseList(choice.cells); }

void ReleaseChoices(ChoiceSet& choices) {
  for (Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    ReleaseCells(*choice);
  }
  ReleaseList(choices.choices);
}

void ReleaseFactors(Model& model) { ReleaseList(model.factors); }
void ReleaseGoalLines(Model& model) { ReleaseList(model.goalLines); }

void ResetChoiceSet(ChoiceSet& choices, std::string_view name) {
  SetField(choices.name, name);
  SetField(choices.reserved1, "");
  SetField(choices.reserved2, "");
  ReleaseChoices(choices);
}

void ResetModel(Model& model, std::string_view name) {
  SetField(model.name, name);
  SetField(model.title, "");
  ReleaseFactors(model);
  ReleaseGoalLines(model);
}

void ResetOpenModel(std::string_view name) {
  ResetChoiceSet(OpenChoices(), name);
  ResetModel(OpenModel(), name);
}

// --- Find and navigation ---------------------------------------------------

struct ScopedFactorIndex::Impl {
  const Model* model;
  Impl* outer;
  bool indexed = false;  // short lists are walked: a map would cost more than it saves
  std::unordered_map<std::uint32_t, Factor*> firstByCode;
};

namespace {
ScopedFactorIndex::Impl* activeIndex = nullptr;
}  // namespace

ScopedFactorIndex::ScopedFactorIndex(const Model& model)
    : impl_(new Impl{&model, activeIndex, false, {}}) {
  constexpr std::size_t kWalkedBelow = 16;
  std::size_t count = 0;
  for (const Factor* factor = model.factors; factor != nullptr && count < kWalkedBelow; factor = factor->next) {
    ++count;
  }
  if (count == kWalkedBelow) {
    impl_->indexed = true;
    for (Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
      impl_->firstByCode.try_emplace(CodeKey(factor->code), factor);  // first match wins
    }
  }
  activeIndex = impl_;
}

ScopedFactorIndex::~ScopedFactorIndex() {
  activeIndex = impl_->outer;
  delete impl_;
}

Factor* FindFactor(const Model& model, const Code& code) {
  const std::uint32_t key = CodeKey(code);
  for (const ScopedFactorIndex::Impl* index = activeIndex; index != nullptr; index = index->outer) {
    if (index->model != &model) continue;
    if (!index->indexed) break;
    auto found = index->firstByCode.find(key);
    return found != index->firstByCode.end() ? found->second : nullptr;
  }
  for (Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    if (CodeKey(factor->code) == key) return factor;
  }
  return nullptr;
}

Choice* FindChoice(const ChoiceSet& choices, const Code& code) {
  const std::uint32_t key = CodeKey(code);
  for (Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    if (CodeKey(choice->code) == key) return choice;
  }
  return nullptr;
}

DataCell* FindCell(const Choice& choice, const Code& factorCode) {
  const std::uint32_t key = CodeKey(factorCode);
  for (DataCell* cell = choice.cells; cell != nullptr; cell = cell->next) {
    if (CodeKey(cell->factorCode) == key) return cell;
  }
  return nullptr;
}

Factor* FindFactor(const Model& model, std::string_view code) { return FindFactor(model, MakeCode(code)); }
Choice* FindChoice(const ChoiceSet& choices, std::string_view code) {
  return FindChoice(choices, MakeCode(code));
}
DataCell* FindCell(const Choice& choice, std::string_view factorCode) {
  return FindCell(choice, MakeCode(factorCode));
}

Factor* PreviousFactor(const Model& model, Factor* factor) {
  return PreviousInList(model.factors, factor);
}
Factor* NextFactor(Factor* factor) { return NextInList(factor); }
Choice* PreviousChoice(const ChoiceSet& choices, Choice* choice) {
  return PreviousInList(choices.choices, choice);
}
Choice* NextChoice(Choice* choice) { return NextInList(choice); }
Factor* PreviousFactor(Factor* factor) { return PreviousFactor(OpenModel(), factor); }
Choice* PreviousChoice(Choice* choice) { return PreviousChoice(OpenChoices(), choice); }

// --- Block layouts -----------------------------------------------------------

namespace {

// Little-endian fields at fixed offsets of a block.
std::uint16_t GetU16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}
std::uint32_t GetU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
float GetReal(const std::uint8_t* at) { return std::bit_cast<float>(GetU32(at)); }
template <std::size_t N>
void GetBytes(const std::uint8_t* at, std::uint8_t (&field)[N]) {
  std::memcpy(field, at, N);
}
template <std::size_t N>
void GetText(const std::uint8_t* at, Text<N>& field) {
  std::memcpy(field.chars, at, N);
}

void PutU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}
void PutU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void PutReal(std::uint8_t* at, float value) { PutU32(at, std::bit_cast<std::uint32_t>(value)); }
template <std::size_t N>
void PutBytes(std::uint8_t* at, const std::uint8_t (&field)[N]) {
  std::memcpy(at, field, N);
}
template <std::size_t N>
void PutText(std::uint8_t* at, const Text<N>& field) {
  std::memcpy(at, field.chars, N);
}

}  // namespace

void DecodeHeader(std::span<const std::uint8_t, file_layout::kHeader> bytes, ModelFileHeader& header) {
  const std::uint8_t* b = bytes.data();
  header.factorCount = GetU16(b + 0);
  header.choiceCount = GetU16(b + 2);
  header.dataCellCount = GetU16(b + 4);
  header.goalLineCount = GetU16(b + 6);
  GetBytes(b + 8, header.reserved);
}

void DecodeModel(std::span<const std::uint8_t, file_layout::kModel> bytes, Model& model) {
  const std::uint8_t* b = bytes.data();
  GetText(b + 0, model.name);
  GetText(b + 9, model.title);
  model.goalLines = nullptr;  // links at 59 and 63 mean nothing in a file
  model.factors = nullptr;
  model.reservedLink = GetU32(b + 67);
}

void DecodeFactor(std::span<const std::uint8_t, file_layout::kFactor> bytes, Factor& factor) {
  const std::uint8_t* b = bytes.data();
  GetText(b + 0, factor.code);
  GetText(b + 3, factor.name);
  factor.reserved1 = b[28];
  factor.type = static_cast<FactorType>(b[29]);
  factor.importance = GetReal(b + 30);
  GetBytes(b + 34, factor.reserved2);
  factor.maxLimit = GetReal(b + 38);
  factor.minLimit = GetReal(b + 42);
  factor.optimalValue = GetReal(b + 46);
  GetBytes(b + 50, factor.reserved3);
  factor.limited = b[57];
  factor.next = nullptr;
}

void DecodeChoiceSet(std::span<const std::uint8_t, file_layout::kChoiceSet> bytes, ChoiceSet& choices) {
  const std::uint8_t* b = bytes.data();
  GetText(b + 0, choices.name);
  GetText(b + 9, choices.reserved1);
  GetText(b + 34, choices.reserved2);
  choices.choices = nullptr;
}

void DecodeChoice(std::span<const std::uint8_t, file_layout::kChoice> bytes, Choice& choice) {
  const std::uint8_t* b = bytes.data();
  GetText(b + 0, choice.code);
  GetText(b + 3, choice.name);
  GetBytes(b + 28, choice.reserved);
  choice.cells = nullptr;
  choice.next = nullptr;
}

void DecodeDataCell(std::span<const std::uint8_t, file_layout::kDataCell> bytes, DataCell& cell) {
  const std::uint8_t* b = bytes.data();
  GetText(b + 0, cell.factorCode);
  GetText(b + 3, cell.choiceCode);
  cell.high = GetReal(b + 6);
  cell.low = GetReal(b + 10);
  cell.next = nullptr;
}

void DecodeGoalLine(std::span<const std::uint8_t, file_layout::kGoalLine> bytes, GoalLine& line) {
  const auto* text = reinterpret_cast<const char*>(bytes.data());
  SetField(line.text, std::string_view(text, ::strnlen(text, file_layout::kGoalLine)));
  line.next = nullptr;
}

void EncodeHeader(const ModelFileHeader& header, std::span<std::uint8_t, file_layout::kHeader> bytes) {
  std::uint8_t* b = bytes.data();
  PutU16(b + 0, header.factorCount);
  PutU16(b + 2, header.choiceCount);
  PutU16(b + 4, header.dataCellCount);
  PutU16(b + 6, header.goalLineCount);
  PutBytes(b + 8, header.reserved);
}

void EncodeModel(const Model& model, std::span<std::uint8_t, file_layout::kModel> bytes) {
  std::uint8_t* b = bytes.data();
  PutText(b + 0, model.name);
  PutText(b + 9, model.title);
  PutU32(b + 59, 0);
  PutU32(b + 63, 0);
  PutU32(b + 67, model.reservedLink);
}

void EncodeFactor(const Factor& factor, std::span<std::uint8_t, file_layout::kFactor> bytes) {
  std::uint8_t* b = bytes.data();
  PutText(b + 0, factor.code);
  PutText(b + 3, factor.name);
  b[28] = factor.reserved1;
  b[29] = static_cast<std::uint8_t>(factor.type);
  PutReal(b + 30, factor.importance);
  PutBytes(b + 34, factor.reserved2);
  PutReal(b + 38, factor.maxLimit);
  PutReal(b + 42, factor.minLimit);
  PutReal(b + 46, factor.optimalValue);
  PutBytes(b + 50, factor.reserved3);
  b[57] = factor.limited;
  PutU32(b + 58, 0);
}

void EncodeChoiceSet(const ChoiceSet& choices, std::span<std::uint8_t, file_layout::kChoiceSet> bytes) {
  std::uint8_t* b = bytes.data();
  PutText(b + 0, choices.name);
  PutText(b + 9, choices.reserved1);
  PutText(b + 34, choices.reserved2);
  PutU32(b + 59, 0);
}

void EncodeChoice(const Choice& choice, std::span<std::uint8_t, file_layout::kChoice> bytes) {
  std::uint8_t* b = bytes.data();
  PutText(b + 0, choice.code);
  PutText(b + 3, choice.name);
  PutBytes(b + 28, choice.reserved);
  PutU32(b + 53, 0);
  PutU32(b + 57, 0);
}

void EncodeDataCell(const DataCell& cell, std::span<std::uint8_t, file_layout::kDataCell> bytes) {
  std::uint8_t* b = bytes.data();
  PutText(b + 0, cell.factorCode);
  PutText(b + 3, cell.choiceCode);
  PutReal(b + 6, cell.high);
  PutReal(b + 10, cell.low);
  PutU32(b + 14, 0);
}

void EncodeGoalLine(const GoalLine& line, std::span<std::uint8_t, file_layout::kGoalLine> bytes) {
  PutText(bytes.data(), line.text);
}

// --- Loading -------------------------------------------------------------------

namespace {

// Reads one whole block; false when the file ends (or fails) first.
template <std::size_t N>
bool ReadBlock(ByteSource& source, std::uint8_t (&block)[N]) {
  return source.Read(block, N) == N;
}

// Reads up to `count` blocks of a section, handing each complete one to `take`.
// False when the file ended inside the section: nothing after it can be whole.
template <std::size_t N, class Take>
bool ReadSection(ByteSource& source, std::uint16_t count, Take take) {
  std::uint8_t block[N];
  for (; count != 0; --count) {
    if (!ReadBlock(source, block)) return false;
    take(std::span<const std::uint8_t, N>(block));
  }
  return true;
}

// Appends node at the tail; `tail` is the link to fill next.
template <class Node>
void AppendAt(Node**& tail, Node* node) {
  *tail = node;
  tail = &node->next;
}

// A DOS file read through a buffer: one host read per 16 KB rather than one per
// record. A failed read gives what it got and ends the loading as the end of
// the file does.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(int handle) : handle_(handle) {}
  std::size_t Read(std::uint8_t* into, std::size_t size) override {
    std::size_t total = 0;
    while (total < size) {
      if (position_ == filled_ && !Refill()) break;
      const std::size_t n = std::min(size - total, filled_ - position_);
      std::memcpy(into + total, buffer_ + position_, n);
      position_ += n;
      total += n;
    }
    return total;
  }

 private:
  bool Refill() {
    std::size_t got = 0;
    if (ended_ || !dos::ReadBlock(handle_, std::as_writable_bytes(std::span(buffer_)), got) || got == 0) {
      ended_ = true;
      return false;
    }
    position_ = 0;
    filled_ = got;
    return true;
  }

  int handle_;
  bool ended_ = false;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::uint8_t buffer_[16384];
};

}  // namespace

bool LoadModel(ByteSource& source, Model& model, ChoiceSet& choices) {
  namespace L = file_layout;
  std::uint8_t headerBlock[L::kHeader];
  if (!ReadBlock(source, headerBlock)) return false;
  ModelFileHeader header;
  DecodeHeader(headerBlock, header);

  // From the Model block on, the old model is gone. A Model block cut short is
  // taken with its missing bytes as zeros rather than mixed with the old header.
  std::uint8_t modelBlock[L::kModel] = {};
  const bool modelWhole = source.Read(modelBlock, L::kModel) == L::kModel;
  ReleaseFactors(model);
  ReleaseGoalLines(model);
  DecodeModel(modelBlock, model);
  ResetChoiceSet(choices, "NEW");
  if (!modelWhole) return true;

  Factor** factorTail = &model.factors;
  bool whole = ReadSection<L::kFactor>(source, header.factorCount, [&](auto block) {
    Factor* factor = NewRecord<Factor>();
    if (factor == nullptr) return;
    DecodeFactor(block, *factor);
    AppendAt(factorTail, factor);
  });
  if (!whole) return true;

  std::uint8_t choiceSetBlock[L::kChoiceSet];
  if (!ReadBlock(source, choiceSetBlock)) return true;
  DecodeChoiceSet(choiceSetBlock, choices);

  // The first choice carrying each code, with the link where its next cell goes:
  // data cells find their choice and append without walking any list.
  struct CellTarget {
    DataCell** tail;
  };
  std::unordered_map<std::uint32_t, CellTarget> targets;
  targets.reserve(std::min<std::size_t>(header.choiceCount, 4096));
  Choice** choiceTail = &choices.choices;
  whole = ReadSection<L::kChoice>(source, header.choiceCount, [&](auto block) {
    Choice* choice = NewRecord<Choice>();
    if (choice == nullptr) return;
    DecodeChoice(block, *choice);
    AppendAt(choiceTail, choice);
    targets.try_emplace(CodeKey(choice->code), CellTarget{&choice->cells});
  });
  if (!whole) return true;

  whole = ReadSection<L::kDataCell>(source, header.dataCellCount, [&](auto block) {
    DataCell decoded;
    DecodeDataCell(block, decoded);
    auto target = targets.find(CodeKey(decoded.choiceCode));
    if (target == targets.end()) return;  // no such choice: the value is dropped
    DataCell* cell = NewRecord<DataCell>(decoded);
    if (cell == nullptr) return;
    AppendAt(target->second.tail, cell);
  });
  if (!whole) return true;

  GoalLine** lineTail = &model.goalLines;
  ReadSection<L::kGoalLine>(source, header.goalLineCount, [&](auto block) {
    GoalLine* line = NewRecord<GoalLine>();
    if (line == nullptr) return;
    DecodeGoalLine(block, *line);
    AppendAt(lineTail, line);
  });
  return true;
}

bool LoadModelFile(std::string_view fileName, Model& model, ChoiceSet& choices) {
  dos::ScopedFile file(dos::OpenForReading(fileName));
  if (!file.IsOpen()) return false;
  FileSource source(file.Handle());
  return LoadModel(source, model, choices);
}

bool LoadModelFile(std::string_view fileName) {
  return LoadModelFile(fileName, OpenModel(), OpenChoices());
}

}  // namespace pn
