// The sample models that ship: each loads whole, and between them they use
// every factor type a user can choose and give the advisor each of its cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "evaluation/compare.h"
#include "tests/support/sample_models.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

std::string NameOf(const Choice& c) {
  std::string name(c.name.chars, ::strnlen(c.name.chars, 25));
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

// What the advisor looks for, judged on the ranking of the open model.
struct Findings {
  std::set<std::string> cases;
  std::string ranking;
};

bool Verbal(FactorType t) { return t >= FactorType::S1Hi && t <= FactorType::S2Lo; }

// One trial change of the sensitivity analysis, in place.
void TryChange(DataCell& cell, const Factor& f, int k) {
  auto scale = [&](long double by, bool up) {
    for (float* end : {&cell.high, &cell.low}) {
      *end = static_cast<float>(*end * by);
      if (up && *end > f.maxLimit) *end = f.maxLimit;
      if (!up && *end < f.minLimit) *end = f.minLimit;
    }
  };
  auto step = [&](float by) {
    for (float* end : {&cell.high, &cell.low}) {
      *end = static_cast<float>(static_cast<long double>(*end) + by);
      if (*end > f.maxLimit) *end = f.maxLimit;
      if (*end < f.minLimit) *end = f.minLimit;
    }
  };
  const long double up = 1 + k / 10.0L, down = 1 - k / 10.0L;
  switch (f.type) {
    case FactorType::HV: scale(up, true); break;
    case FactorType::LV: scale(down, false); break;
    case FactorType::OV: f.optimalValue >= cell.high ? scale(up, true) : scale(down, false); break;
    case FactorType::S1Hi:
    case FactorType::S2Hi: step(1); break;
    case FactorType::S1Lo:
    case FactorType::S2Lo: step(-1); break;
    case FactorType::YN: cell.high = cell.low = 1; break;
    case FactorType::NY: cell.high = cell.low = 0; break;
    default: break;
  }
}

Findings Examine() {
  Findings found;
  const float total = prepareScores();
  sortScoreList(SortMode::ByHigh);
  std::vector<ScoreEntry*> ranked;
  for (ScoreEntry* e = scoreList(); e != nullptr; e = e->next) ranked.push_back(e);
  for (ScoreEntry* e : ranked) {
    char line[96];
    std::snprintf(line, sizeof line, "  %-25s %6.2f %6.2f%s\n", NameOf(*e->choice).c_str(),
                  e->highScore, e->lowScore, e->eliminated ? " eliminated" : "");
    found.ranking += line;
  }
  ScoreEntry* best = nullptr;
  for (ScoreEntry* e : ranked) {
    if (!e->eliminated) {
      best = e;
      break;
    }
  }
  if (best != nullptr && best != ranked.front()) found.cases.insert("eliminated leader");
  if (best == nullptr) found.cases.insert("all eliminated");
  if (!ranked.empty() && ranked[0]->highScore < 65) found.cases.insert("weak top score");
  if (ranked.size() >= 2) {
    const float d = ranked[0]->highScore - ranked[1]->highScore;
    if (d <= 5) found.cases.insert("close runner-up");
    if (d > 20) found.cases.insert("distant runner-up");
  }
  for (ScoreEntry* e : ranked) {
    if (e->highScore != 0 && (e->highScore - e->lowScore) / e->highScore * 100 > 20) {
      found.cases.insert("high uncertainty");
    }
  }
  for (std::size_t i = 0; i + 1 < ranked.size() && i < 2; ++i) {
    if (ranked[i + 1]->highScore > ranked[i]->lowScore) found.cases.insert("overlapping ranges");
  }
  bool counted = false;  // checks 1 to 4 gave an item
  for (const char* item :
       {"eliminated leader", "all eliminated", "weak top score", "close runner-up",
        "distant runner-up", "high uncertainty", "overlapping ranges"}) {
    counted = counted || found.cases.count(item) != 0;
  }
  for (Factor* f = OpenModel().factors; f != nullptr; f = f->next) {
    std::size_t nonZero = 0;
    for (Choice* c = OpenChoices().choices; c != nullptr; c = c->next) {
      const DataCell* cell = FindCell(*c, f->code);
      if (cell == nullptr) found.cases.insert("missing data"), counted = true;
      if (cell != nullptr && !(cell->high == 0 && cell->low == 0)) ++nonZero;
    }
    if (nonZero == 1) found.cases.insert("only one choice scored"), counted = true;
  }
  if (best != nullptr && !counted) found.cases.insert("optimal choice");
  for (ScoreEntry* e : ranked) {
    long double share = 0;
    for (DataCell* d = e->choice->cells; d != nullptr; d = d->next) {
      const Factor* f = FindFactor(OpenModel(), d->factorCode);
      if (f == nullptr || !Verbal(f->type) || total == 0 || e->highScore == 0) continue;
      float high = 0, low = 0;
      scoreCell(f, *d, high, low);
      share += 100.0L * high / (static_cast<long double>(total) * e->highScore / 100);
    }
    if (share > 50) found.cases.insert("verbal-heavy score");
  }
  if (best != nullptr) {
    bool after = false;
    for (ScoreEntry* e : ranked) {
      if (e == best) {
        after = true;
        continue;
      }
      if (!after) continue;
      for (DataCell* d = e->choice->cells; d != nullptr; d = d->next) {
        const Factor* f = FindFactor(OpenModel(), d->factorCode);
        if (f == nullptr || f->limited == 0) continue;
        for (int k = 1; k <= 3; ++k) {
          const DataCell saved = *d;
          TryChange(*d, *f, k);
          float high = 0, low = 0;
          const bool eliminated = scoreChoice(*e->choice, totalImportance(), high, low);
          *d = saved;
          if (high >= best->highScore && !eliminated) {
            found.cases.insert("one change lifts a runner-up");
            break;
          }
        }
      }
    }
  }
  freeScoreList();
  return found;
}

template <class Node>
std::size_t Count(const Node* head) {
  std::size_t n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

TEST(SampleModels, EachLoadsWholeAndTogetherTheyCoverTheAdvisor) {
  const std::vector<fs::path> files = testing::SampleModelFiles();
  ASSERT_GE(files.size(), 6u);
  std::set<std::string> cases;
  std::string report;  // each model's findings and ranking, shown when a case is missing
  std::set<int> types;
  bool ranges = false, exact = false, limitedNumeric = false, unlimited = false;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), 24u);
    ModelFileHeader header;
    DecodeHeader(
        std::span<const std::uint8_t, 24>(reinterpret_cast<const std::uint8_t*>(bytes.data()), 24),
        header);

    ASSERT_TRUE(LoadModelFile(file.string()));
    const Model& model = OpenModel();
    EXPECT_EQ(std::string(model.name.chars, 8), (file.stem().string() + "        ").substr(0, 8));
    EXPECT_GT(::strnlen(model.title.chars, 50), 0u);
    EXPECT_GE(Count(model.goalLines), 3u);
    EXPECT_EQ(Count(model.goalLines), header.goalLineCount);
    EXPECT_EQ(Count(model.factors), header.factorCount);
    EXPECT_EQ(Count(OpenChoices().choices), header.choiceCount);
    EXPECT_GE(header.factorCount, 5);
    EXPECT_LE(header.factorCount, 12);
    EXPECT_GE(header.choiceCount, 3);
    EXPECT_LE(header.choiceCount, 8);
    std::size_t cells = 0;
    for (const Choice* c = OpenChoices().choices; c != nullptr; c = c->next) {
      cells += Count(c->cells);
      for (const DataCell* d = c->cells; d != nullptr; d = d->next) {
        (d->high == d->low ? exact : ranges) = true;
      }
    }
    EXPECT_EQ(cells, header.dataCellCount);
    for (const Factor* f = model.factors; f != nullptr; f = f->next) {
      types.insert(static_cast<int>(f->type));
      const bool numeric = f->type <= FactorType::OV;
      (f->limited != 0 ? limitedNumeric : unlimited) |= numeric;
    }
    const Findings found = Examine();
    std::string list;
    for (const auto& c : found.cases) list += c + "; ";
    report += file.filename().string() + ": " + list + "\n" + found.ranking;
    cases.insert(found.cases.begin(), found.cases.end());
  }
  ResetOpenModel("NEW");
  EXPECT_EQ(types, (std::set<int>{1, 2, 3, 5, 6, 7, 8, 9, 10}));
  EXPECT_TRUE(ranges && exact && limitedNumeric && unlimited);
  for (const char* wanted :
       {"eliminated leader", "weak top score", "close runner-up", "distant runner-up",
        "high uncertainty", "overlapping ranges", "missing data", "only one choice scored",
        "all eliminated", "verbal-heavy score", "one change lifts a runner-up", "optimal choice"}) {
    EXPECT_EQ(cases.count(wanted), 1u) << "no sample model shows: " << wanted << "\n" << report;
  }
}

}  // namespace
}  // namespace pn
