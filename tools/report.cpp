#include "tools/report.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string_view>

#include "advisor/analysis.h"
#include "evaluation/compare.h"
#include "model/pncase.h"
#include "platform/cp437.h"
#include "tools/model_text.h"
#include "ui/row_list.h"
#include "ui/strings.h"

namespace pn {
namespace {

constexpr int kHighestImportance = 100;

// A model's text as the program shows it, in UTF-8: each byte its code page
// 437 glyph, so a control byte from a file shows as its picture and never
// acts on the terminal the report is read on.
std::string Shown(std::string_view text) {
  std::string shown;
  for (const char c : text) shown += Cp437Utf8(static_cast<std::uint8_t>(c));
  return shown;
}

std::string Trimmed(std::string_view text) { return Shown(TrimTrailingBlanks(text)); }

// The columns a shown text takes: one per glyph.
std::size_t Columns(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Scores as the screens show them: one decimal, rounded to nearest.
std::string Score(float value) {
  Text<32> text;
  if (!FormatFixed(value, 1, text)) return "?";
  return std::string(text.view());
}

// --- What the record holds ---------------------------------------------------

struct RankedChoice {
  const Choice* choice;
  float high;
  float low;
  bool eliminated;
};

struct Record {
  const Model* model = nullptr;
  const ChoiceSet* choices = nullptr;
  float total = 0.0f;
  std::vector<RankedChoice> ranking;  // by high score
  const Choice* leader = nullptr;
  std::vector<std::string> advice;
  std::vector<WeightSensitivity> sensitivity;
};

std::string LimitsText(const Factor& factor) {
  switch (factor.type) {
    case FactorType::HV:
    case FactorType::LV:
    case FactorType::OV:
      if (factor.limited == 0) return "not limited";
      return RealText(factor.minLimit) + " to " + RealText(factor.maxLimit);
    case FactorType::YN:
    case FactorType::NY:
      if (factor.maxLimit != factor.minLimit) return "none";
      return factor.type == FactorType::YN ? "No eliminates" : "Yes eliminates";
    default: return "";
  }
}

std::string ValueText(const Factor& factor, const DataCell& cell) {
  const std::string low = ValueEndText(factor.type, cell.low);
  const std::string high = ValueEndText(factor.type, cell.high);
  if (cell.high == cell.low) return low.empty() ? "?" : low;
  return (low.empty() ? "?" : low) + " to " + (high.empty() ? "?" : high);
}

// A code without its leading blanks.
std::string CodeText(const Code& code) {
  const std::string_view text = code.view();
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string{} : Shown(text.substr(first));
}

std::string ChoiceName(const Choice* choice) {
  return choice == nullptr ? std::string("no choice") : Trimmed(choice->name.view());
}

// The factors that eliminate a choice, in model order.
std::vector<const Factor*> EliminatingFactors(const Model& model, const Choice& choice) {
  std::vector<const Factor*> found;
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    const DataCell* cell = FindCell(choice, factor->code);
    float high = 0.0f, low = 0.0f;
    if (cell != nullptr && FindFactor(model, cell->factorCode) == factor &&
        scoreCell(factor, *cell, high, low)) {
      found.push_back(factor);
    }
  }
  return found;
}

Record Gather() {
  Record record;
  record.model = &OpenModel();
  record.choices = &OpenChoices();
  record.total = prepareScores();
  sortScoreList(SortMode::ByHigh);
  for (const ScoreEntry* entry = scoreList(); entry != nullptr; entry = entry->next) {
    record.ranking.push_back({entry->choice, entry->highScore, entry->lowScore, entry->eliminated});
    if (record.leader == nullptr && !entry->eliminated) record.leader = entry->choice;
  }
  freeScoreList();

  RowList advice;
  InitList(advice);
  writeAdviceAsShown(advice);
  for (Row* row = advice.head; row != nullptr; row = row->next) {
    record.advice.emplace_back(
        Shown(TextOf({reinterpret_cast<const char*>(row->data), row->length})));
  }
  FreeList(advice);

  for (Factor* factor = OpenModel().factors; factor != nullptr; factor = factor->next) {
    record.sensitivity.push_back(weightSensitivity(*factor));
  }
  // The trials left the unlimited factors' working ranges of their last run;
  // score once more so the breakdown reads the model as it stands.
  record.total = prepareScores();
  freeScoreList();
  return record;
}

std::string SensitivityText(const WeightSensitivity& item) {
  if (!item.raisedTo && !item.loweredTo) return "no importance from 0 to 100 changes the leader";
  std::string text;
  if (item.raisedTo) {
    text = "raised to " + std::to_string(*item.raisedTo) + ", " + ChoiceName(item.leaderRaised) +
           " leads";
  }
  if (item.loweredTo) {
    if (!text.empty()) text += "; ";
    text += "lowered to " + std::to_string(*item.loweredTo) + ", " +
            ChoiceName(item.leaderLowered) + " leads";
  }
  return text;
}

// --- Plain text and Markdown share their tables --------------------------------

using Table = std::vector<std::vector<std::string>>;  // first row: the headings

void WriteTable(std::ostream& out, const Table& table, bool markdown) {
  if (table.empty()) return;
  std::vector<std::size_t> widths(table.front().size(), 0);
  for (const auto& row : table) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Columns(row[i]));
  }
  for (std::size_t r = 0; r < table.size(); ++r) {
    const auto& row = table[r];
    std::string line = markdown ? "|" : " ";
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string& cell = row[i];
      line.append(" ");
      if (markdown) {
        for (char c : cell) {
          if (c == '|') line.push_back('\\');  // a bar inside a cell is no column break
          line.push_back(c);
        }
        line.append(" |");
      } else {
        line.append(cell).append(widths[i] - Columns(cell) + 1, ' ');
      }
    }
    if (!markdown) line.erase(line.find_last_not_of(' ') + 1);
    out << line << "\n";
    if (r == 0) {
      std::string rule = markdown ? "|" : " ";
      for (std::size_t width : widths) {
        if (markdown) rule.append("---|");
        else rule.append(" ").append(width, '-').append(" ");
      }
      if (!markdown) rule.erase(rule.find_last_not_of(' ') + 1);
      out << rule << "\n";
    }
  }
}

Table FactorTable(const Record& record) {
  Table table{{"Code", "Factor", "Importance", "Type", "Limits", "Optimal"}};
  for (const Factor* f = record.model->factors; f != nullptr; f = f->next) {
    const char* type = FactorTypeName(f->type);
    table.push_back({CodeText(f->code), Trimmed(f->name.view()), RealText(f->importance),
                     type ? type : "?", LimitsText(*f),
                     f->type == FactorType::OV ? RealText(f->optimalValue) : ""});
  }
  return table;
}

Table DataTable(const Record& record) {
  Table table{{"Choice"}};
  for (const Factor* f = record.model->factors; f != nullptr; f = f->next) {
    table.front().push_back(Trimmed(f->name.view()));
  }
  for (const Choice* c = record.choices->choices; c != nullptr; c = c->next) {
    std::vector<std::string> row{Trimmed(c->name.view())};
    for (const Factor* f = record.model->factors; f != nullptr; f = f->next) {
      const DataCell* cell = FindCell(*c, f->code);
      row.push_back(cell == nullptr ? "-" : ValueText(*f, *cell));
    }
    table.push_back(row);
  }
  return table;
}

Table RankingTable(const Record& record) {
  Table table{{"Rank", "Choice", "High", "Average", "Low", "Eliminated"}};
  int rank = 0;
  for (const RankedChoice& entry : record.ranking) {
    const long double average = (static_cast<long double>(entry.high) + entry.low) / 2;
    table.push_back({std::to_string(++rank), ChoiceName(entry.choice), Score(entry.high),
                     Score(static_cast<float>(average)), Score(entry.low),
                     entry.eliminated ? "yes" : ""});
  }
  return table;
}

// The points each factor gives a choice, high and low, on the scale of the score.
Table BreakdownTable(const Record& record, const Choice& choice) {
  Table table{{"Factor", "High points", "Low points"}};
  for (const Factor* f = record.model->factors; f != nullptr; f = f->next) {
    const DataCell* cell = FindCell(choice, f->code);
    if (cell == nullptr) {
      table.push_back({Trimmed(f->name.view()), "no data", ""});
      continue;
    }
    float high = 0.0f, low = 0.0f;
    cellPoints(f, *cell, record.total, high, low);
    table.push_back({Trimmed(f->name.view()), Score(high), Score(low)});
  }
  return table;
}

void WriteReadable(const Record& record, std::ostream& out, bool markdown) {
  auto heading = [&](std::string_view text) {
    if (markdown) {
      out << "\n## " << text << "\n\n";
    } else {
      out << "\n" << text << "\n" << std::string(text.size(), '=') << "\n";
    }
  };
  const std::string title = Trimmed(record.model->title.view());
  if (markdown) {
    out << "# " << (title.empty() ? "Decision record" : title) << "\n\n";
    out << "Model " << Trimmed(record.model->name.view()) << "\n";
  } else {
    out << "Decision record: " << title << "\n";
    out << "Model " << Trimmed(record.model->name.view()) << "\n";
  }

  heading("Mission and goal");
  for (const GoalLine* line = record.model->goalLines; line != nullptr; line = line->next) {
    out << (markdown ? "> " : "  ") << Shown(line->text.view()) << "\n";
  }
  heading("Factors");
  WriteTable(out, FactorTable(record), markdown);
  heading("Data");
  WriteTable(out, DataTable(record), markdown);
  heading("Ranking");
  WriteTable(out, RankingTable(record), markdown);
  out << (markdown ? "\n" : "\n  ")
      << "Leader (the highest high score not eliminated): " << ChoiceName(record.leader) << "\n";

  heading("Breakdown by factor");
  for (const RankedChoice& entry : record.ranking) {
    out << (markdown ? "\n### " : "\n") << ChoiceName(entry.choice) << (markdown ? "\n\n" : "\n");
    WriteTable(out, BreakdownTable(record, *entry.choice), markdown);
  }

  heading("Eliminated choices");
  bool any = false;
  for (const RankedChoice& entry : record.ranking) {
    if (!entry.eliminated) continue;
    any = true;
    std::string by;
    for (const Factor* f : EliminatingFactors(*record.model, *entry.choice)) {
      by += (by.empty() ? "" : ", ") + Trimmed(f->name.view());
    }
    out << (markdown ? "- " : "  ") << ChoiceName(entry.choice) << ": eliminated by " << by << "\n";
  }
  if (!any) out << (markdown ? "None.\n" : "  none\n");

  heading("Advice");
  if (markdown) out << "```\n";
  for (const std::string& line : record.advice) out << line << "\n";
  if (markdown) out << "```\n";

  heading("Weight sensitivity");
  for (const WeightSensitivity& item : record.sensitivity) {
    out << (markdown ? "- " : "  ") << Trimmed(item.factor->name.view()) << " (importance "
        << RealText(item.factor->importance) << "): " << SensitivityText(item) << "\n";
  }
}

// --- JSON ----------------------------------------------------------------------

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      quoted += "\\u00";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {  // the model's texts come shown, already UTF-8
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string Number(float value) { return std::isfinite(value) ? RealText(value) : "null"; }

void WriteJson(const Record& record, std::ostream& out) {
  const Model& model = *record.model;
  out << "{\n  \"model\": " << Quoted(Trimmed(model.name.view())) << ",\n";
  out << "  \"title\": " << Quoted(Trimmed(model.title.view())) << ",\n  \"goal\": [";
  for (const GoalLine* line = model.goalLines; line != nullptr; line = line->next) {
    out << (line == model.goalLines ? "" : ", ") << Quoted(Shown(line->text.view()));
  }
  out << "],\n  \"factors\": [";
  for (const Factor* f = model.factors; f != nullptr; f = f->next) {
    const char* type = FactorTypeName(f->type);
    out << (f == model.factors ? "\n" : ",\n") << "    {\"code\": " << Quoted(Shown(f->code.view()))
        << ", \"name\": " << Quoted(Trimmed(f->name.view()))
        << ", \"importance\": " << Number(f->importance)
        << ", \"type\": " << (type ? Quoted(type) : "null")
        << ", \"limits\": " << Quoted(LimitsText(*f));
    if (f->type == FactorType::OV) out << ", \"optimal\": " << Number(f->optimalValue);
    out << "}";
  }
  out << "\n  ],\n  \"choices\": [";
  for (const Choice* c = record.choices->choices; c != nullptr; c = c->next) {
    out << (c == record.choices->choices ? "\n" : ",\n")
        << "    {\"code\": " << Quoted(Shown(c->code.view()))
        << ", \"name\": " << Quoted(Trimmed(c->name.view())) << ", \"values\": {";
    bool first = true;
    for (const Factor* f = model.factors; f != nullptr; f = f->next) {
      const DataCell* cell = FindCell(*c, f->code);
      if (cell == nullptr) continue;
      out << (first ? "" : ", ") << Quoted(Shown(f->code.view()))
          << ": {\"text\": " << Quoted(ValueText(*f, *cell)) << ", \"low\": " << Number(cell->low)
          << ", \"high\": " << Number(cell->high) << "}";
      first = false;
    }
    out << "}}";
  }
  out << "\n  ],\n  \"ranking\": [";
  bool firstEntry = true;
  for (const RankedChoice& entry : record.ranking) {
    const auto average = static_cast<float>((static_cast<long double>(entry.high) + entry.low) / 2);
    out << (firstEntry ? "\n" : ",\n") << "    {\"choice\": " << Quoted(ChoiceName(entry.choice))
        << ", \"high\": " << Number(entry.high) << ", \"average\": " << Number(average)
        << ", \"low\": " << Number(entry.low)
        << ", \"eliminated\": " << (entry.eliminated ? "true" : "false");
    out << ", \"eliminatedBy\": [";
    if (entry.eliminated) {
      bool first = true;
      for (const Factor* f : EliminatingFactors(model, *entry.choice)) {
        out << (first ? "" : ", ") << Quoted(Trimmed(f->name.view()));
        first = false;
      }
    }
    out << "], \"breakdown\": {";
    bool first = true;
    for (const Factor* f = model.factors; f != nullptr; f = f->next) {
      const DataCell* cell = FindCell(*entry.choice, f->code);
      if (cell == nullptr) continue;
      float high = 0.0f, low = 0.0f;
      cellPoints(f, *cell, record.total, high, low);
      out << (first ? "" : ", ") << Quoted(Shown(f->code.view())) << ": {\"high\": " << Number(high)
          << ", \"low\": " << Number(low) << "}";
      first = false;
    }
    out << "}}";
    firstEntry = false;
  }
  out << "\n  ],\n  \"leader\": " << (record.leader ? Quoted(ChoiceName(record.leader)) : "null");
  out << ",\n  \"advice\": [";
  for (std::size_t i = 0; i < record.advice.size(); ++i) {
    out << (i == 0 ? "\n    " : ",\n    ") << Quoted(record.advice[i]);
  }
  out << "\n  ],\n  \"weightSensitivity\": [";
  for (std::size_t i = 0; i < record.sensitivity.size(); ++i) {
    const WeightSensitivity& item = record.sensitivity[i];
    out << (i == 0 ? "\n" : ",\n")
        << "    {\"factor\": " << Quoted(Shown(item.factor->code.view()));
    out << ", \"raisedTo\": " << (item.raisedTo ? std::to_string(*item.raisedTo) : "null");
    if (item.raisedTo) out << ", \"leaderRaised\": " << Quoted(ChoiceName(item.leaderRaised));
    out << ", \"loweredTo\": " << (item.loweredTo ? std::to_string(*item.loweredTo) : "null");
    if (item.loweredTo) out << ", \"leaderLowered\": " << Quoted(ChoiceName(item.leaderLowered));
    out << "}";
  }
  out << "\n  ]\n}\n";
}

}  // namespace

const Choice* currentLeader() {
  prepareScores();
  sortScoreList(SortMode::ByHigh);
  const Choice* leader = nullptr;
  for (const ScoreEntry* entry = scoreList(); entry != nullptr; entry = entry->next) {
    if (!entry->eliminated) {
      leader = entry->choice;
      break;
    }
  }
  freeScoreList();
  return leader;
}

WeightSensitivity weightSensitivity(Factor& factor) {
  const float own = factor.importance;
  auto leaderAt = [&factor](float importance) {
    factor.importance = importance;
    return currentLeader();
  };
  WeightSensitivity result;
  result.factor = &factor;
  const Choice* leader = leaderAt(own);

  if (std::isfinite(own)) {
    // The nearest whole importance above the factor's own that another choice
    // leads, when the top of the range has another leader.
    const int above = std::max(0, static_cast<int>(std::floor(own)) + 1);
    if (above <= kHighestImportance && leaderAt(kHighestImportance) != leader) {
      int low = above, high = kHighestImportance;
      while (low < high) {
        const int middle = low + (high - low) / 2;
        if (leaderAt(static_cast<float>(middle)) != leader) {
          high = middle;
        } else {
          low = middle + 1;
        }
      }
      const Choice* other = leaderAt(static_cast<float>(high));  // confirmed
      if (other != leader) result.raisedTo = high, result.leaderRaised = other;
    }
    // The same below it, when importance 0 has another leader.
    const int below = std::min(kHighestImportance, static_cast<int>(std::ceil(own)) - 1);
    if (below >= 0 && leaderAt(0.0f) != leader) {
      int low = 0, high = below;
      while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (leaderAt(static_cast<float>(middle)) != leader) {
          low = middle;
        } else {
          high = middle - 1;
        }
      }
      const Choice* other = leaderAt(static_cast<float>(low));
      if (other != leader) result.loweredTo = low, result.leaderLowered = other;
    }
  }
  factor.importance = own;
  return result;
}

void WriteReport(ReportFormat format, std::ostream& out) {
  const Record record = Gather();
  if (format == ReportFormat::Json) {
    WriteJson(record, out);
  } else {
    WriteReadable(record, out, format == ReportFormat::Markdown);
  }
}

}  // namespace pn
