#include "model/record_builder.h"

#include "platform/memory.h"

namespace pn {

Factor* AddFactor(Model& model, const FactorSettings& settings) {
  Factor* factor = NewRecord<Factor>();
  if (factor == nullptr) return nullptr;
  SetField(factor->code, settings.code);
  SetField(factor->name, settings.name);
  factor->type = settings.type;
  factor->importance = settings.importance;
  factor->limited = settings.limited ? 1 : 0;
  factor->maxLimit = settings.maxLimit;
  factor->minLimit = settings.minLimit;
  factor->optimalValue = settings.optimalValue;
  AppendToList(model.factors, factor);
  return factor;
}

Choice* AddChoice(ChoiceSet& choices, std::string_view code, std::string_view name) {
  Choice* choice = NewRecord<Choice>();
  if (choice == nullptr) return nullptr;
  SetField(choice->code, code);
  SetField(choice->name, name);
  AppendToList(choices.choices, choice);
  return choice;
}

DataCell* AddCell(Choice& choice, std::string_view factorCode, float high, float low) {
  DataCell* cell = NewRecord<DataCell>();
  if (cell == nullptr) return nullptr;
  SetField(cell->factorCode, factorCode);
  cell->choiceCode = choice.code;
  cell->high = high;
  cell->low = low;
  AppendToList(choice.cells, cell);
  return cell;
}

GoalLine* AddGoalLine(Model& model, std::string_view text) {
  GoalLine* line = NewRecord<GoalLine>();
  if (line == nullptr) return nullptr;
  SetField(line->text, text);
  AppendToList(model.goalLines, line);
  return line;
}

std::string NthCode(std::size_t n, char first) {
  std::size_t width = 1;
  std::size_t block = 26;
  while (n >= block) {
    n -= block;
    if (++width > 3) return "";
    block *= 26;
  }
  std::string code(3, ' ');
  for (std::size_t i = 0; i < width; ++i, n /= 26) {
    code[2 - i] = static_cast<char>(first + n % 26);
  }
  return code;
}

}  // namespace pn
