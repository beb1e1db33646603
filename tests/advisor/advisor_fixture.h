// Small decision models built in the open model, and the advice read back as
// plain strings.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "advisor/analysis.h"
#include "evaluation/compare.h"
#include "model/pncase.h"
#include "platform/memory.h"
#include "tools/model_writer.h"
#include "ui/row_list.h"
#include "ui/strings.h"

namespace pn::test {

// Builds the open model record by record and empties it again afterwards.
class OpenModelBuilder {
 public:
  OpenModelBuilder() { ResetOpenModel("NEW"); }
  ~OpenModelBuilder() {
    freeScoreList();
    ResetOpenModel("NEW");
  }
  OpenModelBuilder(const OpenModelBuilder&) = delete;
  OpenModelBuilder& operator=(const OpenModelBuilder&) = delete;

  // A factor with its limits in force.
  Factor& Limited(std::string_view code, std::string_view name, FactorType type, float importance,
                  float minLimit, float maxLimit, float optimalValue = 0.0f) {
    return *AddFactor(OpenModel(),
                      {code, name, type, importance, true, maxLimit, minLimit, optimalValue});
  }
  // A factor whose range comes from the data.
  Factor& Unlimited(std::string_view code, std::string_view name, FactorType type,
                    float importance) {
    return *AddFactor(OpenModel(), {code, name, type, importance, false});
  }

  Choice& AddChoice(std::string_view code, std::string_view name) {
    return *pn::AddChoice(OpenChoices(), code, name);
  }

  // A value appended at the end of the choice's cells (low defaults to high).
  DataCell& Value(Choice& choice, std::string_view factorCode, float high) {
    return *AddCell(choice, factorCode, high, high);
  }
  DataCell& Value(Choice& choice, std::string_view factorCode, float high, float low) {
    return *AddCell(choice, factorCode, high, low);
  }
};

inline std::vector<std::string> RowsOf(const RowList& list) {
  std::vector<std::string> rows;
  for (const Row* row = list.head; row != nullptr; row = row->next) {
    const char* text = reinterpret_cast<const char*>(row->data);
    rows.push_back(text == nullptr ? std::string() : std::string(TextOf({text, row->length})));
  }
  return rows;
}

// The advice on the open model, one string per line as the checks write them.
inline std::vector<std::string> Advice() {
  RowList advice;
  InitList(advice);
  writeAdvice(advice);
  std::vector<std::string> rows = RowsOf(advice);
  FreeList(advice);
  return rows;
}

// The advice after the re-flow of a run.
inline std::vector<std::string> ReflowedAdvice() {
  RowList advice;
  InitList(advice);
  writeAdviceAsShown(advice);
  std::vector<std::string> rows = RowsOf(advice);
  FreeList(advice);
  return rows;
}

inline bool HasLine(const std::vector<std::string>& rows, std::string_view line) {
  for (const std::string& row : rows) {
    if (row == line) return true;
  }
  return false;
}

inline bool HasLineStarting(const std::vector<std::string>& rows, std::string_view start) {
  for (const std::string& row : rows) {
    if (std::string_view(row).starts_with(start)) return true;
  }
  return false;
}

// Up to `count` lines of the advice from the first line equal to `first`
// (none when there is no such line), and the first `count` lines.
inline std::vector<std::string> LinesFrom(const std::vector<std::string>& advice,
                                          std::string_view first, std::size_t count) {
  auto start = std::find(advice.begin(), advice.end(), first);
  const auto taken =
      std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(count), advice.end() - start);
  return {start, start + taken};
}
inline std::vector<std::string> Head(const std::vector<std::string>& advice, std::size_t count) {
  return {advice.begin(), advice.begin() + std::min(count, advice.size())};
}

inline std::string Joined(const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

}  // namespace pn::test
