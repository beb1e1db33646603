#include "report/report.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "advisor/analysis.h"
#include "evaluation/compare.h"
#include "evaluation/weight_sensitivity.h"
#include "model/model_text.h"
#include "model/pncase.h"
#include "platform/cp437.h"
#include "report/json_writer.h"
#include "report/report_record.h"
#include "ui/row_list.h"
#include "ui/strings.h"

namespace pn {
namespace report {

std::string Shown(std::string_view text) { return Cp437TextUtf8(text); }

std::string Trimmed(std::string_view text) { return Shown(TrimTrailingBlanks(text)); }

std::string Score(float value) {
  Text<32> text;
  if (!FormatFixed(value, 1, text)) return "?";
  return std::string(text.view());
}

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
  if (cell.high == cell.low) return low.empty() ? "?" : low;
  const std::string high = ValueEndText(factor.type, cell.high);
  return (low.empty() ? "?" : low) + " to " + (high.empty() ? "?" : high);
}

std::string CodeText(const Code& code) {
  const std::string_view text = code.view();
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string{} : Trimmed(text.substr(first));
}

std::string ChoiceName(const Choice* choice) {
  return choice == nullptr ? std::string("no choice") : Trimmed(choice->name.view());
}

std::string FactorName(const Factor& factor) { return Trimmed(factor.name.view()); }

std::vector<const Factor*> EliminatingFactors(const Record& record, const Choice& choice) {
  std::vector<const Factor*> found;
  const std::size_t c = record.IndexOf(&choice);
  for (std::size_t f = 0; f < record.factors.size(); ++f) {
    const Factor* factor = record.factors[f];
    const DataCell* cell = record.Cell(c, f);
    float high = 0.0f, low = 0.0f;
    if (cell != nullptr && record.firstOfCode[f] && scoreCell(factor, *cell, high, low)) {
      found.push_back(factor);
    }
  }
  return found;
}

namespace {

// Each factor's cell in each choice, found in one walk of each choice's cells;
// and which factors are the first of their code, the ones the engine scores
// cells with.
void IndexCells(Record& record) {
  std::unordered_map<std::uint32_t, std::size_t> codeNumber;
  std::vector<std::size_t> codeOf(record.factors.size());
  record.firstOfCode.assign(record.factors.size(), false);
  for (std::size_t f = 0; f < record.factors.size(); ++f) {
    const auto [at, added] =
        codeNumber.try_emplace(CodeKey(record.factors[f]->code), codeNumber.size());
    codeOf[f] = at->second;
    record.firstOfCode[f] = added;
  }
  std::vector<const DataCell*> firstCell(codeNumber.size());
  record.cells.assign(record.choices.size() * record.factors.size(), nullptr);
  for (std::size_t c = 0; c < record.choices.size(); ++c) {
    std::fill(firstCell.begin(), firstCell.end(), nullptr);
    for (const DataCell* cell = record.choices[c]->cells; cell != nullptr; cell = cell->next) {
      const auto found = codeNumber.find(CodeKey(cell->factorCode));
      if (found != codeNumber.end() && firstCell[found->second] == nullptr)
        firstCell[found->second] = cell;
    }
    const DataCell** row = record.cells.data() + c * record.factors.size();
    for (std::size_t f = 0; f < record.factors.size(); ++f) row[f] = firstCell[codeOf[f]];
  }
}

}  // namespace

Record Gather(const RobustnessOptions& robustness) {
  Record record;
  record.model = &OpenModel();
  for (const Factor* f = OpenModel().factors; f != nullptr; f = f->next)
    record.factors.push_back(f);
  for (const Choice* c = OpenChoices().choices; c != nullptr; c = c->next) {
    record.choiceIndex.emplace(c, record.choices.size());
    record.choices.push_back(c);
  }
  IndexCells(record);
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

  record.sensitivity = weightSensitivities();
  runRobustness(OpenModel(), OpenChoices(), robustness, record.robustness);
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

Table FactorTable(const Record& record) {
  Table table{{"Code", "Factor", "Importance", "Type", "Limits", "Optimal"}};
  for (const Factor* f : record.factors) {
    const char* type = FactorTypeName(f->type);
    table.push_back({CodeText(f->code), FactorName(*f), RealText(f->importance), type ? type : "?",
                     LimitsText(*f), f->type == FactorType::OV ? RealText(f->optimalValue) : ""});
  }
  return table;
}

Table DataTable(const Record& record) {
  Table table{{"Choice"}};
  for (const Factor* f : record.factors) table.front().push_back(FactorName(*f));
  for (std::size_t c = 0; c < record.choices.size(); ++c) {
    std::vector<std::string> row{Trimmed(record.choices[c]->name.view())};
    for (std::size_t f = 0; f < record.factors.size(); ++f) {
      const DataCell* cell = record.Cell(c, f);
      row.push_back(cell == nullptr ? "-" : ValueText(*record.factors[f], *cell));
    }
    table.push_back(std::move(row));
  }
  return table;
}

}  // namespace report

namespace {

using namespace report;

// The columns a shown text takes: one per glyph.
std::size_t Columns(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// --- Plain text and Markdown ----------------------------------------------------

// Where the readable formats differ: headings, tables, lists and quotes.
class Readable {
 public:
  // `width` (plain text only): tables wider than that many columns are split
  // into parts that fit, each led by the table's first column; 0 for none.
  Readable(std::ostream& out, bool markdown, std::size_t width = 0)
      : out_(out), markdown_(markdown), width_(width) {}

  bool markdown() const { return markdown_; }
  std::ostream& out() { return out_; }

  void Heading(std::string_view text) {
    if (markdown_) {
      out_ << "\n## " << text << "\n\n";
    } else {
      out_ << "\n" << text << "\n" << std::string(text.size(), '=') << "\n";
    }
  }
  void Subheading(std::string_view text) {
    out_ << (markdown_ ? "\n### " : "\n") << text << (markdown_ ? "\n\n" : "\n");
  }
  void Item(std::string_view text) { out_ << (markdown_ ? "- " : "  ") << text << "\n"; }
  void Quote(std::string_view text) { out_ << (markdown_ ? "> " : "  ") << text << "\n"; }
  void Note(std::string_view text) { out_ << (markdown_ ? "\n" : "\n  ") << text << "\n"; }

  void Table(const report::Table& table) {
    if (table.empty()) return;
    std::vector<std::size_t> widths(table.front().size(), 0);
    for (const auto& row : table) {
      for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Columns(row[i]));
    }
    if (!markdown_ && width_ > 0 && widths.size() > 2) {
      // Each column takes its width and two blanks (a line starts with one
      // and drops its last). Past the first column, take columns while they fit.
      std::vector<std::size_t> part{0};
      std::size_t used = widths[0] + 2;
      bool split = false;
      for (std::size_t i = 1; i < widths.size(); ++i) {
        if (part.size() > 1 && used + widths[i] + 2 > width_) {
          WriteColumns(table, widths, part);
          out_ << "\n";
          part.resize(1);
          used = widths[0] + 2;
          split = true;
        }
        part.push_back(i);
        used += widths[i] + 2;
      }
      if (split) {
        WriteColumns(table, widths, part);
        return;
      }
    }
    std::vector<std::size_t> all(widths.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    WriteColumns(table, widths, all);
  }

 private:
  void WriteColumns(const pn::Table& table, const std::vector<std::size_t>& allWidths,
                    const std::vector<std::size_t>& columns) {
    std::vector<std::size_t> widths;
    for (std::size_t i : columns) widths.push_back(allWidths[i]);
    std::string line;
    for (std::size_t r = 0; r < table.size(); ++r) {
      line = markdown_ ? "|" : " ";
      for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string empty;
        const std::string& cell = columns[i] < table[r].size() ? table[r][columns[i]] : empty;
        line.append(" ");
        if (markdown_) {
          for (char c : cell) {
            if (c == '|') line.push_back('\\');  // a bar inside a cell is no column break
            line.push_back(c);
          }
          line.append(" |");
        } else {
          line.append(cell).append(widths[i] - Columns(cell) + 1, ' ');
        }
      }
      if (!markdown_) line.erase(line.find_last_not_of(' ') + 1);
      out_ << line << "\n";
      if (r == 0) {
        line = markdown_ ? "|" : " ";
        for (std::size_t width : widths) {
          if (markdown_) line.append("---|");
          else line.append(" ").append(width, '-').append(" ");
        }
        if (!markdown_) line.erase(line.find_last_not_of(' ') + 1);
        out_ << line << "\n";
      }
    }
  }

  std::ostream& out_;
  bool markdown_;
  std::size_t width_;
};

// --- The sections -----------------------------------------------------------------
// Each section is written by two functions: its body in the readable formats,
// under its heading, and its members of the JSON object.

void GoalReadable(const Record& record, Readable& out) {
  for (const GoalLine* line = record.model->goalLines; line != nullptr; line = line->next)
    out.Quote(Shown(line->text.view()));
}

void GoalJson(const Record& record, JsonWriter& json) {
  json.Key("goal");
  json.BeginArray();
  for (const GoalLine* line = record.model->goalLines; line != nullptr; line = line->next)
    json.String(Shown(line->text.view()));
  json.EndArray();
}

void FactorsReadable(const Record& record, Readable& out) { out.Table(FactorTable(record)); }

void FactorsJson(const Record& record, JsonWriter& json) {
  json.Key("factors");
  json.BeginArray();
  for (const Factor* f : record.factors) {
    json.BeginObject();
    json.Member("code", CodeText(f->code));
    json.Member("name", FactorName(*f));
    json.Member("importance", f->importance);
    json.Key("type");
    if (const char* type = FactorTypeName(f->type)) json.String(type);
    else json.Null();
    json.Member("limits", LimitsText(*f));
    if (f->type == FactorType::OV) json.Member("optimal", f->optimalValue);
    json.EndObject();
  }
  json.EndArray();
}

void DataReadable(const Record& record, Readable& out) { out.Table(DataTable(record)); }

// Each choice with its values, one for each factor it has data for.
void ChoicesJson(const Record& record, JsonWriter& json) {
  json.Key("choices");
  json.BeginArray();
  for (std::size_t c = 0; c < record.choices.size(); ++c) {
    json.BeginObject();
    json.Member("code", CodeText(record.choices[c]->code));
    json.Member("name", Trimmed(record.choices[c]->name.view()));
    json.Key("values");
    json.BeginArray();
    for (std::size_t f = 0; f < record.factors.size(); ++f) {
      const DataCell* cell = record.Cell(c, f);
      if (cell == nullptr) continue;
      json.BeginObject();
      json.Member("factor", CodeText(record.factors[f]->code));
      json.Member("text", ValueText(*record.factors[f], *cell));
      json.Member("low", cell->low);
      json.Member("high", cell->high);
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
}

float Average(const RankedChoice& entry) {
  return static_cast<float>((static_cast<long double>(entry.high) + entry.low) / 2);
}

void RankingReadable(const Record& record, Readable& out) {
  Table table{{"Rank", "Choice", "High", "Average", "Low", "Eliminated"}};
  int rank = 0;
  for (const RankedChoice& entry : record.ranking) {
    table.push_back({std::to_string(++rank), ChoiceName(entry.choice), Score(entry.high),
                     Score(Average(entry)), Score(entry.low), entry.eliminated ? "yes" : ""});
  }
  out.Table(table);
  out.Note("Leader (the highest high score not eliminated): " + ChoiceName(record.leader));
}

// The ranking, each entry with the factors that eliminate it and its
// breakdown; then the leader.
void RankingJson(const Record& record, JsonWriter& json) {
  json.Key("ranking");
  json.BeginArray();
  for (const RankedChoice& entry : record.ranking) {
    json.BeginObject();
    json.Member("choice", ChoiceName(entry.choice));
    json.Member("high", entry.high);
    json.Member("average", Average(entry));
    json.Member("low", entry.low);
    json.Member("eliminated", entry.eliminated);
    json.Key("eliminatedBy");
    json.BeginArray();
    if (entry.eliminated) {
      for (const Factor* f : EliminatingFactors(record, *entry.choice)) json.String(FactorName(*f));
    }
    json.EndArray();
    json.Key("breakdown");
    json.BeginArray();
    const std::size_t c = record.IndexOf(entry.choice);
    for (std::size_t f = 0; f < record.factors.size(); ++f) {
      const DataCell* cell = record.Cell(c, f);
      if (cell == nullptr) continue;
      float high = 0.0f, low = 0.0f;
      cellPoints(record.factors[f], *cell, record.total, high, low);
      json.BeginObject();
      json.Member("factor", CodeText(record.factors[f]->code));
      json.Member("high", high);
      json.Member("low", low);
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  json.Key("leader");
  if (record.leader != nullptr) json.String(ChoiceName(record.leader));
  else json.Null();
}

// The points each factor gives each choice, high and low, on the scale of the score.
void BreakdownReadable(const Record& record, Readable& out) {
  for (const RankedChoice& entry : record.ranking) {
    out.Subheading(ChoiceName(entry.choice));
    Table table{{"Factor", "High points", "Low points"}};
    const std::size_t c = record.IndexOf(entry.choice);
    for (std::size_t f = 0; f < record.factors.size(); ++f) {
      const DataCell* cell = record.Cell(c, f);
      if (cell == nullptr) {
        table.push_back({FactorName(*record.factors[f]), "no data", ""});
        continue;
      }
      float high = 0.0f, low = 0.0f;
      cellPoints(record.factors[f], *cell, record.total, high, low);
      table.push_back({FactorName(*record.factors[f]), Score(high), Score(low)});
    }
    out.Table(table);
  }
}

void EliminatedReadable(const Record& record, Readable& out) {
  bool any = false;
  for (const RankedChoice& entry : record.ranking) {
    if (!entry.eliminated) continue;
    any = true;
    std::string by;
    for (const Factor* f : EliminatingFactors(record, *entry.choice))
      by += (by.empty() ? "" : ", ") + FactorName(*f);
    out.Item(ChoiceName(entry.choice) + ": eliminated by " + by);
  }
  if (!any) out.out() << (out.markdown() ? "None.\n" : "  none\n");
}

void AdviceReadable(const Record& record, Readable& out) {
  if (out.markdown()) out.out() << "```\n";
  for (const std::string& line : record.advice) out.out() << line << "\n";
  if (out.markdown()) out.out() << "```\n";
}

void AdviceJson(const Record& record, JsonWriter& json) {
  json.Key("advice");
  json.BeginArray();
  for (const std::string& line : record.advice) json.String(line);
  json.EndArray();
}

void SensitivityReadable(const Record& record, Readable& out) {
  for (const WeightSensitivity& item : record.sensitivity) {
    out.Item(FactorName(*item.factor) + " (importance " + RealText(item.factor->importance) +
             "): " + SensitivityText(item));
  }
}

void SensitivityJson(const Record& record, JsonWriter& json) {
  json.Key("weightSensitivity");
  json.BeginArray();
  for (const WeightSensitivity& item : record.sensitivity) {
    json.BeginObject();
    json.Member("factor", CodeText(item.factor->code));
    json.Key("raisedTo");
    if (item.raisedTo) {
      json.Integer(*item.raisedTo);
      json.Member("leaderRaised", ChoiceName(item.leaderRaised));
    } else {
      json.Null();
    }
    json.Key("loweredTo");
    if (item.loweredTo) {
      json.Integer(*item.loweredTo);
      json.Member("leaderLowered", ChoiceName(item.leaderLowered));
    } else {
      json.Null();
    }
    json.EndObject();
  }
  json.EndArray();
}

// --- Robustness: shares of the draws -------------------------------------------

std::string Percent(double share) { return percentText(share); }

std::string RobustnessSettings(const RobustnessResult& r) {
  Text<32> spread;
  FormatShortest(r.options.spread, spread);
  std::string text = std::to_string(r.drawsDone) + " draws, seed " +
                     std::to_string(r.options.seed) + ", importance spread " +
                     std::string(spread.view());
  if (r.exact) text += "; no value is a range and no importance varies: every draw is the ranking";
  return text;
}

void RobustnessReadable(const Record& record, Readable& out) {
  const RobustnessResult& r = record.robustness;
  if (r.choices.empty()) {
    out.out() << (out.markdown() ? "No choices, or not enough memory.\n" : "  no choices\n");
    return;
  }
  out.Note(RobustnessSettings(r) + ".");
  out.out() << "\n";
  Table table{
      {"Choice", "1st %", "95 % interval", "2nd %", "3rd %", "Eliminated %", "Confidence %"}};
  for (const ChoiceRobustness& c : r.choices) {
    auto place = [&](std::size_t i) {
      return i < c.rankCounts.size() ? Percent(r.share(c.rankCounts[i])) : std::string("-");
    };
    const ShareInterval interval = r.interval(c.rankCounts.empty() ? 0 : c.rankCounts[0]);
    table.push_back({ChoiceName(c.choice), place(0),
                     Percent(interval.low) + " to " + Percent(interval.high), place(1), place(2),
                     Percent(r.share(c.eliminatedCount)),
                     c.hasConfidence ? Percent(r.share(c.confidenceCount)) : "-"});
  }
  out.Table(table);
  if (r.leader >= 0 && r.runnerUp >= 0) {
    out.Note("Runner-up " + ChoiceName(r.choices[static_cast<std::size_t>(r.runnerUp)].choice) +
             " ranks above the leader " +
             ChoiceName(r.choices[static_cast<std::size_t>(r.leader)].choice) + " in " +
             Percent(r.share(r.runnerUpAboveCount)) + " % of draws.");
  }
  Table central{{"Central importances"}};
  for (const Factor* f : record.factors) central.front().push_back(FactorName(*f));
  for (const ChoiceRobustness& c : r.choices) {
    if (c.centralImportances.empty()) continue;
    std::vector<std::string> row{ChoiceName(c.choice)};
    for (double importance : c.centralImportances)
      row.push_back(Score(static_cast<float>(importance)));
    central.push_back(std::move(row));
  }
  if (central.size() > 1) {
    out.Note("The mean importances of the draws each choice comes first in:");
    out.out() << "\n";
    out.Table(central);
  }
}

void RobustnessJson(const Record& record, JsonWriter& json) {
  const RobustnessResult& r = record.robustness;
  auto share = [&](std::uint64_t count) { return static_cast<float>(r.share(count)); };
  json.Key("robustness");
  json.BeginObject();
  json.Key("draws");
  json.Integer(r.drawsDone);
  json.Key("seed");
  json.Integer(static_cast<std::int64_t>(r.options.seed));
  json.Member("spread", r.options.spread);
  json.Member("exact", r.exact);
  json.Key("choices");
  json.BeginArray();
  for (const ChoiceRobustness& c : r.choices) {
    json.BeginObject();
    json.Member("choice", ChoiceName(c.choice));
    json.Member("code", CodeText(c.choice->code));
    json.Key("rankShares");
    json.BeginArray();
    for (std::uint32_t count : c.rankCounts) json.Real(share(count));
    json.EndArray();
    json.Member("eliminatedShare", share(c.eliminatedCount));
    const ShareInterval interval = r.interval(c.rankCounts.empty() ? 0 : c.rankCounts[0]);
    json.Key("firstShareInterval");
    json.BeginArray();
    json.Real(static_cast<float>(interval.low));
    json.Real(static_cast<float>(interval.high));
    json.EndArray();
    json.Key("confidence");
    if (c.hasConfidence) json.Real(share(c.confidenceCount));
    else json.Null();
    json.Key("centralImportances");
    if (c.centralImportances.empty()) {
      json.Null();
    } else {
      json.BeginArray();
      for (std::size_t f = 0; f < c.centralImportances.size() && f < record.factors.size(); ++f) {
        json.BeginObject();
        json.Member("factor", CodeText(record.factors[f]->code));
        json.Member("importance", static_cast<float>(c.centralImportances[f]));
        json.EndObject();
      }
      json.EndArray();
    }
    json.EndObject();
  }
  json.EndArray();
  json.Key("pairwise");
  if (r.leader >= 0 && r.runnerUp >= 0) {
    json.BeginObject();
    json.Member("leader", ChoiceName(r.choices[static_cast<std::size_t>(r.leader)].choice));
    json.Member("runnerUp", ChoiceName(r.choices[static_cast<std::size_t>(r.runnerUp)].choice));
    json.Member("runnerUpAboveShare", share(r.runnerUpAboveCount));
    json.EndObject();
  } else {
    json.Null();
  }
  json.EndObject();
}

// Each choice with its values, factor by factor; for a printout of any width.
void DataByChoiceReadable(const Record& record, Readable& out) {
  for (std::size_t c = 0; c < record.choices.size(); ++c) {
    out.Subheading(Trimmed(record.choices[c]->name.view()));
    pn::Table table{{"Factor", "Value"}};
    for (std::size_t f = 0; f < record.factors.size(); ++f) {
      const DataCell* cell = record.Cell(c, f);
      table.push_back({FactorName(*record.factors[f]),
                       cell == nullptr ? "not given" : ValueText(*record.factors[f], *cell)});
    }
    out.Table(table);
  }
}

// The choices in model order: how many of the factors each has a value for,
// and what eliminates it.
void ChoicesReadable(const Record& record, Readable& out) {
  const std::string of = " of " + std::to_string(record.factors.size());
  pn::Table table{{"Code", "Choice", "Values", "Eliminated by"}};
  for (std::size_t c = 0; c < record.choices.size(); ++c) {
    std::size_t given = 0;
    for (std::size_t f = 0; f < record.factors.size(); ++f) given += record.Cell(c, f) != nullptr;
    std::string by;
    for (const Factor* f : EliminatingFactors(record, *record.choices[c]))
      by += (by.empty() ? "" : ", ") + FactorName(*f);
    table.push_back({CodeText(record.choices[c]->code), Trimmed(record.choices[c]->name.view()),
                     std::to_string(given) + of, by});
  }
  out.Table(table);
}

struct Section {
  std::string_view heading;
  void (*readable)(const Record&, Readable&);
  void (*json)(const Record&, JsonWriter&);  // nullptr: its content is in another's
  bool inRecord = true;                      // false: for printouts only
};

// In the order the record shows them.
constexpr Section kSections[] = {
    {"Mission and goal", GoalReadable, GoalJson},
    {"Factors", FactorsReadable, FactorsJson},
    {"Data", DataReadable, ChoicesJson},
    {"Ranking", RankingReadable, RankingJson},
    {"Breakdown by factor", BreakdownReadable, nullptr},
    {"Eliminated choices", EliminatedReadable, nullptr},
    {"Advice", AdviceReadable, AdviceJson},
    {"Weight sensitivity", SensitivityReadable, SensitivityJson},
    {"Robustness", RobustnessReadable, RobustnessJson},
    {"Data by choice", DataByChoiceReadable, nullptr, false},
    {"Choices", ChoicesReadable, nullptr, false},
};

// The sections each printout is made of.
struct Part {
  ReportPart part;
  std::vector<std::string_view> sections;
};
const Part kParts[] = {
    {ReportPart::Quick, {"Mission and goal", "Ranking", "Advice"}},
    {ReportPart::Evaluation,
     {"Ranking", "Breakdown by factor", "Eliminated choices", "Robustness"}},
    {ReportPart::DataTable, {"Data"}},
    {ReportPart::DataByChoice, {"Data by choice"}},
    {ReportPart::Advice, {"Advice"}},
    {ReportPart::Choices, {"Choices"}},
    {ReportPart::Factors, {"Factors", "Weight sensitivity"}},
};

void WriteTitle(const Record& record, std::ostream& stream, bool markdown) {
  const std::string title = Trimmed(record.model->title.view());
  if (markdown) {
    stream << "# " << (title.empty() ? "Decision record" : title) << "\n\n";
  } else {
    stream << "Decision record: " << title << "\n";
  }
  stream << "Model " << Trimmed(record.model->name.view()) << "\n";
}

void WriteSection(const Record& record, const Section& section, Readable& out) {
  out.Heading(section.heading);
  section.readable(record, out);
}

void WriteReadable(const Record& record, std::ostream& stream, bool markdown) {
  Readable out(stream, markdown);
  WriteTitle(record, stream, markdown);
  for (const Section& section : kSections) {
    if (section.inRecord) WriteSection(record, section, out);
  }
}

void WriteJson(const Record& record, std::ostream& out) {
  JsonWriter json(out);
  json.BeginObject();
  json.Member("model", Trimmed(record.model->name.view()));
  json.Member("title", Trimmed(record.model->title.view()));
  for (const Section& section : kSections) {
    if (section.json != nullptr) section.json(record, json);
  }
  json.EndObject();
}

}  // namespace

std::vector<std::string> reportPartLines(ReportPart part, std::size_t width) {
  const Record record = Gather({});
  std::ostringstream stream;
  Readable out(stream, false, width);
  WriteTitle(record, stream, false);
  for (const Part& entry : kParts) {
    if (entry.part != part) continue;
    for (std::string_view heading : entry.sections) {
      for (const Section& section : kSections)
        if (section.heading == heading) WriteSection(record, section, out);
    }
  }
  std::vector<std::string> lines;
  std::istringstream text(stream.str());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

void WriteReport(ReportFormat format, std::ostream& out, const RobustnessOptions& robustness) {
  const Record record = Gather(robustness);
  if (format == ReportFormat::Json) {
    WriteJson(record, out);
  } else if (format == ReportFormat::Html) {
    WriteHtml(record, out);
  } else {
    WriteReadable(record, out, format == ReportFormat::Markdown);
  }
}

}  // namespace pn
