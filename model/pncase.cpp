#include "model/pncase.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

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
  return static_cast<std::uint32_t>(static_cast<unsigned char>(code.chars[0])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code.chars[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code.chars[2]));
}

bool SameCode(const Code& code, std::string_view other) {
  return CodeKey(code) == CodeKey(MakeCode(other));
}

Code MakeCode(std::string_view text) {
  Code code;
  SetField(code, text);
  return code;
}

bool IncrementCode(Code& code, char firstLetter) {
  const char lastLetter = static_cast<char>(firstLetter + 25);
  auto successor = [&](char c) { return c == ' ' ? firstLetter : static_cast<char>(c + 1); };
  char* digits = code.chars;
  if (digits[2] != lastLetter) {
    digits[2] = successor(digits[2]);
  } else if (digits[1] != lastLetter) {
    digits[2] = firstLetter;
    digits[1] = successor(digits[1]);
  } else {
    if (digits[0] == lastLetter) return false;
    digits[2] = digits[1] = firstLetter;
    digits[0] = successor(digits[0]);
  }
  return true;
}

namespace {
// The open model lives for the whole run; at exit its lists are given back.
struct OpenModelRecords {
  Model model;
  ChoiceSet choices;
  ~OpenModelRecords() {
    ReleaseChoices(choices);
    ReleaseFactors(model);
    ReleaseGoalLines(model);
  }
};
OpenModelRecords& TheOpenModel() {
  static OpenModelRecords records;
  return records;
}
}  // namespace

Model& OpenModel() { return TheOpenModel().model; }
ChoiceSet& OpenChoices() { return TheOpenModel().choices; }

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

namespace {
std::uint32_t openModelGeneration = 0;
}  // namespace

void ResetOpenModel(std::string_view name) {
  ResetChoiceSet(OpenChoices(), name);
  ResetModel(OpenModel(), name);
  ++openModelGeneration;
}

std::uint32_t OpenModelGeneration() { return openModelGeneration; }

// --- Find and navigation ---------------------------------------------------

namespace {

// The first record of each code in one list, while a scope lives; scopes nest
// (the innermost of a list answers). Short lists are walked: a map would
// cost more than it saves.
template <class Owner, class Record>
struct CodeIndex {
  template <class CodeOf>
  CodeIndex(const Owner& list, Record* head, CodeOf codeOf) : owner(&list), outer(active) {
    constexpr std::size_t kWalkedBelow = 16;
    std::size_t count = 0;
    for (const Record* record = head; record != nullptr && count < kWalkedBelow;
         record = record->next)
      ++count;
    if (count == kWalkedBelow) {
      indexed = true;
      for (Record* record = head; record != nullptr; record = record->next)
        firstByCode.try_emplace(CodeKey(codeOf(*record)), record);  // first match wins
    }
    active = this;
  }
  ~CodeIndex() { active = outer; }
  CodeIndex(const CodeIndex&) = delete;
  CodeIndex& operator=(const CodeIndex&) = delete;

  // The answer of the innermost scope on `list`; none when there is none
  // (or it walks), and the caller walks.
  static bool Find(const Owner& list, std::uint32_t key, Record*& found) {
    for (const CodeIndex* index = active; index != nullptr; index = index->outer) {
      if (index->owner != &list) continue;
      if (!index->indexed) return false;
      auto entry = index->firstByCode.find(key);
      found = entry != index->firstByCode.end() ? entry->second : nullptr;
      return true;
    }
    return false;
  }

  const Owner* owner;
  CodeIndex* outer;
  bool indexed = false;
  std::unordered_map<std::uint32_t, Record*> firstByCode;
  static inline CodeIndex* active = nullptr;
};

}  // namespace

template <>
struct ScopedCodeIndex<Model>::Impl : CodeIndex<Model, Factor> {
  explicit Impl(const Model& model)
      : CodeIndex(model, model.factors, [](const Factor& f) -> const Code& { return f.code; }) {}
};

template <>
struct ScopedCodeIndex<Choice>::Impl : CodeIndex<Choice, DataCell> {
  explicit Impl(const Choice& choice)
      : CodeIndex(choice, choice.cells,
                  [](const DataCell& cell) -> const Code& { return cell.factorCode; }) {}
};

template <class List>
ScopedCodeIndex<List>::ScopedCodeIndex(const List& list) : impl_(new Impl(list)) {}
template <class List>
ScopedCodeIndex<List>::~ScopedCodeIndex() {
  delete impl_;
}
template class ScopedCodeIndex<Model>;
template class ScopedCodeIndex<Choice>;

Factor* FindFactor(const Model& model, const Code& code) {
  const std::uint32_t key = CodeKey(code);
  Factor* found = nullptr;
  if (CodeIndex<Model, Factor>::Find(model, key, found)) return found;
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
  DataCell* found = nullptr;
  if (CodeIndex<Choice, DataCell>::Find(choice, key, found)) return found;
  for (DataCell* cell = choice.cells; cell != nullptr; cell = cell->next) {
    if (CodeKey(cell->factorCode) == key) return cell;
  }
  return nullptr;
}

Factor* FindFactor(const Model& model, std::string_view code) {
  return FindFactor(model, MakeCode(code));
}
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
// Each block's layout is written once, as a walk over its fields with their
// offsets; reading and writing are two ways of taking that walk.

namespace {

// Fills a record from a block: little-endian numbers, raw texts, empty links.
struct BlockReader {
  const std::uint8_t* b;

  std::uint32_t U32At(std::size_t at) const {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
  }
  template <class T>
  void Byte(std::size_t at, T& field) const {
    field = static_cast<T>(b[at]);
  }
  void U16(std::size_t at, std::uint16_t& field) const {
    field = static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
  }
  void U32(std::size_t at, std::uint32_t& field) const { field = U32At(at); }
  void Real(std::size_t at, float& field) const { field = std::bit_cast<float>(U32At(at)); }
  template <std::size_t N>
  void Bytes(std::size_t at, std::uint8_t (&field)[N]) const {
    std::memcpy(field, b + at, N);
  }
  template <std::size_t N>
  void Chars(std::size_t at, Text<N>& field) const {
    std::memcpy(field.chars, b + at, N);
  }
  // A text taken only up to its first NUL.
  template <std::size_t N>
  void TextUpToNul(std::size_t at, Text<N>& field) const {
    const auto* text = reinterpret_cast<const char*>(b + at);
    SetField(field, std::string_view(text, ::strnlen(text, N)));
  }
  // Memory references of the writing program mean nothing here.
  template <class Node>
  void Link(std::size_t, Node*& field) const {
    field = nullptr;
  }
};

// Writes a record into a block; links are written as 0.
struct BlockWriter {
  std::uint8_t* b;

  template <class T>
  void Byte(std::size_t at, const T& field) const {
    b[at] = static_cast<std::uint8_t>(field);
  }
  void U16(std::size_t at, std::uint16_t field) const {
    b[at] = static_cast<std::uint8_t>(field);
    b[at + 1] = static_cast<std::uint8_t>(field >> 8);
  }
  void U32(std::size_t at, std::uint32_t field) const {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(field >> (8 * i));
  }
  void Real(std::size_t at, float field) const { U32(at, std::bit_cast<std::uint32_t>(field)); }
  template <std::size_t N>
  void Bytes(std::size_t at, const std::uint8_t (&field)[N]) const {
    std::memcpy(b + at, field, N);
  }
  template <std::size_t N>
  void Chars(std::size_t at, const Text<N>& field) const {
    std::memcpy(b + at, field.chars, N);
  }
  template <std::size_t N>
  void TextUpToNul(std::size_t at, const Text<N>& field) const {
    Chars(at, field);
  }
  template <class Node>
  void Link(std::size_t at, Node* const&) const {
    U32(at, 0);
  }
};

// R is the record or the const record; Io a BlockReader or a BlockWriter.
template <class Io, class R>
void HeaderLayout(const Io& io, R& h) {
  io.U16(0, h.factorCount);
  io.U16(2, h.choiceCount);
  io.U16(4, h.dataCellCount);
  io.U16(6, h.goalLineCount);
  io.Bytes(8, h.reserved);
}

template <class Io, class R>
void ModelLayout(const Io& io, R& m) {
  io.Chars(0, m.name);
  io.Chars(9, m.title);
  io.Link(59, m.goalLines);
  io.Link(63, m.factors);
  io.U32(67, m.reservedLink);  // kept as read, never used
}

template <class Io, class R>
void FactorLayout(const Io& io, R& f) {
  io.Chars(0, f.code);
  io.Chars(3, f.name);
  io.Byte(28, f.reserved1);
  io.Byte(29, f.type);
  io.Real(30, f.importance);
  io.Bytes(34, f.reserved2);
  io.Real(38, f.maxLimit);
  io.Real(42, f.minLimit);
  io.Real(46, f.optimalValue);
  io.Bytes(50, f.reserved3);
  io.Byte(57, f.limited);
  io.Link(58, f.next);
}

template <class Io, class R>
void ChoiceSetLayout(const Io& io, R& s) {
  io.Chars(0, s.name);
  io.Chars(9, s.reserved1);
  io.Chars(34, s.reserved2);
  io.Link(59, s.choices);
}

template <class Io, class R>
void ChoiceLayout(const Io& io, R& c) {
  io.Chars(0, c.code);
  io.Chars(3, c.name);
  io.Bytes(28, c.reserved);
  io.Link(53, c.cells);
  io.Link(57, c.next);
}

template <class Io, class R>
void DataCellLayout(const Io& io, R& d) {
  io.Chars(0, d.factorCode);
  io.Chars(3, d.choiceCode);
  io.Real(6, d.high);
  io.Real(10, d.low);
  io.Link(14, d.next);
}

template <class Io, class R>
void GoalLineLayout(const Io& io, R& g) {
  io.TextUpToNul(0, g.text);
  if constexpr (std::is_same_v<Io, BlockReader>) g.next = nullptr;  // the block has no link
}

}  // namespace

void DecodeModel(std::span<const std::uint8_t, file_layout::kModel> bytes, Model& model) {
  ModelLayout(BlockReader{bytes.data()}, model);
}
void EncodeModel(const Model& model, std::span<std::uint8_t, file_layout::kModel> bytes) {
  ModelLayout(BlockWriter{bytes.data()}, model);
}
void DecodeFactor(std::span<const std::uint8_t, file_layout::kFactor> bytes, Factor& factor) {
  FactorLayout(BlockReader{bytes.data()}, factor);
}
void EncodeFactor(const Factor& factor, std::span<std::uint8_t, file_layout::kFactor> bytes) {
  FactorLayout(BlockWriter{bytes.data()}, factor);
}
void DecodeChoiceSet(std::span<const std::uint8_t, file_layout::kChoiceSet> bytes,
                     ChoiceSet& choices) {
  ChoiceSetLayout(BlockReader{bytes.data()}, choices);
}
void EncodeChoiceSet(const ChoiceSet& choices,
                     std::span<std::uint8_t, file_layout::kChoiceSet> bytes) {
  ChoiceSetLayout(BlockWriter{bytes.data()}, choices);
}
void DecodeChoice(std::span<const std::uint8_t, file_layout::kChoice> bytes, Choice& choice) {
  ChoiceLayout(BlockReader{bytes.data()}, choice);
}
void EncodeChoice(const Choice& choice, std::span<std::uint8_t, file_layout::kChoice> bytes) {
  ChoiceLayout(BlockWriter{bytes.data()}, choice);
}
void DecodeDataCell(std::span<const std::uint8_t, file_layout::kDataCell> bytes, DataCell& cell) {
  DataCellLayout(BlockReader{bytes.data()}, cell);
}
void EncodeDataCell(const DataCell& cell, std::span<std::uint8_t, file_layout::kDataCell> bytes) {
  DataCellLayout(BlockWriter{bytes.data()}, cell);
}
void DecodeGoalLine(std::span<const std::uint8_t, file_layout::kGoalLine> bytes, GoalLine& line) {
  GoalLineLayout(BlockReader{bytes.data()}, line);
}
void EncodeGoalLine(const GoalLine& line, std::span<std::uint8_t, file_layout::kGoalLine> bytes) {
  GoalLineLayout(BlockWriter{bytes.data()}, line);
}
void DecodeHeader(std::span<const std::uint8_t, file_layout::kHeader> bytes,
                  ModelFileHeader& header) {
  HeaderLayout(BlockReader{bytes.data()}, header);
}
void EncodeHeader(const ModelFileHeader& header,
                  std::span<std::uint8_t, file_layout::kHeader> bytes) {
  HeaderLayout(BlockWriter{bytes.data()}, header);
}

// --- Loading -------------------------------------------------------------------

namespace {

// Reads one whole block; false when the file ends (or fails) first.
template <std::size_t N>
bool ReadBlock(ByteSource& source, std::uint8_t (&block)[N]) {
  return source.Read(block, N) == N;
}

// Reads up to `count` blocks of a section, handing each run of complete ones
// to `takeRun` (their bytes and their number); up to 128 KB of blocks are
// asked for at once (a large file takes a few system calls, not one per
// 16 KB). False when the file ended inside the section: nothing after it can
// be whole.
template <std::size_t N, class TakeRun>
bool ReadSectionRuns(ByteSource& source, std::uint16_t count, TakeRun takeRun) {
  constexpr std::size_t kBlocksPerRead = 131072 / N;
  std::uint8_t blocks[kBlocksPerRead * N];
  while (count != 0) {
    const std::size_t asked = std::min<std::size_t>(count, kBlocksPerRead);
    const std::size_t whole = source.Read(blocks, asked * N) / N;
    takeRun(static_cast<const std::uint8_t*>(blocks), whole);
    count = static_cast<std::uint16_t>(count - whole);
    if (whole < asked) return false;
  }
  return true;
}

// The same, handing each complete block to `take`.
template <std::size_t N, class Take>
bool ReadSection(ByteSource& source, std::uint16_t count, Take take) {
  return ReadSectionRuns<N>(source, count, [&](const std::uint8_t* blocks, std::size_t whole) {
    for (std::size_t i = 0; i < whole; ++i)
      take(std::span<const std::uint8_t, N>(blocks + i * N, N));
  });
}

// A data value's block straight into its record with two wide stores (the
// codes, the two reals) instead of one store per field: on a large file that
// is most of the load. The same bytes DecodeDataCell gives, the two padding
// bytes zero; the link is left to the caller.
static_assert(std::endian::native == std::endian::little);
static_assert(offsetof(DataCell, choiceCode) == 3 && offsetof(DataCell, high) == 8 &&
              offsetof(DataCell, low) == 12 && offsetof(DataCell, next) == 16 &&
              sizeof(DataCell) == 24);
void WriteCellFromBlock(std::span<const std::uint8_t, file_layout::kDataCell> block,
                        DataCell* cell) {
  // Whole-word loads only: bytes gathered on the stack and read back wide
  // would stall the store-to-load forwarding. The codes' word takes two
  // bytes of the reals, cleared for the padding.
  std::uint64_t codes;
  std::uint64_t reals;
  std::memcpy(&codes, block.data(), 8);
  std::memcpy(&reals, block.data() + 6, 8);
  codes &= 0x0000FFFFFFFFFFFF;
  auto* bytes = reinterpret_cast<unsigned char*>(cell);
  std::memcpy(bytes, &codes, 8);
  std::memcpy(bytes + 8, &reals, 8);
}

// Appends node at the tail; `tail` is the link to fill next.
template <class Node>
void AppendAt(Node**& tail, Node* node) {
  *tail = node;
  tail = &node->next;
}

// A DOS file read through a buffer: small reads (the first blocks) share one
// host read, large ones go straight into the caller's memory. A failed read
// gives what it got and ends the loading as the end of the file does.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(int handle) : handle_(handle) {}
  std::size_t Read(std::uint8_t* into, std::size_t size) override {
    std::size_t total = 0;
    while (total < size) {
      if (position_ == filled_) {
        if (ended_) break;
        if (size - total >= sizeof buffer_) {
          total += ReadHost(into + total, size - total);
          continue;
        }
        const std::size_t got = ReadHost(buffer_, sizeof buffer_);
        position_ = 0;
        filled_ = got;
        if (got == 0) break;
      }
      const std::size_t n = std::min(size - total, filled_ - position_);
      std::memcpy(into + total, buffer_ + position_, n);
      position_ += n;
      total += n;
    }
    return total;
  }

 private:
  // Fills as much of `into` as the file gives; anything short ends the file.
  std::size_t ReadHost(std::uint8_t* into, std::size_t size) {
    std::size_t got = 0;
    if (!dos::ReadBlock(handle_, std::as_writable_bytes(std::span(into, size)), got) || got < size)
      ended_ = true;
    return got;
  }

  int handle_;
  bool ended_ = false;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  std::uint8_t buffer_[4096];
};

// The CodeKey of the 3 bytes at `bytes`.
std::uint32_t BlockCodeKey(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[2];
}

// Where each data value goes: the first choice carrying its choice code.
// Values come mostly choice by choice in the choices' order, so the choice
// after the one found last is tried before looking the code up.
class CellTargets {
 public:
  explicit CellTargets(std::size_t choices) { targets_.reserve(choices); }
  // `key` is the choice's CodeKey, taken from its block rather than read back.
  void Add(Choice& choice, std::uint32_t key) { targets_.push_back({&choice.cells, key, false}); }
  // After the last Add. A code above every code before it (as the program
  // issues them: ascending) is the first of its code, and those codes are
  // in order already; only the others are sorted, each run of one code as
  // one (a file can hold more choices than there are codes).
  void Seal() {
    ascending_.reserve(targets_.size());
    for (std::uint32_t ordinal = 0; ordinal < targets_.size(); ++ordinal) {
      Target& target = targets_[ordinal];
      if (ascending_.empty() || target.key > ascending_.back().key) {
        ascending_.push_back({target.key, ordinal});
        target.first = true;
      } else if (target.key != targets_[ordinal - 1].key) {
        others_.push_back({target.key, ordinal});
      }
    }
    std::stable_sort(others_.begin(), others_.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    others_.erase(std::unique(others_.begin(), others_.end(),
                              [](const Entry& a, const Entry& b) { return a.key == b.key; }),
                  others_.end());
    // An other whose code is among the ascending ones came after its first.
    std::erase_if(others_, [&](const Entry& e) { return Lookup(ascending_, e.key) != nullptr; });
    for (const Entry& entry : others_) targets_[entry.ordinal].first = true;
  }
  // The link where the next cell of the choice with that code goes, or nullptr.
  DataCell*** Find(std::uint32_t key) {
    const std::size_t next = last_ + 1;
    if (next < targets_.size() && targets_[next].key == key && targets_[next].first)
      return Found(next);
    const Entry* found = Lookup(ascending_, key);
    if (found == nullptr) found = Lookup(others_, key);
    return found != nullptr ? Found(found->ordinal) : nullptr;
  }

 private:
  struct Target {
    DataCell** tail;  // where the choice's next cell goes
    std::uint32_t key;
    bool first;  // the first choice of its code
  };
  struct Entry {
    std::uint32_t key;
    std::uint32_t ordinal;
  };
  static const Entry* Lookup(const std::vector<Entry>& sorted, std::uint32_t key) {
    auto found = std::lower_bound(sorted.begin(), sorted.end(), key,
                                  [](const Entry& e, std::uint32_t k) { return e.key < k; });
    return found != sorted.end() && found->key == key ? &*found : nullptr;
  }
  DataCell*** Found(std::size_t ordinal) {
    last_ = ordinal;
    return &targets_[ordinal].tail;
  }
  std::vector<Target> targets_;   // by ordinal
  std::vector<Entry> ascending_;  // each code above all before it
  std::vector<Entry> others_;     // the first of each other code
  std::size_t last_ = static_cast<std::size_t>(-1);
};

}  // namespace

// The records of the model being replaced, handed out again for the new one:
// each old record is then touched once, where releasing them all and
// allocating again would go over all of them twice. Only while the memory
// check grants every request (no budget, no refusal): otherwise the old
// model is released first, as the check must see it. What is not reused is
// released at the end.

// Old data cells, by the lists they were in.
class CellRecycler {
 public:
  void Add(DataCell* list) {
    if (list != nullptr) chains_.push_back(list);
  }
  // The first cell of the next old list; nullptr when none is left.
  DataCell* NextList() { return chain_ < chains_.size() ? chains_[chain_++] : nullptr; }
  ~CellRecycler() {
    ReleaseList(spare);
    for (DataCell* list = NextList(); list != nullptr; list = NextList()) ReleaseList(list);
  }

  DataCell* spare = nullptr;  // the rest of the old list being handed out

 private:
  std::vector<DataCell*> chains_;
  std::size_t chain_ = 0;
};

namespace {

// The old record after `node`. Old records mostly lie one after the other,
// as they were allocated: when the link says so, the next address is taken
// as computed, so that the next record's work starts before the link has
// been read (a branch the processor predicts, where taking the link would
// wait on its load). The empty asm keeps the compiler from taking the link
// for the address it equals.
template <class Node>
inline Node* NextOld(Node* node) {
  Node* next = node->next;
  Node* following = node + 1;
  if (__builtin_expect(next == following, 1)) {
    asm("" : "+r"(following));
    return following;
  }
  return next;
}

struct HoldsNoLists {
  template <class Node>
  void operator()(Node&) const {}
};

// Old records of one list, handed out in list order; each one's own lists
// (a choice's cells) go to `giveLists` first.
template <class Node, class GiveLists = HoldsNoLists>
class Recycled {
 public:
  explicit Recycled(GiveLists giveLists = {}) : giveLists_(giveLists) {}
  ~Recycled() { ReleaseRest(); }
  Recycled(const Recycled&) = delete;
  Recycled& operator=(const Recycled&) = delete;

  void Take(Node*& head) { rest_ = std::exchange(head, nullptr); }
  // The walk is kept in a local `rest` by the loop that takes the records
  // (stores into them could alias a member): TakeRest before it, PutBack
  // after, and Next in between gives an old record, to be overwritten whole,
  // else a new one; nullptr when there is no memory for one.
  Node* TakeRest() { return std::exchange(rest_, nullptr); }
  void PutBack(Node* rest) { rest_ = rest; }
  Node* Next(Node*& rest) {
    if (rest == nullptr) return NewRecord<Node>();
    Node* node = rest;
    rest = NextOld(node);
    giveLists_(*node);
    return node;
  }
  void ReleaseRest() {
    while (rest_ != nullptr) {
      Node* node = std::exchange(rest_, rest_->next);
      giveLists_(*node);
      DeleteRecord(node);
    }
  }

 private:
  GiveLists giveLists_;
  Node* rest_ = nullptr;
};

}  // namespace

namespace {

constexpr std::size_t kCellGroup = 4;

// The four bytes from a data-value block's choice code (three bytes, then the
// next field's first) as they lie in memory, one load: only compared, with
// the fourth byte masked or shifted out.
inline std::uint32_t ChoiceWord(const std::uint8_t* block) {
  std::uint32_t word;
  std::memcpy(&word, block + 3, 4);
  return word;
}

// Whether the kCellGroup blocks from `blocks` all carry the choice whose
// bytes are `targetBytes` (one test for all: the fourth byte of each word
// read is the next field's, shifted out) and the kCellGroup old cells after
// `cell` each lie right after the one before. A cell's link is read only
// once the link before it showed the cell to be an old record.
template <std::size_t... K>
bool GroupGoesOn(const std::uint8_t* blocks, const DataCell* cell, std::uint32_t targetBytes,
                 std::index_sequence<K...>) {
  constexpr std::size_t kBlock = file_layout::kDataCell;
  if ((((ChoiceWord(blocks + K * kBlock) ^ targetBytes) | ...) << 8) != 0) return false;
  return ((cell[K].next == cell + K + 1) && ...);
}

template <std::size_t... K>
void WriteGroup(const std::uint8_t* blocks, DataCell* first, std::index_sequence<K...>) {
  constexpr std::size_t kBlock = file_layout::kDataCell;
  (WriteCellFromBlock(std::span<const std::uint8_t, kBlock>(blocks + K * kBlock, kBlock),
                      first + K),
   ...);
}

// Puts a run of data-value blocks, in file order, each into a cell at the end
// of its choice's list. The state stays in locals, and the inner loop, which
// takes nearly every block, calls nothing: stores into the cells could alias
// any member, and values live across a call would wait on the stack.
void PlaceCells(const std::uint8_t* blocks, std::size_t count, CellTargets& targets,
                CellRecycler& recycler) {
  constexpr std::size_t kBlock = file_layout::kDataCell;
  auto blockAt = [&](std::size_t i) {
    return std::span<const std::uint8_t, kBlock>(blocks + i * kBlock, kBlock);
  };
  auto choiceBytes = [](std::span<const std::uint8_t, kBlock> block) {
    return ChoiceWord(block.data()) & 0x00FFFFFF;
  };
  DataCell* spare = recycler.spare;
  DataCell*** target = nullptr;
  DataCell** tail = nullptr;
  std::uint32_t targetBytes = 0;
  auto EndList = [](DataCell** end) {
    *end = nullptr;
    return end;
  };
  std::size_t i = 0;
  while (i < count) {
    // One block the slow way: a new choice, or no old cell at hand.
    const auto block = blockAt(i);
    const std::uint32_t bytes = choiceBytes(block);
    if (target == nullptr || bytes != targetBytes) {
      if (target != nullptr) *target = EndList(tail);
      target = targets.Find(BlockCodeKey(block.data() + 3));
      if (target == nullptr) {  // no such choice: the value is dropped
        ++i;
        continue;
      }
      targetBytes = bytes;
      tail = *target;
    }
    if (spare == nullptr) spare = recycler.NextList();
    DataCell* cell = spare;
    if (cell == nullptr) {
      cell = NewRecord<DataCell>();
      if (cell == nullptr) {
        ++i;
        continue;
      }
    }
    *tail = cell;
    // Then the blocks of the same choice while the old cell after this one
    // lies next to it in memory, as a model's cells do when they were
    // allocated in load order: its link already points where it must, and
    // only the last cell's link is written, when the next cell comes or the
    // list ends. Both conditions in one branch; the address is taken as
    // computed, as NextOld does.
    //
    // Mostly kCellGroup blocks at a time, checked with one branch: with one
    // block a turn, the loop's cost changed by half with where the build
    // happened to place it (an unrelated function added elsewhere took the
    // load of 300 x 200 from 65 to 95 us); four a turn hold 63-66 us.
    constexpr auto kGroup = std::make_index_sequence<kCellGroup>();
    for (;;) {
      WriteCellFromBlock(blockAt(i), cell);
      ++i;
      while (count - i >= kCellGroup &&
             GroupGoesOn(blocks + i * kBlock, cell, targetBytes, kGroup)) {
        WriteGroup(blocks + i * kBlock, cell + 1, kGroup);
        cell += kCellGroup;
        asm("" : "+r"(cell));
        i += kCellGroup;
      }
      if (i == count) break;
      DataCell* following = cell + 1;
      const bool goesOn = (cell->next == following) & (choiceBytes(blockAt(i)) == targetBytes);
      if (__builtin_expect(!goesOn, 0)) break;
      asm("" : "+r"(following));
      cell = following;
    }
    spare = cell->next;
    tail = &cell->next;
  }
  if (target != nullptr) *target = EndList(tail);
  recycler.spare = spare;
}

}  // namespace

namespace {

// Puts a run of blocks, each decoded by `take` into a record at the end of
// a list (old records first). The walk and the tail stay in locals.
template <std::size_t N, class Node, class Old, class Take>
void TakeRecords(const std::uint8_t* blocks, std::size_t count, Old& old, Node**& tail, Take take) {
  Node* rest = old.TakeRest();
  Node** end = tail;
  for (std::size_t i = 0; i < count; ++i) {
    Node* node = old.Next(rest);
    if (node == nullptr) continue;
    take(std::span<const std::uint8_t, N>(blocks + i * N, N), *node);
    *end = node;
    end = &node->next;
  }
  tail = end;
  old.PutBack(rest);
}

}  // namespace

bool LoadModel(ByteSource& source, Model& model, ChoiceSet& choices) {
  CellRecycler recycler;
  auto giveCells = [&recycler](Choice& choice) { recycler.Add(choice.cells); };
  Recycled<Choice, decltype(giveCells)> oldChoices(giveCells);
  Recycled<Factor> oldFactors;
  namespace L = file_layout;
  std::uint8_t headerBlock[L::kHeader];
  if (!ReadBlock(source, headerBlock)) return false;
  ModelFileHeader header;
  DecodeHeader(headerBlock, header);

  // From the Model block on, the old model is gone. A Model block cut short is
  // taken with its missing bytes as zeros rather than mixed with the old header.
  std::uint8_t modelBlock[L::kModel] = {};
  const bool modelWhole = source.Read(modelBlock, L::kModel) == L::kModel;
  if (EveryRequestGranted()) {
    oldFactors.Take(model.factors);
    oldChoices.Take(choices.choices);
  }
  ReleaseFactors(model);
  ReleaseGoalLines(model);
  DecodeModel(modelBlock, model);
  ResetChoiceSet(choices, "NEW");
  if (!modelWhole) return true;

  Factor** factorTail = &model.factors;
  bool whole = ReadSectionRuns<L::kFactor>(
      source, header.factorCount, [&](const std::uint8_t* blocks, std::size_t count) {
        TakeRecords<L::kFactor>(blocks, count, oldFactors, factorTail,
                                [](auto block, Factor& factor) { DecodeFactor(block, factor); });
      });
  oldFactors.ReleaseRest();
  if (!whole) return true;

  std::uint8_t choiceSetBlock[L::kChoiceSet];
  if (!ReadBlock(source, choiceSetBlock)) return true;
  DecodeChoiceSet(choiceSetBlock, choices);

  CellTargets targets(header.choiceCount);
  Choice** choiceTail = &choices.choices;
  whole = ReadSectionRuns<L::kChoice>(
      source, header.choiceCount, [&](const std::uint8_t* blocks, std::size_t count) {
        TakeRecords<L::kChoice>(blocks, count, oldChoices, choiceTail,
                                [&](auto block, Choice& choice) {
                                  DecodeChoice(block, choice);
                                  targets.Add(choice, BlockCodeKey(block.data()));
                                });
      });
  oldChoices.ReleaseRest();  // their cells can still serve
  if (!whole) return true;
  targets.Seal();

  whole = ReadSectionRuns<L::kDataCell>(source, header.dataCellCount,
                                        [&](const std::uint8_t* blocks, std::size_t count) {
                                          PlaceCells(blocks, count, targets, recycler);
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
  const bool takenOver = LoadModelFile(fileName, OpenModel(), OpenChoices());
  if (takenOver) ++openModelGeneration;
  return takenOver;
}

}  // namespace pn
