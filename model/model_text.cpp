#include "model/model_text.h"

#include <cctype>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "model/model_file_writer.h"
#include "model/record_builder.h"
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
  if (text.empty() || !TextToReal(text, value))
    throw SourceError("not a number: \"" + std::string(text) + "\"");
  return value;
}

void CheckFits(std::string_view text, std::size_t capacity, const char* what) {
  if (text.size() > capacity) {
    throw SourceError(std::string(what) + " longer than " + std::to_string(capacity) +
                      " characters");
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
    for (int i = 0; i < 4; ++i)
      if (w == words[i]) return static_cast<float>(i);
    throw SourceError("scale 1 rating must be n/a, Low, Medium or High: \"" + std::string(word) +
                      "\"");
  }
  if (IsScale2(type)) {
    const char* words[] = {"n/a", "very poor", "poor", "fair", "good", "very good"};
    for (int i = 0; i < 6; ++i)
      if (w == words[i]) return static_cast<float>(i);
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
  SourceReader(Model& model, ChoiceSet& choices) : model(model), choices(choices) {}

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
  Model& model;
  ChoiceSet& choices;

 private:
  void ModelName(std::string_view rest) {
    if (!name_.empty()) throw SourceError("a second \"model\" line");
    if (rest.empty() || rest.size() > 8) throw SourceError("a model name has 1 to 8 characters");
    for (char c : rest) {
      if (!std::isupper(static_cast<unsigned char>(c)) &&
          !std::isdigit(static_cast<unsigned char>(c))) {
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
    if (type == nullptr)
      throw SourceError("unknown factor type \"" + std::string(fields[1]) + "\"");
    settings.type = type->type;
    settings.importance = Number(fields[2]);
    if (settings.importance < 0 || settings.importance > 100)
      throw SourceError("importance is 0 to 100");

    // The limits the factor editor keeps for each type.
    if (IsScale1(settings.type))
      settings.limited = true, settings.maxLimit = 3, settings.minLimit = 1;
    if (IsScale2(settings.type))
      settings.limited = true, settings.maxLimit = 5, settings.minLimit = 1;
    if (IsYesNo(settings.type))
      settings.limited = true, settings.maxLimit = 1, settings.minLimit = 0;
    bool optimalSet = false;
    for (std::size_t i = 3; i < fields.size(); ++i) {
      const auto words = SplitFields(fields[i], ' ');
      const std::string keyword = Lower(words[0]);
      if (keyword == "limits" && words.size() == 4 && Lower(words[2]) == "to" &&
          (settings.type == FactorType::HV || settings.type == FactorType::LV ||
           settings.type == FactorType::OV)) {
        settings.limited = true;
        settings.minLimit = Number(words[1]);
        settings.maxLimit = Number(words[3]);
        if (settings.minLimit == 0 && settings.maxLimit == 0)
          throw SourceError("limits 0 to 0 mean not limited");
      } else if (keyword == "optimal" && words.size() == 2 && settings.type == FactorType::OV) {
        settings.optimalValue = Number(words[1]);
        optimalSet = true;
      } else if (keyword == "eliminate" && words.size() == 2 && IsYesNo(settings.type)) {
        // The answer that eliminates: the one that is not best.
        const bool yesNo = settings.type == FactorType::YN;
        if (Lower(words[1]) != (yesNo ? "no" : "yes")) {
          throw SourceError(yesNo ? "a YN factor can only \"eliminate no\""
                                  : "an NY factor can only \"eliminate yes\"");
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
      if (std::islower(static_cast<unsigned char>(c)))
        throw SourceError("choice names are entered in capitals");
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
    if (found == factorIndex_.end())
      throw SourceError("no factor \"" + std::string(Trim(line.substr(0, colon))) + "\"");
    const Factor& factor = *found->second;
    if (FindCell(*current_, factor.code) != nullptr)
      throw SourceError("a second value for one factor");
    const std::string_view value = Trim(line.substr(colon + 1));
    const auto to = Lower(value).find(" to ");
    float low = Rating(factor.type, Trim(value.substr(0, to)));
    float high = to == std::string::npos ? low : Rating(factor.type, Trim(value.substr(to + 4)));
    if (to != std::string::npos && IsYesNo(factor.type))
      throw SourceError("a yes/no answer is not a range");
    if (AddCell(*current_, std::string_view(factor.code.chars, 3), high, low) == nullptr) {
      throw SourceError("out of memory");
    }
  }

  std::string name_;
  std::map<std::string, Factor*> factorIndex_;
  std::size_t choiceCount_ = 0;
  Choice* current_ = nullptr;
};

// --- Writing the text ------------------------------------------------------

constexpr const char* kScale1Words[] = {"n/a", "Low", "Medium", "High"};
constexpr const char* kScale2Words[] = {"n/a", "Very Poor", "Poor", "Fair", "Good", "Very Good"};
constexpr const char* kYesNoWords[] = {"No", "Yes"};

}  // namespace

const char* FactorTypeName(FactorType type) {
  for (const TypeInfo& t : kTypes) {
    if (t.type == type) return t.name;
  }
  return nullptr;
}

// The text of one end of a value; empty when the factor's scale has no word for it.
std::string ValueEndText(FactorType type, float value) {
  auto word = [value](const auto& words) -> std::string {
    const std::size_t count = std::size(words);
    for (std::size_t i = 0; i < count; ++i) {
      if (value == static_cast<float>(i)) return words[i];
    }
    return {};
  };
  if (IsScale1(type)) return word(kScale1Words);
  if (IsScale2(type)) return word(kScale2Words);
  if (IsYesNo(type)) return word(kYesNoWords);
  return std::isfinite(value) ? RealText(value) : std::string{};
}

namespace {

std::string Trimmed(std::string_view text) { return std::string(Trim(text)); }

// Names the first block in which two file images differ.
std::string FirstDifference(const std::vector<std::uint8_t>& file,
                            const std::vector<std::uint8_t>& text, const ModelFileHeader& counts) {
  struct Section {
    const char* what;
    std::size_t size;
    std::size_t count;
    bool numbered;  // one of a list of records
  };
  const Section sections[] = {
      {"the file header", file_layout::kHeader, 1, false},
      {"the model block", file_layout::kModel, 1, false},
      {"factor", file_layout::kFactor, counts.factorCount, true},
      {"the choice set block", file_layout::kChoiceSet, 1, false},
      {"choice", file_layout::kChoice, counts.choiceCount, true},
      {"data value", file_layout::kDataCell, counts.dataCellCount, true},
      {"goal line", file_layout::kGoalLine, counts.goalLineCount, true},
  };
  std::size_t at = 0;
  while (at < file.size() && at < text.size() && file[at] == text[at]) ++at;
  std::size_t start = 0;
  for (const Section& section : sections) {
    const std::size_t end = start + section.size * section.count;
    if (at < end) {
      if (!section.numbered) return section.what;
      return std::string(section.what) + " " + std::to_string((at - start) / section.size + 1);
    }
    start = end;
  }
  return "the length of the file";
}

// TRUE when any byte below 32 (but a line end, where `keepLineEnds`) or 127
// was replaced.
bool WriteControlsAsQuestionMarks(std::string& text, bool keepLineEnds) {
  bool replaced = false;
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && !(keepLineEnds && c == '\n')) || byte == 0x7F) {
      c = '?';
      replaced = true;
    }
  }
  return replaced;
}

void WriteText(const Model& model, const ChoiceSet& choices, std::ostream& out,
               std::vector<std::string>& notes) {
  out << "model    " << Trimmed(model.name.view()) << "\n";
  if (!model.title.view().empty()) out << "title    " << model.title.view() << "\n";
  for (const GoalLine* line = model.goalLines; line != nullptr; line = line->next) {
    out << "goal     " << line->text.view() << "\n";
  }

  std::map<std::uint32_t, const Factor*> written;  // the factors value lines can name
  if (model.factors != nullptr) out << "\n";
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    const char* type = FactorTypeName(factor->type);
    const std::string name = Trimmed(factor->name.view());
    if (type == nullptr) {
      notes.push_back("factor \"" + name + "\" has type " +
                      std::to_string(static_cast<int>(factor->type)) +
                      ", which the text has no name for; it and its values are left out");
      out << "# factor " << name << " (type " << static_cast<int>(factor->type) << ") left out\n";
      continue;
    }
    out << "factor   " << name << " | " << type << " | " << RealText(factor->importance);
    const bool numeric = factor->type == FactorType::HV || factor->type == FactorType::LV ||
                         factor->type == FactorType::OV;
    if (numeric && factor->limited != 0) {
      out << " | limits " << RealText(factor->minLimit) << " to " << RealText(factor->maxLimit);
    }
    if (factor->type == FactorType::OV) out << " | optimal " << RealText(factor->optimalValue);
    if (IsYesNo(factor->type) && factor->maxLimit == factor->minLimit) {
      out << " | eliminate " << (factor->type == FactorType::YN ? "no" : "yes");
    }
    out << "\n";
    written.emplace(CodeKey(factor->code), factor);
  }

  for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    const std::string choiceName = Trimmed(choice->name.view());
    out << "\nchoice   " << choiceName << "\n";
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next) {
      const auto found = written.find(CodeKey(cell->factorCode));
      if (found == written.end()) {
        notes.push_back("a value of choice \"" + choiceName +
                        "\" names no factor that the text holds; it is left out");
        continue;
      }
      const Factor& factor = *found->second;
      const std::string low = ValueEndText(factor.type, cell->low);
      const std::string high = ValueEndText(factor.type, cell->high);
      if (low.empty() || high.empty()) {
        notes.push_back("the value of choice \"" + choiceName + "\" on \"" +
                        Trimmed(factor.name.view()) +
                        "\" is not one its factor's type can hold; it is left out");
        continue;
      }
      out << "  " << Trimmed(factor.name.view()) << ": " << low;
      if (cell->high != cell->low) out << " to " << high;
      out << "\n";
    }
  }
}

}  // namespace

std::string RealText(float value) {
  char text[48];
  FormatShortest(value, text);
  return std::string(TextOf(text));
}

bool CompileModelText(std::istream& text, Model& model, ChoiceSet& choices, std::string& modelName,
                      ModelTextError& error) {
  SourceReader reader(model, choices);
  std::string line;
  int number = 0;
  try {
    while (std::getline(text, line)) {
      ++number;
      reader.Line(line);
    }
    number = 0;
    reader.Finish();
  } catch (const SourceError& failure) {
    error = ModelTextError{number, failure.what()};
    return false;
  }
  modelName = reader.name();
  return true;
}

std::vector<std::string> DumpModelText(const Model& model, const ChoiceSet& choices,
                                       std::ostream& out) {
  std::vector<std::string> notes;
  std::ostringstream written;
  WriteText(model, choices, written, notes);
  // Control bytes from a file (an ESC among them) never reach the terminal
  // the text is read on; the comparison below reports the difference.
  std::string text = written.str();
  if (WriteControlsAsQuestionMarks(text, true))
    notes.push_back("control characters in its texts are written as ?");
  for (std::string& note : notes) WriteControlsAsQuestionMarks(note, false);

  // What the text compiles to, compared with the file it came from.
  Model compiled;
  ChoiceSet compiledChoices;
  std::string name;
  ModelTextError error;
  std::istringstream back(text);
  std::vector<std::uint8_t> original, rebuilt;
  if (!CompileModelText(back, compiled, compiledChoices, name, error)) {
    notes.push_back("the text does not compile back (line " + std::to_string(error.line) + ": " +
                    error.message + ")");
  } else if (!EncodeModelFile(model, choices, original) ||
             !EncodeModelFile(compiled, compiledChoices, rebuilt)) {
    notes.push_back("the model holds more records than a model file can");
  } else if (original != rebuilt) {
    ModelFileHeader counts;
    DecodeHeader(
        std::span<const std::uint8_t, file_layout::kHeader>(original.data(), file_layout::kHeader),
        counts);
    notes.push_back("compiled again, the text gives a different file from " +
                    FirstDifference(original, rebuilt, counts) + " on");
  }
  ResetChoiceSet(compiledChoices, "");
  ResetModel(compiled, "");
  out << text;
  return notes;
}

}  // namespace pn
