// The decision record of the open model, for pnreport, the Print commands and
// Export: what was weighed, the data, the ranking and its breakdown, the
// eliminations, the advisor's advice as its window shows it, and how far each
// factor's importance could move before the leader changes.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "evaluation/robustness.h"

namespace pn {

// Html: one self-contained page (inline style sheet and SVG charts, no script),
// for the browser and for print.
enum class ReportFormat { Text, Markdown, Json, Html };

// Writes the record of the open model (the page of File Export as well),
// its robustness analysed with the options given.
void WriteReport(ReportFormat format, std::ostream& out, const RobustnessOptions& robustness = {});

// The parts of the record that the Print commands print.
enum class ReportPart {
  Quick,         // the goal, the ranking and the advice
  Evaluation,    // the ranking, its breakdown by factor and the eliminations
  DataTable,     // every value as one table
  DataByChoice,  // each choice's values, factor by factor
  Advice,
  Choices,  // each choice, how many values it has and what eliminates it
  Factors,  // the factors and their weight sensitivity
};

// The part in the plain text of the record (its title lines, then its
// sections), as lines; tables wider than `width` columns are split into
// parts that fit, each led by the table's first column.
std::vector<std::string> reportPartLines(ReportPart part, std::size_t width);

}  // namespace pn
