// PNCASE: the decision model records and the model file reader.
//
// The open model is two records that live for the whole run: the `Model`
// header (name, title, goal lines, factors) and the `ChoiceSet` (the choices,
// each with its own data cells). Lists are singly linked through `next`, the
// owner holds the head, and every node is allocated with the memory check of
// platform/memory.h (NewRecord / DeleteRecord): a node without room is simply
// not created.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "ui/strings.h"

namespace pn {

// How a factor's data are judged. The byte read from a file may hold any value;
// codes above 10 are invalid and judged like None.
enum class FactorType : std::uint8_t {
  None = 0,
  HV = 1,    // number, high value best
  LV = 2,    // number, low value best
  OV = 3,    // number, optimal value best
  R = 4,     // no entry on the data screens; scored as high value best
  S1Hi = 5,  // scale 1: 0 n/a, 1 Low, 2 Medium, 3 High; High best
  S1Lo = 6,  // scale 1, Low best
  S2Hi = 7,  // scale 2: 0 n/a, 1 Very Poor .. 5 Very Good; Very Good best
  S2Lo = 8,  // scale 2, Very Poor best
  YN = 9,    // 0 No, 1 Yes; Yes best
  NY = 10,   // 0 No, 1 Yes; No best
};

constexpr std::uint8_t kHighestFactorType = 10;

// Stores text into a record's field: cut to the capacity, and every byte after
// it NUL (so that a field's bytes, and a file image of it, are deterministic).
template <std::size_t N>
void SetField(Text<N>& field, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) field.chars[i] = i < text.size() ? text[i] : '\0';
}

// Factor and choice codes: 3 characters, right-aligned with leading blanks.
using Code = Text<3>;
using Name = Text<25>;

bool SameCode(const Code& code, std::string_view other);  // exact 3-character comparison
Code MakeCode(std::string_view text);                     // cut or NUL-filled to 3 bytes
std::uint32_t CodeKey(const Code& code);  // the 3 bytes as one number, in their order

// The code after `code` in the count a, b, .., z, aa, .., zz, aaa, .., zzz
// (right-aligned, blank-filled; `firstLetter` 'a' for factors, 'A' for
// choices). FALSE, and the code unchanged, when it is the last one.
bool IncrementCode(Code& code, char firstLetter);

// A new code for a list of factors ('a') or choices ('A'): "  a" / "  A" for
// an empty list, otherwise the successor of the greatest code in it (bytes
// compared, blank first), so a code is never reused while a greater one
// exists. FALSE when the greatest is already the last code.
template <class Record>
bool NewCode(const Record* head, char firstLetter, Code& code) {
  if (head == nullptr) {
    const char first[] = {' ', ' ', firstLetter};
    code = MakeCode({first, sizeof first});
    return true;
  }
  Code greatest = head->code;
  for (const Record* record = head->next; record != nullptr; record = record->next)
    if (std::memcmp(greatest.chars, record->code.chars, sizeof greatest.chars) < 0)
      greatest = record->code;
  if (!IncrementCode(greatest, firstLetter)) return false;
  code = greatest;
  return true;
}

// Links a record at the tail of a list, or as its head when it is empty.
template <class Record>
void AppendToList(Record*& head, Record* record) {
  Record** link = &head;
  while (*link != nullptr) link = &(*link)->next;
  *link = record;
}

struct GoalLine {
  Text<60> text;
  GoalLine* next = nullptr;
};

struct Factor {
  Code code;
  Name name;
  std::uint8_t reserved1 = 0;
  FactorType type = FactorType::None;
  float importance = 0.0f;
  std::uint8_t reserved2[4] = {};
  float maxLimit = 0.0f;
  float minLimit = 0.0f;
  float optimalValue = 0.0f;
  std::uint8_t reserved3[7] = {};
  std::uint8_t limited = 0;  // 1: the limits are in force; 0: "NOT LIMITED"
  Factor* next = nullptr;
};

struct DataCell {
  Code factorCode;
  Code choiceCode;
  float high = 0.0f;
  float low = 0.0f;
  DataCell* next = nullptr;
};

struct Choice {
  Code code;
  Name name;
  std::uint8_t reserved[25] = {};
  DataCell* cells = nullptr;
  Choice* next = nullptr;
};

struct Model {
  Text<9> name;
  Text<50> title;
  GoalLine* goalLines = nullptr;
  Factor* factors = nullptr;
  std::uint32_t reservedLink = 0;  // a further list head: kept as read, never used
};

struct ChoiceSet {
  Text<9> name;
  Text<25> reserved1;
  Text<25> reserved2;
  Choice* choices = nullptr;
};

// The one open model, owned by the shell for the whole run.
Model& OpenModel();
ChoiceSet& OpenChoices();

// Reset: the choices (with their cells) first, then the header (with its
// factors and goal lines). ResetOpenModel does both on the open model.
void ResetChoiceSet(ChoiceSet& choices, std::string_view name);
void ResetModel(Model& model, std::string_view name);
void ResetOpenModel(std::string_view name);
// Goes up each time the open model is replaced: reset, or taken over from a
// file. What belongs to one model (its edit history) starts again when it moves.
std::uint32_t OpenModelGeneration();

// Releasing lists (each leaves the head null).
void ReleaseCells(Choice& choice);
void ReleaseChoices(ChoiceSet& choices);
void ReleaseFactors(Model& model);
void ReleaseGoalLines(Model& model);

// Find by code: the first record in list order whose code equals the given 3
// characters, or nullptr. FindFactor answers from the active ScopedFactorIndex
// of that model when there is one, FindCell from the ScopedCellIndex of that
// choice.
Factor* FindFactor(const Model& model, const Code& code);
Choice* FindChoice(const ChoiceSet& choices, const Code& code);
DataCell* FindCell(const Choice& choice, const Code& factorCode);  // first cell of that factor
Factor* FindFactor(const Model& model, std::string_view code);
Choice* FindChoice(const ChoiceSet& choices, std::string_view code);
DataCell* FindCell(const Choice& choice, std::string_view factorCode);

// List navigation without wrap-around: the neighbour, or the given record itself
// at either end or when it is not in the list; nullptr for nullptr. The forms
// without a list work on the open model.
Factor* PreviousFactor(const Model& model, Factor* factor);
Factor* NextFactor(Factor* factor);
Choice* PreviousChoice(const ChoiceSet& choices, Choice* choice);
Choice* NextChoice(Choice* choice);
Factor* PreviousFactor(Factor* factor);
Choice* PreviousChoice(Choice* choice);

// While one lives, FindFactor on its model (ScopedFactorIndex) or FindCell on
// its choice (ScopedCellIndex) answers from a code index built when it was
// made (first match wins, as the walk would). Only for stretches of work that
// add or remove none of those records and change no code (an evaluation, an
// advisor run, building a page of rows); scopes nest.
template <class List>
class ScopedCodeIndex {
 public:
  explicit ScopedCodeIndex(const List& list);
  ~ScopedCodeIndex();
  ScopedCodeIndex(const ScopedCodeIndex&) = delete;
  ScopedCodeIndex& operator=(const ScopedCodeIndex&) = delete;

  struct Impl;

 private:
  Impl* impl_;
};
using ScopedFactorIndex = ScopedCodeIndex<Model>;
using ScopedCellIndex = ScopedCodeIndex<Choice>;

// --- The model file -------------------------------------------------------
// A sequence of byte images of the records: the header with four counts, the
// Model block, the factors, the ChoiceSet block, the choices, the data cells,
// the goal lines. Integers and reals are little-endian.
namespace file_layout {
constexpr std::size_t kHeader = 24;
constexpr std::size_t kModel = 71;
constexpr std::size_t kFactor = 62;
constexpr std::size_t kChoiceSet = 63;
constexpr std::size_t kChoice = 61;
constexpr std::size_t kDataCell = 18;
constexpr std::size_t kGoalLine = 60;
}  // namespace file_layout

struct ModelFileHeader {
  std::uint16_t factorCount = 0;
  std::uint16_t choiceCount = 0;
  std::uint16_t dataCellCount = 0;
  std::uint16_t goalLineCount = 0;
  std::uint8_t reserved[16] = {};
};

// Block decoders and encoders (the byte layouts of the file). Links are read
// as empty, except the Model block's reserved link, which is kept; encoders
// write 0 into the link fields.
void DecodeHeader(std::span<const std::uint8_t, file_layout::kHeader> bytes,
                  ModelFileHeader& header);
void DecodeModel(std::span<const std::uint8_t, file_layout::kModel> bytes, Model& model);
void DecodeFactor(std::span<const std::uint8_t, file_layout::kFactor> bytes, Factor& factor);
void DecodeChoiceSet(std::span<const std::uint8_t, file_layout::kChoiceSet> bytes,
                     ChoiceSet& choices);
void DecodeChoice(std::span<const std::uint8_t, file_layout::kChoice> bytes, Choice& choice);
void DecodeDataCell(std::span<const std::uint8_t, file_layout::kDataCell> bytes, DataCell& cell);
void DecodeGoalLine(std::span<const std::uint8_t, file_layout::kGoalLine> bytes, GoalLine& line);

void EncodeHeader(const ModelFileHeader& header,
                  std::span<std::uint8_t, file_layout::kHeader> bytes);
void EncodeModel(const Model& model, std::span<std::uint8_t, file_layout::kModel> bytes);
void EncodeFactor(const Factor& factor, std::span<std::uint8_t, file_layout::kFactor> bytes);
void EncodeChoiceSet(const ChoiceSet& choices,
                     std::span<std::uint8_t, file_layout::kChoiceSet> bytes);
void EncodeChoice(const Choice& choice, std::span<std::uint8_t, file_layout::kChoice> bytes);
void EncodeDataCell(const DataCell& cell, std::span<std::uint8_t, file_layout::kDataCell> bytes);
void EncodeGoalLine(const GoalLine& line, std::span<std::uint8_t, file_layout::kGoalLine> bytes);

// Where the reader takes its bytes from: fills up to `size` bytes and returns how
// many it gave (fewer at the end of the file or on a read error).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::size_t Read(std::uint8_t* into, std::size_t size) = 0;
};

// Reads a model file image into `model` and `choices`. Returns whether a model
// was taken over: once the 24-byte header is read whole, the Model block
// replaces the open model even when it comes back short; before that nothing
// changes. After it, whatever sections were read whole stay and the rest stay
// empty.
bool LoadModel(ByteSource& source, Model& model, ChoiceSet& choices);

// Opens the named file (a DOS name, platform/dos.h; relative names are in the
// current directory) and loads it into the open model.
bool LoadModelFile(std::string_view fileName);
// The same into the given records.
bool LoadModelFile(std::string_view fileName, Model& model, ChoiceSet& choices);

}  // namespace pn
