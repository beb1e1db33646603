#include "advisor/analysis.h"

#include <chrono>
#include <cstring>
#include <initializer_list>

#include "evaluation/compare.h"
#include "model/pncase.h"
#include "platform/console.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/strings.h"

namespace pn {

namespace {

// What one run owns; nothing of it survives the run.
struct AdvisorRun {
  RowList advice;
  int adviceCount = 0;         // items of checks 1 to 4; decides the optimal-choice message
  ScoreEntry* best = nullptr;  // first entry, by high score, that is not eliminated
  float total = 0.0f;          // total importance the score list was built with
  int progressPosition = 0;
  bool progressToggle = false;
  bool progressShown = false;  // the wait box is on screen
  std::uint32_t advances = 0;
  std::chrono::steady_clock::time_point lastPresented{};
};

// How often the moving indicator is sent to the display while a run works.
constexpr auto kProgressInterval = std::chrono::milliseconds{50};
constexpr std::uint32_t kAdvancesPerClockCheck = 256;

AdvisorRun run;

using AdviceText = Text<kAdviceLineCapacity>;

// Names are held in 25-character fields; messages show them without the pad.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view nameOf(const ScoreEntry& entry) { return trimmed(entry.choice->name.view()); }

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

ScoreEntry* sortedByHigh() {
  sortScoreList(SortMode::ByHigh);
  return scoreList();
}

// Check 1: an eliminated leader, or no choice left at all.
void checkEliminatedLeader() {
  ScoreEntry* head = sortedByHigh();
  run.best = nullptr;
  for (ScoreEntry* entry = head; entry != nullptr; entry = entry->next) {
    advanceProgress();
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
    advanceProgress();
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
void checkMissingData(const Model& model, const ChoiceSet& choices) {
  bool anyMissing = false;
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
      advanceProgress();
      if (FindCell(*choice, factor->code.view()) == nullptr) {
        addAdvice({trimmed(factor->name.view()), " for ", trimmed(choice->name.view()),
                   " was not scored"});
        ++run.adviceCount;
        anyMissing = true;
      }
    }
  }
  if (anyMissing) endItem();

  bool anySingle = false;
  for (const Factor* factor = model.factors; factor != nullptr; factor = factor->next) {
    int choiceCount = 0;
    int zeroCount = 0;
    for (const Choice* choice = choices.choices; choice != nullptr; choice = choice->next) {
      advanceProgress();
      ++choiceCount;
      const DataCell* cell = FindCell(*choice, factor->code.view());
      if (cell == nullptr || (cell->high == 0.0f && cell->low == 0.0f)) ++zeroCount;
    }
    if (choiceCount - zeroCount == 1) {
      addAdvice({"Only one Choice scored better than 0 for ", trimmed(factor->name.view())});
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
    advanceProgress();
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
  Append(line, trimmed(factor.name.view()));
  Append(line, " by ");
  Append(line, percent.view());
  Append(line, "% ");
}

void settingText(const Factor& factor, std::string_view how, std::span<char> line) {
  Assign("Set ", line);
  Append(line, trimmed(factor.name.view()));
  Append(line, how);
}

}  // namespace

void addAdviceLine(std::string_view text) {
  if (text.size() > kAdviceLineCapacity) text = text.substr(0, kAdviceLineCapacity);
  AddTextRow(run.advice, text);
  advanceProgress();
}

void showWaitBox() {
  SetColors(kDarkGray, kBlack);
  for (int row = 12; row <= 16; ++row) {
    GotoXY(21, row);
    WriteRepeated('\xB0', 61 - 21 + 1);
  }
  SetColors(kWhite, kRed);
  ClearRegion(20, 11, 60, 15);
  DrawFrame(20, 11, 60, 15);
  WriteAt(33, 12, "Analysing Data");
  WriteAt(33, 14, "  Please Wait");
  SetColors(kWhite, kBlack);
  for (int pair = 0; pair < 12; ++pair) WriteAt(28 + 2 * pair, 13, "\xDC\xDF");
  run.progressPosition = 0;
  run.progressToggle = false;
  run.progressShown = true;
  ActiveConsole().Present();
  run.lastPresented = std::chrono::steady_clock::now();
}

void advanceProgress() {
  if (run.progressShown) {
    SetColors(kWhite, kBlack);
    WriteAt(28 + run.progressPosition, 13, run.progressToggle ? "\xDF" : "\xDC");
    // The display only sees what is presented; the run itself never waits.
    if (++run.advances % kAdvancesPerClockCheck == 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now - run.lastPresented >= kProgressInterval) {
        ActiveConsole().Present();
        run.lastPresented = now;
      }
    }
  }
  run.progressPosition = (run.progressPosition + 1) % 25;
  run.progressToggle = !run.progressToggle;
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
    for (const DataCell* cell = entry->choice->cells; cell != nullptr; cell = cell->next) {
      advanceProgress();
      const Factor* factor = findFactorByCode(cell->factorCode.view());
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

void tryChange(DataCell& cell, const Factor& factor, int step, std::span<char> line) {
  switch (factor.type) {
    case FactorType::HV:
      scaleCell(cell, factor, step, true);
      percentChangeText(factor, step, true, line);
      break;
    case FactorType::LV:
      scaleCell(cell, factor, step, false);
      percentChangeText(factor, step, false, line);
      break;
    case FactorType::OV: {
      const bool increase = factor.optimalValue >= cell.high;
      scaleCell(cell, factor, step, increase);
      percentChangeText(factor, step, increase, line);
      break;
    }
    case FactorType::S1Hi:
    case FactorType::S1Lo:
    case FactorType::S2Hi:
    case FactorType::S2Lo: {
      const bool up = ratedHighIsBest(factor.type);
      stepRating(cell, factor, up);
      settingText(factor, up ? " higher " : " lower ", line);
      break;
    }
    case FactorType::YN:
      cell.high = cell.low = 1.0f;
      settingText(factor, " to Yes ", line);
      break;
    case FactorType::NY:
      cell.high = cell.low = 0.0f;
      settingText(factor, " to No ", line);
      break;
    default: Assign("UNKNOWN FACTOR FLAVOUR?", line); break;
  }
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

// One trial: change the cell, rescore the candidate, undo the change. The
// scratch copy lives here rather than on the block stack: a trial allocates
// nothing, so it can never fail to undo itself.
bool trialLifts(const ScoreEntry& candidate, DataCell& cell, const Factor& factor, int step,
                float target, std::span<char> change) {
  const DataCell saved = cell;
  tryChange(cell, factor, step, change);
  float high = candidate.highScore;
  bool eliminated = candidate.eliminated;
  // A change that leaves the cell as it was scores what the entry already holds.
  if (!sameBits(cell, saved)) {
    float low = 0.0f;
    eliminated = scoreChoice(*candidate.choice, totalImportance(), high, low);
  }
  cell.high = saved.high;
  cell.low = saved.low;
  return high >= target && !eliminated;
}

}  // namespace

void analyseSensitivity() {
  sortedByHigh();
  if (run.best == nullptr) return;
  const float target = run.best->highScore;
  bool headerPending = true;
  AdviceText change;
  for (const ScoreEntry* candidate = run.best->next; candidate != nullptr;
       candidate = candidate->next) {
    for (DataCell* cell = candidate->choice->cells; cell != nullptr; cell = cell->next) {
      advanceProgress();
      const Factor* factor = findFactorByCode(cell->factorCode.view());
      if (factor == nullptr || !factor->limited) continue;
      bool lifted = false;
      for (int step = 1; step <= distinctSteps(factor->type) && !lifted; ++step) {
        lifted = trialLifts(*candidate, *cell, *factor, step, target, change);
      }
      if (!lifted) continue;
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
// Step 5: the advice in paragraphs of the window's width.
void reflowAdvice(RowList& advice) { WrapList(advice, kAdviceWrapWidth); }

void buildAdvice(bool withWaitBox) {
  run.total = prepareScores();
  // Factors are looked up by code for every cell the checks and the trials score.
  const ScopedFactorIndex factorIndex(OpenModel());
  if (withWaitBox) showWaitBox();
  checkEliminatedLeader();
  checkLeaderAndRunnerUp();
  checkUncertainty();
  checkMissingData(OpenModel(), OpenChoices());
  checkEliminatedCount();
  checkVerbalShare();
  analyseSensitivity();
  freeScoreList();
}

}  // namespace

void writeAdvice(RowList& advice) {
  run = AdvisorRun{};
  buildAdvice(false);
  advice = run.advice;
  run = AdvisorRun{};
}

void writeAdviceAsShown(RowList& advice) {
  writeAdvice(advice);
  reflowAdvice(advice);
}

void showAdvice(RowList& advice) {
  SetColors(kYellow, kLightGray);
  WriteAt(33, 5, " PND ADVISOR ");
  SetColors(kWhite, kLightGray);
  DrawScrollFrame(1, 6, 78, 25, 0);
  ListBox box;
  box.rows = advice;
  box.values = advice;
  InitListBox(box, 2, 7, 77, 24);
  SetListColors(box, kYellow, kLightGray, kWhite, kBlack);
  box.showThumb = true;
  char value[1];
  for (;;) {
    const std::uint8_t key = RunListBox(box, value, sizeof value);
    const InputState& input = Input();
    if (key == key::kEsc && !input.extended) break;
    if (input.mouseClick && input.mouseRow >= 1 && input.mouseRow <= 5) break;
  }
}

void runAdvisor() {
  run = AdvisorRun{};
  SaveScreen();
  buildAdvice(true);
  reflowAdvice(run.advice);
  showAdvice(run.advice);
  FreeList(run.advice);
  RestoreScreen();
  run = AdvisorRun{};
}

}  // namespace pn
