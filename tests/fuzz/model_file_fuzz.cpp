// The model file reader on any bytes, then scoring and the advisor on what it
// loaded. What loads is well formed (every value belongs to its choice, no
// list is longer than the file's counts), writing it out and reading it back
// gives the same model, every choice is scored once, the advisor leaves the
// model as it found it, and its re-flowed advice keeps every word.
#include <cstring>
#include <vector>

#include "advisor/analysis.h"
#include "evaluation/compare.h"
#include "model/model_file_writer.h"
#include "model/pncase.h"
#include "tests/fuzz/bytes_source.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/wrap_properties.h"

namespace pn {
namespace {

template <class Node>
std::size_t Count(const Node* head) {
  std::size_t n = 0;
  for (; head != nullptr; head = head->next)
    fuzz::Check(++n <= 65535, "a list longer than any count");
  return n;
}

void CheckLoaded(const ModelFileHeader& header, const Model& model, const ChoiceSet& choices) {
  fuzz::Check(Count(model.factors) <= header.factorCount, "more factors than the file holds");
  fuzz::Check(Count(model.goalLines) <= header.goalLineCount,
              "more goal lines than the file holds");
  fuzz::Check(Count(choices.choices) <= header.choiceCount, "more choices than the file holds");
  std::size_t cells = 0;
  for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    const bool first = FindChoice(choices, choice->code) == choice;
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next) {
      fuzz::Check(CodeKey(cell->choiceCode) == CodeKey(choice->code),
                  "a value in the wrong choice");
      fuzz::Check(first, "a value given to a later choice of the same code");
    }
    cells += Count(choice->cells);
  }
  fuzz::Check(cells <= header.dataCellCount, "more values than the file holds");
}

std::vector<std::uint8_t> Image(const Model& model, const ChoiceSet& choices) {
  std::vector<std::uint8_t> image;
  fuzz::Check(EncodeModelFile(model, choices, image), "a loaded model cannot be written");
  return image;
}

void Release(Model& model, ChoiceSet& choices) {
  ResetChoiceSet(choices, "NEW");
  ResetModel(model, "NEW");
}

}  // namespace
}  // namespace pn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pn;
  fuzz::SetUp();
  Model& model = OpenModel();
  ChoiceSet& choices = OpenChoices();
  ResetOpenModel("NEW");

  fuzz::BytesSource source(data, size);
  const bool loaded = LoadModel(source, model, choices);
  fuzz::Check(loaded == (size >= file_layout::kHeader),
              "a model taken over without a whole header");
  if (!loaded) return 0;
  ModelFileHeader header;
  DecodeHeader(std::span<const std::uint8_t, file_layout::kHeader>(data, file_layout::kHeader),
               header);
  CheckLoaded(header, model, choices);

  // What loaded is written and read back unchanged.
  const std::vector<std::uint8_t> image = Image(model, choices);
  {
    Model again;
    ChoiceSet againChoices;
    fuzz::BytesSource reread(image.data(), image.size());
    LoadModel(reread, again, againChoices);
    fuzz::Check(Image(again, againChoices) == image, "a written model reads back different");
    Release(again, againChoices);
  }

  // Every choice is scored once.
  prepareScores();
  std::size_t entries = 0;
  for (const ScoreEntry* entry = scoreList(); entry != nullptr; entry = entry->next) {
    ++entries;
    fuzz::Check(FindChoice(choices, entry->choice->code) != nullptr, "a score for no choice");
  }
  fuzz::Check(entries == Count(choices.choices), "not every choice scored once");
  freeScoreList();

  // The advisor's trials are undone: the model after it is the model before
  // (the scoring above has set the working ranges it sets too).
  const std::vector<std::uint8_t> scored = Image(model, choices);
  RowList advice;
  InitList(advice);
  writeAdvice(advice);
  freeScoreList();
  fuzz::Check(Image(model, choices) == scored, "the advisor changed the model");
  fuzz::CheckListWellFormed(advice);
  const fuzz::Rows lines = fuzz::RowTexts(advice);
  for (const std::string& line : lines)
    fuzz::Check(line.size() <= kAdviceLineCapacity, "an advice line beyond its capacity");
  WrapList(advice, kAdviceWrapWidth);
  fuzz::CheckListWellFormed(advice);
  fuzz::CheckReflow(lines, fuzz::RowTexts(advice), kAdviceWrapWidth);
  FreeList(advice);
  ResetOpenModel("NEW");
  return 0;
}
