// Prints what the scoring engine and the advisor make of a model file, in
// the form the evaluation screen's terminal test reads off the screen:
//
//   ranking_dump FILE H|A|L        the ranking in that order: code|name|score
//   ranking_dump FILE C CODE       the points each factor gives the choice
//   ranking_dump FILE F CODE       the points each choice gets on the factor
//   ranking_dump FILE V            the advice as the advisor's window shows it
//
// Scores are whole numbers as the screen shows them; names lose their
// trailing blanks. FILE is a DOS name (relative to the current directory).
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "advisor/analysis.h"
#include "evaluation/compare.h"
#include "model/pncase.h"
#include "platform/rounding.h"
#include "ui/row_list.h"
#include "ui/strings.h"

namespace pn {
namespace {

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string Whole(long double value) {
  Text<32> text;
  RealToText(value, 0, 0, text);
  return std::string(text.view());
}

void PrintRow(const Code& code, const Name& name, long double score) {
  std::printf("%s|%s|%s\n", std::string(code.view()).c_str(), Trimmed(name.view()).c_str(),
              Whole(score).c_str());
}

// "  a" from "a": codes are right-aligned in 3 characters.
Code CodeOf(std::string_view text) {
  return MakeCode(std::string(3 - std::min<std::size_t>(text.size(), 3), ' ') + std::string(text));
}

int Ranking(SortMode mode) {
  computeFactorRanges();
  buildScoreList(totalImportance());
  sortScoreList(mode);
  for (const ScoreEntry* e = scoreList(); e != nullptr; e = e->next) {
    const long double shown = mode == SortMode::ByHigh ? e->highScore
                              : mode == SortMode::ByLow
                                  ? e->lowScore
                                  : (static_cast<long double>(e->highScore) + e->lowScore) / 2;
    PrintRow(e->choice->code, e->choice->name, shown);
  }
  freeScoreList();
  return 0;
}

int ByChoice(const Code& code) {
  computeFactorRanges();
  const float total = totalImportance();
  const Choice* choice = FindChoice(OpenChoices(), code);
  if (choice == nullptr) return 1;
  for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next) {
    const Factor* factor = findFactorByCode(cell->factorCode);
    if (factor == nullptr) continue;
    float high = 0, low = 0;
    cellPoints(factor, *cell, total, high, low);
    PrintRow(factor->code, factor->name, high);
  }
  return 0;
}

int ByFactor(const Code& code) {
  computeFactorRanges();
  const float total = totalImportance();
  const Factor* factor = findFactorByCode(code);
  if (factor == nullptr) return 1;
  for (const Choice* choice = OpenChoices().choices; choice != nullptr; choice = choice->next) {
    const DataCell* cell = FindCell(*choice, factor->code);
    if (cell == nullptr) continue;
    float high = 0, low = 0;
    cellPoints(factor, *cell, total, high, low);
    PrintRow(choice->code, choice->name, high);
  }
  return 0;
}

int Advice() {
  RowList advice;
  InitList(advice);
  writeAdvice(advice);
  WrapList(advice, kAdviceWrapWidth);
  for (const Row* row = advice.head; row != nullptr; row = row->next) {
    const char* text = reinterpret_cast<const char*>(row->data);
    std::printf("%s\n", text == nullptr ? "" : Trimmed(TextOf({text, row->length})).c_str());
  }
  FreeList(advice);
  return 0;
}

}  // namespace
}  // namespace pn

int main(int argc, char** argv) {
  pn::UseTruncatingArithmetic();
  if (argc < 3 || !pn::LoadModelFile(argv[1])) {
    std::fprintf(stderr, "usage: ranking_dump FILE H|A|L|V, or FILE C|F CODE (a loadable model)\n");
    return 2;
  }
  const std::string_view what = argv[2];
  if (what == "H") return pn::Ranking(pn::SortMode::ByHigh);
  if (what == "A") return pn::Ranking(pn::SortMode::ByAverage);
  if (what == "L") return pn::Ranking(pn::SortMode::ByLow);
  if (what == "V") return pn::Advice();
  if (argc == 4 && what == "C") return pn::ByChoice(pn::CodeOf(argv[3]));
  if (argc == 4 && what == "F") return pn::ByFactor(pn::CodeOf(argv[3]));
  return 2;
}
