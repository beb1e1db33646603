// What the decision record holds, gathered once from the open model, and the
// texts every format of it writes the same way. For the report's writers only.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "evaluation/weight_sensitivity.h"
#include "model/pncase.h"
#include "report/report.h"

namespace pn::report {

struct RankedChoice {
  const Choice* choice;
  float high;
  float low;
  bool eliminated;
};

struct Record {
  const Model* model = nullptr;
  std::vector<const Factor*> factors;  // in model order
  std::vector<const Choice*> choices;  // in model order
  // cells[c * factors.size() + f]: the first cell of choice c with factor f's
  // code (what FindCell gives), or nullptr.
  std::vector<const DataCell*> cells;
  std::vector<bool> firstOfCode;  // by factor: the first factor of its code
  float total = 0.0f;
  std::vector<RankedChoice> ranking;  // by high score
  const Choice* leader = nullptr;
  std::vector<std::string> advice;
  std::vector<WeightSensitivity> sensitivity;
  RobustnessResult robustness;  // empty when memory ran short

  const DataCell* Cell(std::size_t choice, std::size_t factor) const {
    return cells[choice * factors.size() + factor];
  }
  std::size_t IndexOf(const Choice* choice) const { return choiceIndex.at(choice); }
  std::unordered_map<const Choice*, std::size_t> choiceIndex;
};

// Scores the open model, runs the advisor, the weight sensitivity and the
// robustness analysis.
Record Gather(const RobustnessOptions& robustness = {});

// A model's text as the program shows it, in UTF-8: each byte its code page
// 437 glyph, so a control byte from a file shows as its picture and never
// acts on whatever the report is read with.
std::string Shown(std::string_view text);
// The same without the trailing blanks names are padded with.
std::string Trimmed(std::string_view text);
std::string ChoiceName(const Choice* choice);  // "no choice" for nullptr
std::string FactorName(const Factor& factor);

// Scores as the screens show them: one decimal, rounded to nearest.
std::string Score(float value);

std::string LimitsText(const Factor& factor);
// A cell's value: one end, or "low to high" for a range.
std::string ValueText(const Factor& factor, const DataCell& cell);
// A code as the user knows it: without the blanks it is padded with.
std::string CodeText(const Code& code);
// Where a factor's importance turns the lead, in words.
std::string SensitivityText(const WeightSensitivity& item);

// The factors that eliminate a choice, in model order.
std::vector<const Factor*> EliminatingFactors(const Record& record, const Choice& choice);

using Table = std::vector<std::vector<std::string>>;  // first row: the headings

// The factors with importance, type, limits and optimal value.
Table FactorTable(const Record& record);
// A row per choice and a column per factor.
Table DataTable(const Record& record);

// The record as one self-contained web page.
void WriteHtml(const Record& record, std::ostream& out);

}  // namespace pn::report
