// Writing model files and reading them back by host path, and generated
// models, for the tests, the benchmarks and the build-time data tool (the
// records are built with model/record_builder.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_file_writer.h"
#include "model/pncase.h"
#include "model/record_builder.h"

namespace pn {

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
