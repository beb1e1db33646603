// Building decision model records in memory: appenders at the end of each
// list, and the codes of the n-th factor or choice. The model text compiler
// builds with them, and so do the tests and the data tool.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/pncase.h"

namespace pn {

// Appenders at the end of each list (nullptr when memory runs short). A cell's
// choiceCode is its choice's code.
struct FactorSettings {
  std::string_view code;
  std::string_view name;
  FactorType type = FactorType::HV;
  float importance = 100.0f;
  bool limited = false;
  float maxLimit = 100.0f;
  float minLimit = 0.0f;
  float optimalValue = 0.0f;
};
Factor* AddFactor(Model& model, const FactorSettings& settings);
Choice* AddChoice(ChoiceSet& choices, std::string_view code, std::string_view name);
DataCell* AddCell(Choice& choice, std::string_view factorCode, float high, float low);
GoalLine* AddGoalLine(Model& model, std::string_view text);

// The n-th code (0-based) of the sequence "  a", "  b", ..., "  z", " aa", ...:
// letters right-aligned with leading blanks; `first` is 'a' for factors, 'A' for
// choices. Empty past the last three-letter code.
std::string NthCode(std::size_t n, char first);

}  // namespace pn
