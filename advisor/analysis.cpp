#include "advisor/analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <vector>

#include "evaluation/compare.h"
#include "model/pncase.h"
#include "ui/strings.h"

namespace pn {

namespace {

// What a run looks up once instead of for every cell it meets: each cell's
// factor (as the checks find it, and as the scores are built with it), and for check 4 the first
// cell of each code in each choice. The checks add and remove no factor, choice or cell, so it
// holds for the run.
class RunIndex {
 public:
  using Holder = AdviceLookups::Holder;

  void Build(const Model& model, const ChoiceSet& choices);
  void Clear() { *this = RunIndex{}; }

  // The factor the checks take for a cell: the first one whose code matches
  // the cell's up to its first NUL.
  std::span<const Factor* const> FactorsOfCells(const Choice& choice) const;
  // The factor a cell is scored with: the first one with all three bytes of
  // its code (they differ only for codes with a NUL inside).
  std::span<const Factor* const> ScorersOfCells(const Choice& choice) const;
  // In choice order, the first cell of each choice whose code is `factor`'s.
  std::span<const Holder> HoldersOf(const Factor& factor) const;

 private:
  struct CodeEntry {
    const Factor* firstFactor = nullptr;  // the first factor with this code
    std::uint32_t holders = kNone;        // its holder list, when a factor asks for it
  };
  static constexpr std::uint32_t kNone = UINT32_MAX;

  std::unordered_map<std::uint32_t, CodeEntry> codes_;
  std::vector<const Factor*> factorOfCell_;  // choices in model order, cells in list order
  std::vector<const Factor*> scorerOfCell_;  // in the same order
  struct CellsOfChoice {
    const Choice* choice;
    std::uint32_t first;  // in factorOfCell_
    std::uint32_t count;
  };
  static bool Before(const CellsOfChoice& a, const Choice* b) {
    return std::less<const Choice*>()(a.choice, b);
  }
  std::vector<CellsOfChoice> cellsOf_;      // sorted by choice
  std::vector<std::uint32_t> holderStart_;  // per holder list, then the end
  std::vector<Holder> holders_;
};

// What one run owns; nothing of it survives the run.
struct AdvisorRun {
  RowList advice;
  int adviceCount = 0;                 // items of checks 1 to 4; decides the optimal-choice message
  ScoreEntry* best = nullptr;          // first entry, by high score, that is not eliminated
  float total = 0.0f;                  // total importance the score list was built with
  AdviceProgress* progress = nullptr;  // not owned; none without an indicator
  AdviceLookups* lookups = nullptr;    // not owned
};

AdvisorRun run;

void reportStep() {
  if (run.progress != nullptr) run.progress->Step();
}

// The code as the checks compare it: up to its first NUL.
std::uint32_t TextKey(const Code& code) { return CodeKey(MakeCode(code.view())); }

void RunIndex::Build(const Model& model, const ChoiceSet& choices) {
  Clear();
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    CodeEntry& entry = codes_[CodeKey(factor->code)];
    if (entry.firstFactor == nullptr) entry.firstFactor = factor;
  }
  std::uint32_t lists = 0;
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    CodeEntry& entry = codes_[TextKey(factor->code)];
    if (entry.holders == kNone) entry.holders = lists++;
  }
  // Cells in model order, with the holder list each one may join.
  std::vector<std::uint32_t> listOfCell;
  std::vector<std::uint32_t> choiceOfCell;
  std::uint32_t ordinal = 0;
  for (const Choice* choice = choices.choices; choice != nullptr;
       choice = choice->next, ++ordinal) {
    const auto first = static_cast<std::uint32_t>(factorOfCell_.size());
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next) {
      const auto byText = codes_.find(TextKey(cell->factorCode));
      factorOfCell_.push_back(byText != codes_.end() ? byText->second.firstFactor : nullptr);
      const auto byCode = codes_.find(CodeKey(cell->factorCode));
      scorerOfCell_.push_back(byCode != codes_.end() ? byCode->second.firstFactor : nullptr);
      listOfCell.push_back(byCode != codes_.end() ? byCode->second.holders : kNone);
      choiceOfCell.push_back(ordinal);
    }
    cellsOf_.push_back({choice, first, static_cast<std::uint32_t>(factorOfCell_.size()) - first});
  }
  // Each list takes a choice's first cell of its code only.
  std::vector<std::uint32_t> lastChoice(lists, kNone);
  std::vector<bool> first(listOfCell.size(), false);
  holderStart_.assign(lists + 1, 0);
  for (std::size_t i = 0; i < listOfCell.size(); ++i) {
    const std::uint32_t list = listOfCell[i];
    if (list == kNone || lastChoice[list] == choiceOfCell[i]) continue;
    lastChoice[list] = choiceOfCell[i];
    first[i] = true;
    ++holderStart_[list + 1];
  }
  for (std::uint32_t list = 0; list < lists; ++list) holderStart_[list + 1] += holderStart_[list];
  holders_.resize(holderStart_[lists]);
  std::vector<std::uint32_t> fill(holderStart_.begin(), holderStart_.end() - 1);
  std::size_t i = 0;
  for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
    for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next, ++i) {
      if (first[i]) holders_[fill[listOfCell[i]]++] = {choiceOfCell[i], cell};
    }
  }
  std::sort(cellsOf_.begin(), cellsOf_.end(), [](const CellsOfChoice& a, const CellsOfChoice& b) {
    return std::less<const Choice*>()(a.choice, b.choice);
  });
}

std::span<const Factor* const> RunIndex::FactorsOfCells(const Choice& choice) const {
  const auto found = std::lower_bound(cellsOf_.begin(), cellsOf_.end(), &choice, Before);
  if (found == cellsOf_.end() || found->choice != &choice) return {};
  return std::span<const Factor* const>(factorOfCell_.data() + found->first, found->count);
}

std::span<const Factor* const> RunIndex::ScorersOfCells(const Choice& choice) const {
  const auto found = std::lower_bound(cellsOf_.begin(), cellsOf_.end(), &choice, Before);
  if (found == cellsOf_.end() || found->choice != &choice) return {};
  return std::span<const Factor* const>(scorerOfCell_.data() + found->first, found->count);
}

std::span<const RunIndex::Holder> RunIndex::HoldersOf(const Factor& factor) const {
  const auto entry = codes_.find(TextKey(factor.code));
  if (entry == codes_.end() || entry->second.holders == kNone) return {};
  const std::uint32_t list = entry->second.holders;
  return std::span<const Holder>(holders_.data() + holderStart_[list],
                                 holders_.data() + holderStart_[list + 1]);
}

using AdviceText = Text<kAdviceLineCapacity>;

std::string_view nameOf(const ScoreEntry& entry) {
  return TrimTrailingBlanks(entry.choice->name.view());
}

// One advice line made of pieces, cut to the line capacity.
void addAdvice(std::initializer_list<std::string_view> pieces) {
  AdviceText line;
  for (std::string_view piece : pieces) Append(line, piece);
  addAdviceLine(line.view());
}

void endItem() { addAdviceLine(""); }

// The three number forms of the messages.
Text<32> realText(long double value, int decimals, int width) {
  Text<32> text;
  RealToText(value, decimals, static_cast<std::size_t>(width), text);
  return text;
}
Text<32> countText(int value) {
  Text<32> text;
  LongToText(value, 3, text);
  return text;
}

ScoreEntry* sortedByHigh() { return run.lookups->SortedByHigh(); }

// Check 1: an eliminated leader, or no choice left at all.
void checkEliminatedLeader() {
  ScoreEntry* head = sortedByHigh();
  run.best = nullptr;
  for (ScoreEntry* entry = head; entry != nullptr; entry = entry->next) {
    reportStep();
    if (!entry->eliminated) {
      run.best = entry;
      break;
    }
  }
  if (run.best != nullptr && run.best != head) {
    addAdvice({nameOf(*head), " scores highest yet is eliminated.",
               " Can the eliminated Factor be adjusted to within specified limits?"});
    endItem();
    ++run.adviceCount;
  }
  if (run.best == nullptr) {
    addAdviceLine("All Choices have been eliminated! Review your Factors and Data inputs.");
    endItem();
    ++run.adviceCount;
  }
}

// Check 2: a weak leader, and a runner-up that is very close or far behind.
void checkLeaderAndRunnerUp() {
  const ScoreEntry* leader = sortedByHigh();
  if (leader == nullptr) return;
  const std::string_view leaderName = nameOf(*leader);
  if (leader->highScore < 65.0f) {
    addAdvice({"Your first Choice ", leaderName, " Only"});
    addAdvice({"achieved ", realText(leader->highScore, 3, 0),
               " out of a possible 100. You may want to try to create a higher scoring "
               "alternative. If you are not able to find "});
    addAdviceLine(
        "one, you can check out your model by inputing an imaginary \"perfect\" Choice, "
        "which should score 100.");
    addAdvice({"Is ", leaderName, " as good as it gets?"});
    endItem();
    ++run.adviceCount;
  }
  const ScoreEntry* second = leader->next;
  if (second == nullptr) return;
  const float lead = static_cast<long double>(leader->highScore) - second->highScore;
  if (lead <= 5.0f) {
    addAdvice({leaderName, " is only ", realText(lead, 1, 3), " points higher than ",
               nameOf(*second), ". To increase your confidence in making an"});
    addAdviceLine(
        " optimized Choice, ensure that your data for these Choices is accurate and in as "
        "narrow a range as possible.");
    endItem();
    ++run.adviceCount;
  } else if (lead > 20.0f) {
    addAdvice({"Your second Choice ", nameOf(*second), " is ", realText(lead, 1, 3),
               " points lower than your highest score."});
    addAdviceLine("  - Are you being impartial?");
    addAdvice({"  - Is there an additional Choice that might be closer to", " ", leaderName});
    endItem();
    ++run.adviceCount;
  }
}

// Check 3: wide score ranges, and overlapping ranges at the top.
void checkUncertainty() {
  const ScoreEntry* head = sortedByHigh();
  for (const ScoreEntry* entry = head; entry != nullptr; entry = entry->next) {
    reportStep();
    if (entry->highScore == 0.0f) continue;
    const float uncertainty =
        (static_cast<long double>(entry->highScore) - entry->lowScore) / entry->highScore * 100.0L;
    if (uncertainty > 20.0f) {
      addAdvice({"There is ", realText(uncertainty, 1, 3), "% uncertainty in ", nameOf(*entry),
                 "'s score. Can the data be tightened up?"});
      endItem();
      ++run.adviceCount;
    }
  }
  const ScoreEntry* upper = head;
  for (int pair = 0; pair < 2 && upper != nullptr && upper->next != nullptr; ++pair) {
    const ScoreEntry* lower = upper->next;
    if (lower->highScore > upper->lowScore) {
      addAdvice(
          {"The overlapping uncertainty for ", nameOf(*upper), " & ", nameOf(*lower), " indicate"});
      addAdviceLine(
          "that to be sure of an optimum Choice you must narrow some of your data ranges.");
      endItem();
      ++run.adviceCount;
    }
    upper = lower;
  }
}

// Check 4: missing data, factors on which only one choice scores, and the
// optimal choice when nothing else was found.
// Each choice's first cell of one factor's code, asked for choice after choice
// in model order.
class FirstCells {
 public:
  explicit FirstCells(const Factor& factor) : holders_(run.lookups->HoldersOf(factor)) {}
  const DataCell* Of(const Choice&) {
    const std::uint32_t ordinal = ordinal_++;
    if (next_ == holders_.size() || holders_[next_].choice != ordinal) return nullptr;
    return holders_[next_++].cell;
  }

 private:
  std::span<const AdviceLookups::Holder> holders_;
  std::size_t next_ = 0;
  std::uint32_t ordinal_ = 0;
};

void checkMissingData(const Model& model, const ChoiceSet& choices) {
  bool anyMissing = false;
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    FirstCells cells(*factor);
    for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
      reportStep();
      if (cells.Of(*choice) == nullptr) {
        addAdvice({TrimTrailingBlanks(factor->name.view()), " for ",
                   TrimTrailingBlanks(choice->name.view()), " was not scored"});
        ++run.adviceCount;
        anyMissing = true;
      }
    }
  }
  if (anyMissing) endItem();

  bool anySingle = false;
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    FirstCells cells(*factor);
    int choiceCount = 0;
    int zeroCount = 0;
    for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
      reportStep();
      ++choiceCount;
      const DataCell* cell = cells.Of(*choice);
      if (cell == nullptr || (cell->high == 0.0f && cell->low == 0.0f)) ++zeroCount;
    }
    if (choiceCount - zeroCount == 1) {
      addAdvice(
          {"Only one Choice scored better than 0 for ", TrimTrailingBlanks(factor->name.view())});
      ++run.adviceCount;
      anySingle = true;
    }
  }
  if (anySingle) endItem();

  if (run.best != nullptr && run.adviceCount == 0) {
    addAdvice({"Score Analysis indicates that for the Choices, Factors and Data you have input",
               " ", nameOf(*run.best), " is your optimal Choice."});
    endItem();
  }
}

// Check 5: how many choices were eliminated.
void checkEliminatedCount() {
  int eliminated = 0;
  for (const ScoreEntry* entry = scoreList(); entry != nullptr; entry = entry->next) {
    reportStep();
    if (entry->eliminated) ++eliminated;
  }
  if (eliminated > 0) {
    addAdvice({countText(eliminated), " Choice(s) eliminated due to data outside Factor limits."});
    addAdviceLine("Are they truly the allowable limits?");
    endItem();
  }
}

bool isVerbal(FactorType type) {
  return type == FactorType::S1Hi || type == FactorType::S1Lo || type == FactorType::S2Hi ||
         type == FactorType::S2Lo;
}

bool ratedHighIsBest(FactorType type) {
  return type == FactorType::S1Hi || type == FactorType::S2Hi;
}

// Multiplies both ends of the cell by (1 + k/10) or (1 - k/10) and keeps them
// within the factor's limits.
void scaleCell(DataCell& cell, const Factor& factor, int step, bool increase) {
  const long double fraction = static_cast<long double>(step) / 10.0L;
  const long double scale = increase ? 1.0L + fraction : 1.0L - fraction;
  for (float* end : {&cell.high, &cell.low}) {
    *end = static_cast<float>(*end * scale);
    if (increase && *end > factor.maxLimit) *end = factor.maxLimit;
    if (!increase && *end < factor.minLimit) *end = factor.minLimit;
  }
}

// Moves both ends of a rating one step up or down within the factor's limits.
void stepRating(DataCell& cell, const Factor& factor, bool up) {
  for (float* end : {&cell.high, &cell.low}) {
    *end = static_cast<float>(static_cast<long double>(*end) + (up ? 1.0L : -1.0L));
    if (up && *end > factor.maxLimit) *end = factor.maxLimit;
    if (!up && *end < factor.minLimit) *end = factor.minLimit;
  }
}

void percentChangeText(const Factor& factor, int step, bool increase, std::span<char> line) {
  Text<8> percent;
  IntToText(static_cast<std::int16_t>(10 * step), 2, percent);
  Assign(increase ? "Increase " : "Decrease ", line);
  Append(line, TrimTrailingBlanks(factor.name.view()));
  Append(line, " by ");
  Append(line, percent.view());
  Append(line, "% ");
}

void settingText(const Factor& factor, std::string_view how, std::span<char> line) {
  Assign("Set ", line);
  Append(line, TrimTrailingBlanks(factor.name.view()));
  Append(line, how);
}

}  // namespace

void addAdviceLine(std::string_view text) {
  if (text.size() > kAdviceLineCapacity) text = text.substr(0, kAdviceLineCapacity);
  AddTextRow(run.advice, text);
  reportStep();
}

float verbalPart(const ScoreEntry& entry, const Factor& factor, const DataCell& cell) {
  float highSum = 0.0f;
  float lowSum = 0.0f;
  scoreCell(&factor, cell, highSum, lowSum);
  if (run.total == 0.0f || entry.highScore == 0.0f) return 0.0f;
  return static_cast<float>(100.0L * highSum /
                            (static_cast<long double>(run.total) * entry.highScore / 100.0L));
}

void checkVerbalShare() {
  bool warned = false;
  for (const ScoreEntry* entry = sortedByHigh(); entry != nullptr; entry = entry->next) {
    float share = 0.0f;
    const std::span<const Factor* const> factors = run.lookups->FactorsOfCells(*entry->choice);
    std::size_t at = 0;
    for (const DataCell* cell = entry->choice->cells; cell != nullptr; cell = cell->next, ++at) {
      reportStep();
      const Factor* factor = factors[at];
      if (factor == nullptr || !isVerbal(factor->type)) continue;
      share = static_cast<long double>(share) + verbalPart(*entry, *factor, *cell);
    }
    if (share > 50.0f) {
      addAdvice({realText(share, 0, 3), "% of the total score for ", nameOf(*entry),
                 " is from verbal ratings"});
      warned = true;
    }
  }
  if (!warned) return;
  addAdviceLine(
      "You should try to decrease the subjective nature of this decision. Change important "
      "Factor details");
  addAdviceLine(
      "to verifiable numerical data scales or ensure that the S scale Data (S1,S2) is "
      "objective.");
  addAdviceLine(
      " You might have another person rate these Choices using verbal scales, or you might ");
  addAdviceLine("devise tests or other methods of obtaining hard data.");
  endItem();
}

namespace {

// How a trial changes a cell of the factor's type.
enum class ChangeKind { Increase, Decrease, RateUp, RateDown, SetYes, SetNo, Unknown };

ChangeKind changeOf(const DataCell& cell, const Factor& factor) {
  switch (factor.type) {
    case FactorType::HV: return ChangeKind::Increase;
    case FactorType::LV: return ChangeKind::Decrease;
    case FactorType::OV:
      return factor.optimalValue >= cell.high ? ChangeKind::Increase : ChangeKind::Decrease;
    case FactorType::S1Hi:
    case FactorType::S1Lo:
    case FactorType::S2Hi:
    case FactorType::S2Lo:
      return ratedHighIsBest(factor.type) ? ChangeKind::RateUp : ChangeKind::RateDown;
    case FactorType::YN: return ChangeKind::SetYes;
    case FactorType::NY: return ChangeKind::SetNo;
    default: return ChangeKind::Unknown;
  }
}

void applyChange(DataCell& cell, const Factor& factor, ChangeKind kind, int step) {
  switch (kind) {
    case ChangeKind::Increase: scaleCell(cell, factor, step, true); break;
    case ChangeKind::Decrease: scaleCell(cell, factor, step, false); break;
    case ChangeKind::RateUp: stepRating(cell, factor, true); break;
    case ChangeKind::RateDown: stepRating(cell, factor, false); break;
    case ChangeKind::SetYes: cell.high = cell.low = 1.0f; break;
    case ChangeKind::SetNo: cell.high = cell.low = 0.0f; break;
    case ChangeKind::Unknown: break;
  }
}

void describeChange(const Factor& factor, ChangeKind kind, int step, std::span<char> line) {
  switch (kind) {
    case ChangeKind::Increase: percentChangeText(factor, step, true, line); break;
    case ChangeKind::Decrease: percentChangeText(factor, step, false, line); break;
    case ChangeKind::RateUp: settingText(factor, " higher ", line); break;
    case ChangeKind::RateDown: settingText(factor, " lower ", line); break;
    case ChangeKind::SetYes: settingText(factor, " to Yes ", line); break;
    case ChangeKind::SetNo: settingText(factor, " to No ", line); break;
    case ChangeKind::Unknown: Assign("UNKNOWN FACTOR FLAVOUR?", line); break;
  }
}

}  // namespace

void tryChange(DataCell& cell, const Factor& factor, int step, std::span<char> line) {
  const ChangeKind kind = changeOf(cell, factor);
  applyChange(cell, factor, kind, step);
  describeChange(factor, kind, step, line);
}

namespace {

// Only the percentage changes depend on the step; every other type makes the
// same change at each step, so its later steps would repeat the first trial.
int distinctSteps(FactorType type) {
  return type == FactorType::HV || type == FactorType::LV || type == FactorType::OV ? 3 : 1;
}

bool sameBits(const DataCell& a, const DataCell& b) {
  return std::memcmp(&a.high, &b.high, sizeof a.high) == 0 &&
         std::memcmp(&a.low, &b.low, sizeof a.low) == 0;
}

// One candidate's high score as scoreChoice builds it, kept cell by cell, so
// that a trial on one cell is rescored from the unchanged sum before it.
class CandidateSums {
 public:
  CandidateSums(const Choice& choice, std::span<const Factor* const> factors, float total)
      : factors_(factors), total_(total) {
    const std::size_t n = factors.size();
    before_.resize(n + 1);
    product_.resize(n);
    eliminates_.resize(n);
    std::size_t i = 0;
    before_[0] = 0.0f;
    for (const DataCell* cell = choice.cells; cell != nullptr; cell = cell->next, ++i) {
      float sum = before_[i];
      product_[i] = 0.0L;
      eliminates_[i] = false;
      if (factors[i] != nullptr) {
        const CellContribution c = cellContribution(*factors[i], *cell);
        product_[i] = static_cast<long double>(c.weight) * c.highPart;
        eliminates_[i] = c.eliminates;
        sum = addWeighted(sum, c.weight, c.highPart);
        if (c.eliminates) ++eliminating_;
      }
      before_[i + 1] = sum;
    }
    // Bounds for the cells after each one: the sum of their products and of
    // their sizes.
    after_.resize(n + 1);
    afterSize_.resize(n + 1);
    after_[n] = afterSize_[n] = 0.0L;
    for (std::size_t k = n; k-- > 0;) {
      after_[k] = after_[k + 1] + product_[k];
      afterSize_[k] = afterSize_[k + 1] + std::fabs(product_[k]);
    }
  }

  // Whether the choice, with cell `at` changed to `changed`, is not
  // eliminated and scores at least `target`: what scoreChoice would say.
  bool Lifts(std::size_t at, const DataCell& changed, float target) const {
    // A cell no factor scores by its whole code adds nothing, changed or not.
    const Factor* factor = factors_[at];
    const CellContribution c =
        factor != nullptr ? cellContribution(*factor, changed) : CellContribution{};
    const int eliminating = eliminating_ - (eliminates_[at] ? 1 : 0) + (c.eliminates ? 1 : 0);
    if (eliminating > 0) return false;
    const long double product = static_cast<long double>(c.weight) * c.highPart;
    if (FallsShort(at, product, target)) return false;
    // Close enough to tell only by the sums themselves.
    float sum = factor != nullptr ? addWeighted(before_[at], c.weight, c.highPart) : before_[at];
    for (std::size_t k = at + 1; k < factors_.size(); ++k) {
      if (factors_[k] != nullptr)
        sum = static_cast<float>(static_cast<long double>(sum) + product_[k]);
    }
    return scorePercent(sum, total_) >= target;
  }

 private:
  // True only when the score cannot reach the target: the exact sum of what
  // is added, widened by the most the truncating stores can take away or add
  // (less than one unit in the last place per store, each store no larger
  // than the sizes added). Anything not finite is never ruled out here.
  bool FallsShort(std::size_t at, long double product, float target) const {
    const long double sum = static_cast<long double>(before_[at]) + product + after_[at + 1];
    const long double size =
        std::fabs(static_cast<long double>(before_[at])) + std::fabs(product) + afterSize_[at + 1];
    const long double stores = static_cast<long double>(factors_.size() - at + 2);
    const long double slack = stores * (size * 0x1p-21L + 0x1p-140L);
    // Sums that could come near the largest float stop there (the stores
    // truncate), which no slack here allows for.
    constexpr long double kNearOverflow = 1e37L;
    if (!(size + slack < kNearOverflow)) return false;
    long double score = sum;
    long double scoreSlack = slack;
    if (total_ != 0.0f) {
      score = sum * 100.0L / total_;
      scoreSlack = slack * 100.0L / std::fabs(static_cast<long double>(total_));
    }
    scoreSlack += (std::fabs(score) + scoreSlack) * 0x1p-20L + 0x1p-140L;
    if (!(std::fabs(score) + scoreSlack < kNearOverflow)) return false;
    return score + scoreSlack < target;
  }

  std::span<const Factor* const> factors_;
  float total_;
  std::vector<float> before_;         // the running high sum before each cell
  std::vector<long double> product_;  // what each cell adds before the store
  std::vector<bool> eliminates_;
  int eliminating_ = 0;
  std::vector<long double> after_;  // sums of the products after each cell
  std::vector<long double> afterSize_;
};

// The program's lookups: every lookup resolved once per run in the run index,
// every ranking by sortScoreList, every trial rescored from the candidate's
// unchanged sums and most of them ruled out by a bound.
class IndexedLookups final : public AdviceLookups {
 public:
  void Prepare(const Model& model, const ChoiceSet& choices) override {
    index_.Build(model, choices);
  }
  ScoreEntry* SortedByHigh() override {
    sortScoreList(SortMode::ByHigh);
    return scoreList();
  }
  std::span<const Factor* const> FactorsOfCells(const Choice& choice) override {
    return index_.FactorsOfCells(choice);
  }
  std::span<const Holder> HoldersOf(const Factor& factor) override {
    return index_.HoldersOf(factor);
  }
  void BeginCandidate(const ScoreEntry& candidate, float total) override {
    sums_.emplace(*candidate.choice, index_.ScorersOfCells(*candidate.choice), total);
  }
  bool Lifts(const ScoreEntry&, DataCell&, std::size_t at, const DataCell& changed,
             float target) override {
    return sums_->Lifts(at, changed, target);
  }

 private:
  RunIndex index_;
  std::optional<CandidateSums> sums_;
};

}  // namespace

void analyseSensitivity() {
  sortedByHigh();
  if (run.best == nullptr) return;
  const float target = run.best->highScore;
  // Trials change data, never importances: the total is the same for every one.
  const float total = totalImportance();
  bool headerPending = true;
  AdviceText change;
  for (const ScoreEntry* candidate = run.best->next; candidate != nullptr;
       candidate = candidate->next) {
    const std::span<const Factor* const> factors = run.lookups->FactorsOfCells(*candidate->choice);
    run.lookups->BeginCandidate(*candidate, total);
    std::size_t at = 0;
    for (DataCell* cell = candidate->choice->cells; cell != nullptr; cell = cell->next, ++at) {
      reportStep();
      const Factor* factor = factors[at];
      if (factor == nullptr || !factor->limited) continue;
      int lifting = 0;  // the step that lifts the candidate, if any
      for (int step = 1; step <= distinctSteps(factor->type) && lifting == 0; ++step) {
        DataCell changed = *cell;
        applyChange(changed, *factor, changeOf(*cell, *factor), step);
        // A change that leaves the cell as it was scores what the entry holds.
        const bool lifts = sameBits(changed, *cell)
                               ? candidate->highScore >= target && !candidate->eliminated
                               : run.lookups->Lifts(*candidate, *cell, at, changed, target);
        if (lifts) lifting = step;
      }
      if (lifting == 0) continue;
      DataCell scratch = *cell;
      tryChange(scratch, *factor, lifting, change);
      if (headerPending) {
        addAdviceLine(
            "Score analysis indicates that a first Choice ranking change will occur if you:");
        endItem();
        headerPending = false;
      }
      addAdvice({" - ", change.view(), "for ", nameOf(*candidate)});
      Assign("", change);
    }
  }
}

namespace {

// Steps 2 to 4 of a run: score the open model and run the checks in their
// order. The score list is freed again; the advice stays in the run.
void buildAdvice(AdviceProgress* progress) {
  run.progress = progress;
  run.total = prepareScores();
  // Factors are looked up by code for every cell the checks and the trials score.
  const ScopedFactorIndex factorIndex(OpenModel());
  run.lookups->Prepare(OpenModel(), OpenChoices());
  if (run.progress != nullptr) run.progress->ChecksBegin();
  checkEliminatedLeader();
  checkLeaderAndRunnerUp();
  checkUncertainty();
  checkMissingData(OpenModel(), OpenChoices());
  checkEliminatedCount();
  checkVerbalShare();
  analyseSensitivity();
  freeScoreList();
}

// One whole run, the advice handed to the caller.
void writeAdviceOf(RowList& advice, AdviceProgress* progress, AdviceLookups& lookups) {
  run = AdvisorRun{};
  run.lookups = &lookups;
  buildAdvice(progress);
  advice = run.advice;
  run = AdvisorRun{};
}

}  // namespace

void writeAdvice(RowList& advice) {
  IndexedLookups lookups;
  writeAdviceOf(advice, nullptr, lookups);
}
void writeAdvice(RowList& advice, AdviceProgress& progress) {
  IndexedLookups lookups;
  writeAdviceOf(advice, &progress, lookups);
}
void writeAdviceWith(RowList& advice, AdviceLookups& lookups) {
  writeAdviceOf(advice, nullptr, lookups);
}

// Step 5: the advice in paragraphs of the window's width.
void writeAdviceAsShown(RowList& advice) {
  writeAdvice(advice);
  WrapList(advice, kAdviceWrapWidth);
}
void writeAdviceAsShown(RowList& advice, AdviceProgress& progress) {
  writeAdvice(advice, progress);
  WrapList(advice, kAdviceWrapWidth);
}

}  // namespace pn
