// build_models: turns the readable sample-model sources (data/models/*.txt, line
// format in data/models/FORMAT.md) into model files.
//
//   build_models <output directory> <source>...
//
// Each source becomes <output directory>/<NAME>.PNM. Any error names the source
// line and stops the build.
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/pncase.h"
#include "platform/rounding.h"
#include "tools/model_writer.h"
#include "ui/strings.h"

namespace pn {
namespace {

struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  for (;;) {
    const auto at = text.find(separator);
    fields.push_back(Trim(text.substr(0, at)));
    if (at == std::string_view::npos) return fields;
    text.remove_prefix(at + 1);
  }
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Reals are read as the program reads typed numbers (truncating).
float Number(std::string_view text) {
  float value = 0.0f;
  if (text.empty() || !TextToReal(text, value)) throw SourceError("not a number: \"" + std::string(text) + "\"");
  return value;
}

void CheckFits(std::string_view text, std::size_t capacity, const char* what) {
  if (text.size() > capacity) {
    throw SourceError(std::string(what) + " longer than " + std::to_string(capacity) + " characters");
  }
}

struct TypeInfo {
  const char* name;
  FactorType type;
};
constexpr TypeInfo kTypes[] = {
    {"HV", FactorType::HV},     {"LV", FactorType::LV},     {"OV", FactorType::OV},
    {"S1Hi", FactorType::S1Hi}, {"S1Lo", FactorType::S1Lo}, {"S2Hi", FactorType::S2Hi},
    {"S2Lo", FactorType::S2Lo}, {"YN", FactorType::YN},     {"NY", FactorType::NY},
};

bool IsScale1(FactorType t) { return t == FactorType::S1Hi || t == FactorType::S1Lo; }
bool IsScale2(FactorType t) { return t == FactorType::S2Hi || t == FactorType::S2Lo; }
bool IsYesNo(FactorType t) { return t == FactorType::YN || t == FactorType::NY; }

// One end of a value: a number for numeric factors, a rating word otherwise.
float Rating(FactorType type, std::string_view word) {
  const std::string w = Lower(word);
  if (IsScale1(type)) {
    const char* words[] = {"n/a", "low", "medium", "high"};
    for (int i = 0; i < 4; ++i) if (w == words[i]) return static_cast<float>(i);
    throw SourceError("scale 1 rating must be n/a, Low, Medium or High: \"" + std::string(word) + "\"");
  }
  if (IsScale2(type)) {
    const char* words[] = {"n/a", "very poor", "poor", "fair", "good", "very good"};
    for (int i = 0; i < 6; ++i) if (w == words[i]) return static_cast<float>(i);
    throw SourceError("scale 2 rating must be n/a, Very Poor, Poor, Fair, Good or Very Good: \"" +
                      std::string(word) + "\"");
  }
  if (IsYesNo(type)) {
    if (w == "no") return 0.0f;
    if (w == "yes") return 1.0f;
    throw SourceError("yes/no answer must be Yes or No: \"" + std::string(word) + "\"");
  }
  return Number(word);
}

class SourceReader {
 public:
  void Line(std::string_view raw) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') return;
    const bool indented = raw.front() == ' ' || raw.front() == '\t';
    if (indented) return Value(line);
    const auto space = line.find_first_of(" \t");
    const std::string keyword = Lower(line.substr(0, space));
    const std::string_view rest = space == std::string_view::npos ? "" : Trim(line.substr(space));
    if (keyword == "model") return ModelName(rest);
    if (keyword == "title") return Title(rest);
    if (keyword == "goal") return Goal(raw);
    if (keyword == "factor") return NewFactor(rest);
    if (keyword == "choice") return NewChoice(rest);
    throw SourceError("unknown line: \"" + std::string(line) + "\"");
  }

  void Finish() const {
    if (name_.empty()) throw SourceError("no \"model\" line");
  }

  const std::string& name() const { return name_; }
  Model model;
  ChoiceSet choices;

 private:
  void ModelName(std::string_view rest) {
    if (!name_.empty()) throw SourceError("a second \"model\" line");
    if (rest.empty() || rest.size() > 8) throw SourceError("a model name has 1 to 8 characters");
    for (char c : rest) {
      if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c))) {
        throw SourceError("a model name is capitals and digits (it is the file name)");
      }
    }
    name_ = rest;
    // Stored blank-padded to 8: Delete knows the open model by its padded base name.
    const std::string padded = name_ + std::string(8 - name_.size(), ' ');
    SetField(model.name, padded);
    SetField(choices.name, padded);
  }

  void Title(std::string_view rest) {
    CheckFits(rest, 50, "a title");
    SetField(model.title, rest);
  }

  // A goal line starts at its first non-blank after "goal" and keeps its inner spacing.
  void Goal(std::string_view raw) {
    std::string_view text = raw.substr(4);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
    CheckFits(text, 60, "a goal line");
    AddGoalLine(model, text);
  }

  // factor <name> | <type> | <importance> [| <setting>]...
  void NewFactor(std::string_view rest) {
    const auto fields = SplitFields(rest, '|');
    if (fields.size() < 3) throw SourceError("factor needs: name | type | importance");
    FactorSettings settings;
    const std::string code = NthCode(factorIndex_.size(), 'a');
    settings.code = code;
    settings.name = fields[0];
    CheckFits(settings.name, 25, "a factor name");
    if (settings.name.empty() || factorIndex_.count(Lower(settings.name)) != 0) {
      throw SourceError("factor names must be present and distinct");
    }
    const TypeInfo* type = nullptr;
    for (const TypeInfo& t : kTypes) {
      if (Lower(fields[1]) == Lower(t.name)) type = &t;
    }
    if (type == nullptr) throw SourceError("unknown factor type \"" + std::string(fields[1]) + "\"");
    settings.type = type->type;
    settings.importance = Number(fields[2]);
    if (settings.importance < 0 || settings.importance > 100) throw SourceError("importance is 0 to 100");

    // The limits the factor editor keeps for each type.
    if (IsScale1(settings.type)) settings.limited = true, settings.maxLimit = 3, settings.minLimit = 1;
    if (IsScale2(settings.type)) settings.limited = true, settings.maxLimit = 5, settings.minLimit = 1;
    if (IsYesNo(settings.type)) settings.limited = true, settings.maxLimit = 1, settings.minLimit = 0;
    bool optimalSet = false;
    for (std::size_t i = 3; i < fields.size(); ++i) {
      const auto words = SplitFields(fields[i], ' ');
      const std::string keyword = Lower(words[0]);
      if (keyword == "limits" && words.size() == 4 && Lower(words[2]) == "to" &&
          (settings.type == FactorType::HV || settings.type == FactorType::LV || settings.type == FactorType::OV)) {
        settings.limited = true;
        settings.minLimit = Number(words[1]);
        settings.maxLimit = Number(words[3]);
        if (settings.minLimit == 0 && settings.maxLimit == 0) throw SourceError("limits 0 to 0 mean not limited");
      } else if (keyword == "optimal" && words.size() == 2 && settings.type == FactorType::OV) {
        settings.optimalValue = Number(words[1]);
        optimalSet = true;
      } else if (keyword == "eliminate" && words.size() == 2 && IsYesNo(settings.type)) {
        // The answer that eliminates: the one that is not best.
        const bool yesNo = settings.type == FactorType::YN;
        if (Lower(words[1]) != (yesNo ? "no" : "yes")) {
          throw SourceError(yesNo ? "a YN factor can only \"eliminate no\"" : "an NY factor can only \"eliminate yes\"");
        }
        settings.maxLimit = yesNo ? 1.0f : 0.0f;
        settings.minLimit = settings.maxLimit;
      } else {
        throw SourceError("unknown factor setting \"" + std::string(fields[i]) + "\" for its type");
      }
    }
    if (settings.type == FactorType::OV && !optimalSet) {
      throw SourceError("an OV factor needs \"optimal <value>\"");
    }
    Factor* factor = AddFactor(model, settings);
    if (factor == nullptr) throw SourceError("out of memory");
    factorIndex_[Lower(settings.name)] = factor;
  }

  // choice <NAME>
  void NewChoice(std::string_view rest) {
    CheckFits(rest, 25, "a choice name");
    if (rest.empty()) throw SourceError("a choice needs a name");
    for (char c : rest) {
      if (std::islower(static_cast<unsigned char>(c))) throw SourceError("choice names are entered in capitals");
    }
    current_ = AddChoice(choices, NthCode(choiceCount_++, 'A'), rest);
    if (current_ == nullptr) throw SourceError("out of memory");
  }

  // <factor name>: <value> [to <value>]
  void Value(std::string_view line) {
    if (current_ == nullptr) throw SourceError("a value line before any choice");
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) throw SourceError("a value line is <factor>: <value>");
    const auto found = factorIndex_.find(Lower(Trim(line.substr(0, colon))));
    if (found == factorIndex_.end()) throw SourceError("no factor \"" + std::string(Trim(line.substr(0, colon))) + "\"");
    const Factor& factor = *found->second;
    if (FindCell(*current_, factor.code) != nullptr) throw SourceError("a second value for one factor");
    const std::string_view value = Trim(line.substr(colon + 1));
    const auto to = Lower(value).find(" to ");
    float low = Rating(factor.type, Trim(value.substr(0, to)));
    float high = to == std::string::npos ? low : Rating(factor.type, Trim(value.substr(to + 4)));
    if (to != std::string::npos && IsYesNo(factor.type)) throw SourceError("a yes/no answer is not a range");
    if (AddCell(*current_, std::string_view(factor.code.chars, 3), high, low) == nullptr) {
      throw SourceError("out of memory");
    }
  }

  std::string name_;
  std::map<std::string, Factor*> factorIndex_;
  std::size_t choiceCount_ = 0;
  Choice* current_ = nullptr;
};

bool BuildOne(const std::string& source, const std::string& outputDirectory) {
  std::ifstream in(source);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", source.c_str());
    return false;
  }
  SourceReader reader;
  std::string line;
  int number = 0;
  bool ok = true;
  try {
    while (std::getline(in, line)) {
      ++number;
      reader.Line(line);
    }
    reader.Finish();
  } catch (const SourceError& error) {
    std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), number, error.what());
    ok = false;
  }
  // The build names the outputs after the sources: car.txt makes CAR.PNM.
  std::string base = source.substr(source.find_last_of('/') + 1);
  base = base.substr(0, base.find('.'));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (ok && base != reader.name()) {
    std::fprintf(stderr, "%s: the model line must name it %s\n", source.c_str(), base.c_str());
    ok = false;
  }
  const std::string target = outputDirectory + "/" + reader.name() + ".PNM";
  if (ok && !WriteModelFile(target, reader.model, reader.choices)) {
    std::fprintf(stderr, "%s: cannot be written\n", target.c_str());
    ok = false;
  }
  ResetChoiceSet(reader.choices, "");
  ResetModel(reader.model, "");
  return ok;
}

}  // namespace
}  // namespace pn

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: build_models <output directory> <source>...\n");
    return 2;
  }
  pn::UseTruncatingArithmetic();
  bool ok = true;
  for (int i = 2; i < argc; ++i) ok = pn::BuildOne(argv[i], argv[1]) && ok;
  return ok ? 0 : 1;
}
