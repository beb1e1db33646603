#include "editing/pairwise_screen.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "evaluation/pairwise.h"
#include "model/model_history.h"
#include "platform/console.h"
#include "shell/frame.h"
#include "shell/hot_keys.h"
#include "shell/menus.h"
#include "shell/screen_protocol.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/strings.h"

namespace pn {

std::vector<Factor*> FactorsToCompare() {
  std::vector<Factor*> factors;
  for (Factor* factor = OpenModel().factors; factor != nullptr; factor = factor->next)
    factors.push_back(factor);
  if (factors.size() <= kMaxPairwiseFactors) return factors;
  std::vector<Factor*> byImportance = factors;
  std::stable_sort(byImportance.begin(), byImportance.end(),
                   [](const Factor* a, const Factor* b) { return a->importance > b->importance; });
  byImportance.resize(kMaxPairwiseFactors);
  std::erase_if(factors, [&byImportance](const Factor* factor) {
    return std::find(byImportance.begin(), byImportance.end(), factor) == byImportance.end();
  });
  return factors;
}

namespace {

constexpr int kLevel = 2;
constexpr int kPanelLeft = 5, kTitleRow = 6;
constexpr int kLeftColumn = 7;  // the panel's text runs from here
constexpr int kRightColumn = 74;
constexpr int kTextWidth = kRightColumn - kLeftColumn + 1;

// The scale: 17 cells of 3 columns, the first factor 9 times more important
// at the left end, equal in the middle, the second 9 times more at the right.
constexpr int kScaleRow = 13;
constexpr int kScaleColumn = 15;
constexpr int kScaleCellWidth = 3;
constexpr int kScalePositions = 17;
constexpr int kEqualPosition = 8;
constexpr int kScaleEnd = kScaleColumn + kScalePositions * kScaleCellWidth - 1;

constexpr int kAnswersTop = 17;  // the list of pairs and their answers
constexpr int kAnswerRows = 6;
constexpr int kWeightsTop = 11;  // one row per factor compared

constexpr int kNameWidth = 25;
constexpr int kBarWidth = 20;

// What a click stands for: a key, or a cell of the scale or a row of the
// answers (on the whole screen row).
enum class PairwiseClick { Help, MenuBar, Complete, Scale, Answers };
constexpr std::array kPairwiseAreas = {
    MenuBarHelpArea(PairwiseClick::Help),
    MenuBarArea(PairwiseClick::MenuBar),
    CompleteButtonArea(kPanelLeft, kTitleRow, PairwiseClick::Complete),
    Area(kScaleColumn, kScaleRow, kScalePositions* kScaleCellWidth, 1, PairwiseClick::Scale),
    Area(1, kAnswersTop, kScreenColumns, kAnswerRows, PairwiseClick::Answers),
};

const LevelScheme& Scheme() { return Level(kLevel); }
void UseTextColors() { SetColors(Scheme().textColor, Scheme().background); }
void UseHeadingColors() { SetColors(kYellow, Scheme().background); }
void UseHighlightColors() { SetColors(kBlack, kLightGray); }

std::string NameOf(const Factor& factor) {
  return std::string(TrimTrailingBlanks(factor.name.view()));
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

void WriteFitted(int column, int row, const std::string& text) {
  WriteAt(column, row, std::string_view(text).substr(0, kRightColumn - column + 1));
}

void WriteCentred(int row, const std::string& text) {
  const std::string_view fitted = std::string_view(text).substr(0, kTextWidth);
  WriteAt(40 - static_cast<int>(fitted.size()) / 2, row, fitted);
}

void WriteRightAligned(int lastColumn, int row, const std::string& text) {
  WriteAt(lastColumn - static_cast<int>(text.size()) + 1, row, text);
}

std::string Fixed(double value, int decimals) {
  Text<32> text;
  FormatFixed(value, decimals, text);
  return std::string(text.view());
}

PairAnswer AnswerAt(int position) {
  if (position <= kEqualPosition) return {kEqualPosition - position + 1, true};
  return {position - kEqualPosition + 1, false};
}

int PositionOf(const PairAnswer& answer) {
  if (answer.strength <= 1) return kEqualPosition;
  return answer.firstMatters ? kEqualPosition - (answer.strength - 1)
                             : kEqualPosition + (answer.strength - 1);
}

std::string_view HowMuchMore(int strength) {
  static constexpr std::string_view kWords[] = {"",
                                                "equally",
                                                "a little more",
                                                "moderately more",
                                                "moderately to strongly more",
                                                "strongly more",
                                                "strongly to very strongly more",
                                                "very strongly more",
                                                "very to extremely more",
                                                "extremely more"};
  return kWords[std::clamp(strength, 1, 9)];
}

// "Price matters strongly more than Safety (5)".
std::string Sentence(const Factor& first, const Factor& second, const PairAnswer& answer) {
  if (answer.strength <= 1) return NameOf(first) + " and " + NameOf(second) + " matter equally (1)";
  const Factor& more = answer.firstMatters ? first : second;
  const Factor& less = answer.firstMatters ? second : first;
  return NameOf(more) + " matters " + std::string(HowMuchMore(answer.strength)) + " than " +
         NameOf(less) + " (" + std::to_string(answer.strength) + ")";
}

// The answer column of the list: which side and how much.
std::string AnswerMark(const std::optional<PairAnswer>& answer) {
  if (!answer) return "    ?    ";
  if (answer->strength <= 1) return "  equal  ";
  const std::string strength = std::to_string(answer->strength);
  return answer->firstMatters ? "\x11 " + strength + " more " : " more " + strength + " \x10";
}

// The one place the comparison changes the model: the importances of the
// factors compared, as one step of the history that undo takes back (what
// was edited before it is a step of its own).
void SetComparedImportances(const std::vector<Factor*>& factors,
                            const std::vector<float>& importances) {
  RecordModelEdit();
  for (std::size_t i = 0; i < factors.size() && i < importances.size(); ++i)
    factors[i]->importance = importances[i];
  RecordModelEdit();
}

class PairwiseScreen {
 public:
  PairwiseScreen()
      : factors_(FactorsToCompare()), pairs_(pairsOf(factors_.size())), answers_(pairs_.size()) {}

  std::uint8_t Run() {
    if (factors_.size() < 2) {
      MessageBox("Comparing factors in pairs", "needs at least two factors.", "Press a key");
      return screen_result::kEscape;
    }
    DrawStackedPanels(kLevel);
    DrawScreenTitle(kPanelLeft, kTitleRow, "Pairwise Importance", kLevel);
    ShowCompleteButton();
    std::optional<std::uint8_t> result;
    while (!result) {
      if (showingWeights_) {
        DrawWeights();
        ShowPrompt(prompt::kPairwiseWeights);
      } else {
        DrawQuestions();
        ShowPrompt(prompt::kPairwiseQuestions);
      }
      result = Act(ReadKey());
    }
    EraseCompleteButton();
    return *result;
  }

 private:
  std::size_t AnsweredCount() const {
    return static_cast<std::size_t>(std::count_if(answers_.begin(), answers_.end(),
                                                  [](const auto& a) { return a.has_value(); }));
  }

  // --- Acting on a key -------------------------------------------------------

  std::optional<std::uint8_t> Act(std::uint8_t code) {
    const bool extended = Input().extended;
    const bool clicked = Input().mouseClick;
    if (clicked) {
      code = ClickMeaning();
      if (code == 0) return std::nullopt;  // the click did its work
    }
    if (extended && code == key::kF1) {
      ShowHelpBox(help_topic::kPairwise);
    } else if ((extended && code == key::kF10) || (clicked && code == screen_result::kComplete)) {
      return Complete();
    } else if ((!extended && code == key::kEsc) || (extended && code == key::kF3) ||
               (clicked && code == screen_result::kMenuBarClick)) {
      if (MayLeave()) return code;
    } else if (!MapMenuHotKey(code)) {
      if (MayLeave()) return code;
      HotKeys().lastKeyWasMenuHotKey = false;  // staying: the pull-down stays shut
    } else if (showingWeights_) {
      return ActOnWeights(code, extended);
    } else {
      ActOnQuestion(code, extended);
    }
    return std::nullopt;
  }

  void ActOnQuestion(std::uint8_t code, bool extended) {
    if (!extended) {
      if (code == key::kEnter) Answer();
      return;
    }
    switch (code) {
      case key::kLeft: position_ = std::max(0, position_ - 1); break;
      case key::kRight: position_ = std::min(kScalePositions - 1, position_ + 1); break;
      case key::kUp: Select(current_ - 1); break;
      case key::kDown: Select(current_ + 1); break;
      case key::kPgUp: Select(current_ - kAnswerRows); break;
      case key::kPgDn: Select(current_ + kAnswerRows); break;
      case key::kHome: Select(0); break;
      case key::kEnd: Select(static_cast<int>(pairs_.size()) - 1); break;
      default: break;
    }
  }

  std::optional<std::uint8_t> ActOnWeights(std::uint8_t code, bool extended) {
    if (!extended && code == key::kEnter) return Complete();
    if (extended && (code == key::kUp || code == key::kLeft || code == key::kPgUp)) {
      // Back to the answers, on the one that strays most when it strays too far.
      showingWeights_ = false;
      Select(result_.consistencyRatio > kAcceptableConsistencyRatio
                 ? static_cast<int>(result_.mostInconsistentPair)
                 : static_cast<int>(pairs_.size()) - 1);
    }
    return std::nullopt;
  }

  // A click as the key it stands for; 0 when the click has done its work.
  std::uint8_t ClickMeaning() {
    const auto* area = ClickedArea(kPairwiseAreas);
    if (area == nullptr) return 0;
    switch (area->meaning) {
      case PairwiseClick::Help: return key::kF1;
      case PairwiseClick::MenuBar: return screen_result::kMenuBarClick;
      case PairwiseClick::Complete: return screen_result::kComplete;
      case PairwiseClick::Scale:
        if (showingWeights_) return 0;
        position_ = (Input().mouseColumn - kScaleColumn) / kScaleCellWidth;
        Answer();
        return 0;
      case PairwiseClick::Answers: {
        if (showingWeights_) return 0;
        const int index = top_ + Input().mouseRow - kAnswersTop;
        if (index < static_cast<int>(pairs_.size())) Select(index);
        return 0;
      }
    }
    return 0;
  }

  void Select(int index) {
    current_ = std::clamp(index, 0, static_cast<int>(pairs_.size()) - 1);
    const auto& answer = answers_[static_cast<std::size_t>(current_)];
    position_ = answer ? PositionOf(*answer) : kEqualPosition;
    top_ = std::clamp(top_, std::max(0, current_ - kAnswerRows + 1), current_);
  }

  // Takes the scale's answer and moves on to the next pair without one, or
  // to the weights when every pair has one.
  void Answer() {
    answers_[static_cast<std::size_t>(current_)] = AnswerAt(position_);
    const int count = static_cast<int>(pairs_.size());
    for (int step = 1; step < count; ++step) {
      const int next = (current_ + step) % count;
      if (!answers_[static_cast<std::size_t>(next)]) {
        Select(next);
        return;
      }
    }
    ShowWeights();
  }

  void ShowWeights() {
    std::vector<PairAnswer> answers;
    for (const auto& answer : answers_) answers.push_back(answer.value_or(PairAnswer{}));
    result_ = weighComparisons(factors_.size(), comparisonMatrix(factors_.size(), answers));
    showingWeights_ = true;
  }

  // F10 or COMPLETE: the weights once every pair is answered, then the
  // importances.
  std::optional<std::uint8_t> Complete() {
    if (showingWeights_) {
      SetComparedImportances(factors_, importancesFromWeights(result_.weights));
      return screen_result::kComplete;
    }
    if (AnsweredCount() == pairs_.size()) {
      ShowWeights();
    } else {
      ActiveConsole().Tone();
      const auto open = std::find_if(answers_.begin(), answers_.end(),
                                     [](const auto& answer) { return !answer.has_value(); });
      Select(static_cast<int>(open - answers_.begin()));
    }
    return std::nullopt;
  }

  // Leaving drops the answers: asked first when there are any.
  bool MayLeave() {
    if (AnsweredCount() == 0) return true;
    return TypedYes(MessageBox("The answers so far are not kept", "and the importances stay.",
                               "Leave the comparison Y/N?"));
  }

  // --- Drawing -----------------------------------------------------------------

  void ClearPanelText() {
    UseTextColors();
    ClearRegion(kLeftColumn - 1, 7, kRightColumn + 1, 22);
  }

  void DrawQuestions() {
    ClearPanelText();
    const std::size_t total = pairs_.size();
    const std::size_t answered = AnsweredCount();
    UseHeadingColors();
    WriteAt(kLeftColumn, 7,
            "Pair " + std::to_string(current_ + 1) + " of " + std::to_string(total) +
                ": which matters more, and how much?");
    UseTextColors();
    WriteRightAligned(kRightColumn, 7, std::to_string(answered) + " answered");
    DrawProgress(answered, total);
    std::size_t modelFactors = 0;
    for (const Factor* f = OpenModel().factors; f != nullptr; f = f->next) ++modelFactors;
    if (modelFactors > factors_.size()) {
      UseHeadingColors();
      WriteAt(kLeftColumn, 9,
              "Only the " + std::to_string(factors_.size()) + " most important of " +
                  std::to_string(modelFactors) + " factors are compared.");
    }

    const FactorPair pair = pairs_[static_cast<std::size_t>(current_)];
    const Factor& first = *factors_[pair.first];
    const Factor& second = *factors_[pair.second];
    UseTextColors();
    WriteAt(kScaleColumn, 11, NameOf(first));
    WriteRightAligned(kScaleEnd, 11, NameOf(second));
    UseHeadingColors();
    WriteAt(kScaleColumn, 12, "\x11 matters more");
    WriteAt(38, 12, "equal");
    WriteRightAligned(kScaleEnd, 12, "matters more \x10");
    for (int position = 0; position < kScalePositions; ++position) {
      if (position == position_) UseHighlightColors();
      else UseTextColors();
      WriteAt(kScaleColumn + position * kScaleCellWidth, kScaleRow,
              " " + std::to_string(AnswerAt(position).strength) + " ");
    }
    UseTextColors();
    WriteCentred(14, Sentence(first, second, AnswerAt(position_)));
    UseHeadingColors();
    WriteCentred(15, "1 equal  3 moderately  5 strongly  7 very strongly  9 extremely");
    WriteAt(kLeftColumn, 16, "Answers so far");
    for (int row = 0; row < kAnswerRows; ++row) {
      const int index = top_ + row;
      if (index >= static_cast<int>(total)) break;
      const FactorPair shown = pairs_[static_cast<std::size_t>(index)];
      std::string number = std::to_string(index + 1);
      number.insert(0, 2 - std::min<std::size_t>(2, number.size()), ' ');
      const std::string line = number + "  " + Padded(NameOf(*factors_[shown.first]), kNameWidth) +
                               " " + AnswerMark(answers_[static_cast<std::size_t>(index)]) + " " +
                               Padded(NameOf(*factors_[shown.second]), kNameWidth);
      if (index == current_) UseHighlightColors();
      else UseTextColors();
      WriteFitted(kLeftColumn, kAnswersTop + row, line);
    }
  }

  void DrawProgress(std::size_t done, std::size_t total) {
    const int filled = total == 0 ? 0 : static_cast<int>(done * kTextWidth / total);
    SetColors(kWhite, Scheme().background);
    GotoXY(kLeftColumn, 8);
    WriteRepeated('\xDB', filled);
    SetColors(Scheme().frameColor, Scheme().background);
    GotoXY(kLeftColumn + filled, 8);
    WriteRepeated('\xB0', kTextWidth - filled);
  }

  void DrawWeights() {
    ClearPanelText();
    UseHeadingColors();
    WriteAt(kLeftColumn, 7,
            "Weights from your " + std::to_string(pairs_.size()) + " answers; Enter sets them");
    UseTextColors();
    const bool consistent = result_.consistencyRatio <= kAcceptableConsistencyRatio;
    WriteFitted(kLeftColumn, 8,
                "Consistency ratio " + Fixed(result_.consistencyRatio, 3) +
                    (consistent ? ": 0.10 or less, the answers agree well enough"
                                : ": above 0.10, some answers contradict others"));
    if (!consistent) {
      const FactorPair pair = pairs_[result_.mostInconsistentPair];
      const PairAnswer& answer = *answers_[result_.mostInconsistentPair];
      const bool firstMore = answer.firstMatters || answer.strength <= 1;
      const std::size_t more = firstMore ? pair.first : pair.second;
      const std::size_t less = firstMore ? pair.second : pair.first;
      SetColors(kWhite, kRed);
      WriteFitted(kLeftColumn, 9,
                  "Most at odds: " + NameOf(*factors_[more]) + " over " + NameOf(*factors_[less]) +
                      " (" + std::to_string(answer.strength) + "), the weights say " +
                      Fixed(result_.weights[more] / result_.weights[less], 1));
    }
    UseHeadingColors();
    WriteAt(kLeftColumn, 10, "Factor");
    WriteAt(33, 10, "Weight");
    WriteAt(42, 10, "New");
    WriteAt(70, 10, "Was");
    const std::vector<float> importances = importancesFromWeights(result_.weights);
    for (std::size_t i = 0; i < factors_.size(); ++i) {
      const int row = kWeightsTop + static_cast<int>(i);
      UseTextColors();
      WriteAt(kLeftColumn, row, Padded(NameOf(*factors_[i]), kNameWidth));
      WriteRightAligned(38, row, Fixed(result_.weights[i] * 100.0, 1) + "%");
      WriteRealAt(40, row, 1, 5, importances[i]);
      WriteRealAt(68, row, 1, 5, factors_[i]->importance);
      const int cells =
          importances[i] > 0.0f
              ? std::max(1, static_cast<int>(importances[i] * kBarWidth / 100.0f + 0.5f))
              : 0;
      SetColors(kWhite, kLightGray);
      GotoXY(46, row);
      WriteRepeated('\xB0', cells);
    }
  }

  std::vector<Factor*> factors_;
  std::vector<FactorPair> pairs_;
  std::vector<std::optional<PairAnswer>> answers_;
  int current_ = 0;                // the pair asked
  int position_ = kEqualPosition;  // on the scale
  int top_ = 0;                    // the first pair on the list
  bool showingWeights_ = false;
  PairwiseResult result_;
};

}  // namespace

std::uint8_t PairwiseImportanceScreen() {
  PairwiseScreen screen;
  return screen.Run();
}

}  // namespace pn
