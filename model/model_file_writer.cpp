#include "model/model_file_writer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "platform/dos.h"

namespace pn {
namespace {

template <class Node>
std::size_t CountList(const Node* head) {
  std::size_t count = 0;
  for (; head != nullptr; head = head->next) ++count;
  return count;
}

// Hands every block of the file, in file order, to `put` (which returns whether
// it took it); false when a count does not fit or `put` refused a block.
template <class Put>
bool ForEachBlock(const Model& model, const ChoiceSet& choices, Put&& put) {
  constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();
  std::size_t cellCount = 0;
  for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    cellCount += CountList(choice->cells);
  }
  const std::size_t factorCount = CountList(model.factors);
  const std::size_t choiceCount = CountList(choices.choices);
  const std::size_t lineCount = CountList(model.goalLines);
  if (factorCount > kMaxCount || choiceCount > kMaxCount || cellCount > kMaxCount ||
      lineCount > kMaxCount) {
    return false;
  }
  ModelFileHeader header;
  header.factorCount = static_cast<std::uint16_t>(factorCount);
  header.choiceCount = static_cast<std::uint16_t>(choiceCount);
  header.dataCellCount = static_cast<std::uint16_t>(cellCount);
  header.goalLineCount = static_cast<std::uint16_t>(lineCount);

  auto block = [&put]<std::size_t N, class Record>(
                   const Record& record,
                   void (*encode)(const Record&, std::span<std::uint8_t, N>)) {
    std::array<std::uint8_t, N> bytes{};
    encode(record, bytes);
    return put(std::span<const std::uint8_t>(bytes));
  };
  if (!block(header, &EncodeHeader) || !block(model, &EncodeModel)) return false;
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    if (!block(*factor, &EncodeFactor)) return false;
  }
  if (!block(choices, &EncodeChoiceSet)) return false;
  for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    if (!block(*choice, &EncodeChoice)) return false;
  }
  for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next) {
      if (!block(*cell, &EncodeDataCell)) return false;
    }
  }
  for (const GoalLine* line = model.goalLines; line != nullptr; line = line->next) {
    if (!block(*line, &EncodeGoalLine)) return false;
  }
  return true;
}

}  // namespace

bool EncodeModelFile(const Model& model, const ChoiceSet& choices,
                     std::vector<std::uint8_t>& image) {
  image.clear();
  return ForEachBlock(model, choices, [&image](std::span<const std::uint8_t> bytes) {
    image.insert(image.end(), bytes.begin(), bytes.end());
    return true;
  });
}

std::vector<std::uint8_t> ComparableModelImage(const Model& model, const ChoiceSet& choices) {
  std::vector<std::uint8_t> image;
  auto add = [&image]<std::size_t N, class Record>(
                 const Record& record, void (*encode)(const Record&, std::span<std::uint8_t, N>)) {
    std::array<std::uint8_t, N> bytes{};
    encode(record, bytes);
    image.insert(image.end(), bytes.begin(), bytes.end());
  };
  auto plain = []<std::size_t N>(Text<N>& text) {
    SetField(text, TrimTrailingBlanks(text.view()));
  };
  auto endOfList = [&image] { image.push_back(0xFF); };

  Model header = model;
  plain(header.name);
  plain(header.title);
  add(header, &EncodeModel);
  for (const GoalLine* line = model.goalLines; line != nullptr; line = line->next) {
    GoalLine copy = *line;
    plain(copy.text);
    add(copy, &EncodeGoalLine);
  }
  endOfList();
  std::vector<std::array<std::uint8_t, file_layout::kFactor>> factors;
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    Factor copy = *factor;
    plain(copy.name);
    if (copy.limited == 0) copy.maxLimit = copy.minLimit = 0.0f;
    EncodeFactor(copy, factors.emplace_back());
  }
  std::sort(factors.begin(), factors.end());  // the code leads each block
  for (const auto& block : factors) image.insert(image.end(), block.begin(), block.end());
  endOfList();
  ChoiceSet set = choices;
  plain(set.name);
  add(set, &EncodeChoiceSet);
  for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    Choice copy = *choice;
    plain(copy.name);
    add(copy, &EncodeChoice);
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next)
      add(*cell, &EncodeDataCell);
    endOfList();
  }
  return image;
}

bool SaveModelFile(std::string_view fileName, const Model& model, const ChoiceSet& choices) {
  dos::ReplacementFile file(fileName);
  if (!file.IsOpen()) return false;
  const bool written = ForEachBlock(model, choices, [&file](std::span<const std::uint8_t> bytes) {
    return dos::WriteBlock(file.Handle(), std::as_bytes(bytes));
  });
  return written && file.Commit();
}

}  // namespace pn
