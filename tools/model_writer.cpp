#include "tools/model_writer.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "model/model_file_writer.h"
#include "platform/memory.h"

namespace pn {

bool WriteModelFile(const std::string& path, const Model& model, const ChoiceSet& choices) {
  std::vector<std::uint8_t> image;
  if (!EncodeModelFile(model, choices, image)) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                       &std::fclose);
  if (!file) return false;
  const bool written = std::fwrite(image.data(), 1, image.size(), file.get()) == image.size();
  return std::fclose(file.release()) == 0 && written;
}

bool ReplaceModelFile(const std::string& path, const Model& model, const ChoiceSet& choices) {
  // As the program saves: the file keeps its permissions, a link stays a link.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return !error && SaveModelFile(absolute.string(), model, choices);
}

namespace {
class StreamSource final : public ByteSource {
 public:
  explicit StreamSource(std::istream& in) : in_(in) {}
  std::size_t Read(std::uint8_t* into, std::size_t size) override {
    in_.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in_.gcount());
  }

 private:
  std::istream& in_;
};
}  // namespace

bool ReadModelFile(const std::string& path, Model& model, ChoiceSet& choices) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  StreamSource source(in);
  return LoadModel(source, model, choices);
}

void GenerateModel(Model& model, ChoiceSet& choices, std::size_t choiceCount,
                   std::size_t factorCount, std::uint32_t seed) {
  ResetChoiceSet(choices, "GENERATE");
  ResetModel(model, "GENERATE");
  SetField(model.title, "Generated model");
  AddGoalLine(model, "A generated model for measurements.");

  std::uint32_t state = seed;
  auto next = [&state](std::uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % range;
  };
  constexpr std::array kTypes = {FactorType::HV,   FactorType::LV,   FactorType::OV,
                                 FactorType::S1Hi, FactorType::S1Lo, FactorType::S2Hi,
                                 FactorType::S2Lo, FactorType::YN,   FactorType::NY};
  std::vector<Factor*> factors;
  for (std::size_t f = 0; f < factorCount; ++f) {
    FactorSettings settings{.code = "", .name = "Factor"};
    const std::string code = NthCode(f, 'a');
    settings.code = code;
    settings.type = kTypes[f % kTypes.size()];
    settings.importance = static_cast<float>(next(100) + 1);
    settings.limited = f % 4 == 0;
    settings.maxLimit = 1000.0f;
    settings.minLimit = 0.0f;
    settings.optimalValue = 500.0f;
    Factor* factor = AddFactor(model, settings);
    if (factor == nullptr) continue;
    switch (factor->type) {
      case FactorType::S1Hi:
      case FactorType::S1Lo:
        factor->maxLimit = 3.0f, factor->minLimit = 1.0f, factor->limited = 1;
        break;
      case FactorType::S2Hi:
      case FactorType::S2Lo:
        factor->maxLimit = 5.0f, factor->minLimit = 1.0f, factor->limited = 1;
        break;
      case FactorType::YN:
      case FactorType::NY:
        factor->maxLimit = 1.0f, factor->minLimit = 0.0f, factor->limited = 1;
        break;
      default: break;
    }
    factors.push_back(factor);
  }

  Choice** choiceTail = &choices.choices;
  for (std::size_t c = 0; c < choiceCount; ++c) {
    Choice* choice = NewRecord<Choice>();
    if (choice == nullptr) break;
    SetField(choice->code, NthCode(c, 'A'));
    SetField(choice->name, "CHOICE " + std::to_string(c + 1));
    // Appended through a tail link: the builder's list walk would be quadratic here.
    DataCell** tail = &choice->cells;
    for (std::size_t f = 0; f < factors.size(); ++f) {
      DataCell* cell = NewRecord<DataCell>();
      if (cell == nullptr) break;
      cell->factorCode = factors[f]->code;
      cell->choiceCode = choice->code;
      const auto top = static_cast<std::uint32_t>(factors[f]->maxLimit);
      const auto bottom = static_cast<std::uint32_t>(factors[f]->minLimit);
      const float low = static_cast<float>(bottom + next(top - bottom + 1));
      const bool range = (c + f) % 3 == 0 && factors[f]->maxLimit > 5.0f;
      cell->low = low;
      cell->high = range ? low + static_cast<float>(next(50)) : low;
      *tail = cell;
      tail = &cell->next;
    }
    *choiceTail = choice;
    choiceTail = &choice->next;
  }
}

}  // namespace pn
