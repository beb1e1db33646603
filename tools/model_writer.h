// Building decision models in memory and writing them as model files. For the
// tests, the benchmarks and the build-time data tool only: the program itself
// never writes a model file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_file_writer.h"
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

bool WriteModelFile(const std::string& path, const Model& model, const ChoiceSet& choices);
// The same, but the file appears only whole: the image goes to a temporary file
// beside the target, is flushed to the disk and then renamed over it.
bool ReplaceModelFile(const std::string& path, const Model& model, const ChoiceSet& choices);
// Loads a model file named by a host path into the given records (the reader's
// rules for partial and damaged files apply); false when it is no model file.
bool ReadModelFile(const std::string& path, Model& model, ChoiceSet& choices);

// A generated model for benchmarks and stress tests: `factorCount` factors of
// every numeric and rating type in turn, `choiceCount` choices with one cell per
// factor (ranges on every third), values from a fixed pseudo-random sequence.
void GenerateModel(Model& model, ChoiceSet& choices, std::size_t choiceCount,
                   std::size_t factorCount, std::uint32_t seed = 1);

}  // namespace pn
