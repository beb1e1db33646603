// The Factor Details dialog: a factor's type, its question (high value best,
// or the elimination rule) and its limits, edited over the factor list.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "editing/factor.h"
#include "shell/frame.h"
#include "shell/menus.h"
#include "shell/screen_protocol.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn {

namespace {

constexpr int kLevel = 2;
constexpr int kLegendRow = 11;
constexpr int kLegendSecondColumn = 53;
constexpr int kTypeColumn = 39, kTypeRow = 19;
constexpr int kQuestionColumn = 43, kAnswerColumn = 60;
constexpr int kValueColumn = 35, kMaximumRow = 20, kMinimumRow = 21, kOptimalRow = 22;
constexpr int kValueWidth = 9;
constexpr std::string_view kNoQuestion = "                  ";  // 18 blanks
// Left and Right end every field of the dialog: they move between factors.
constexpr char kFactorMoveKeyCodes[] = {static_cast<char>(key::kLeft),
                                        static_cast<char>(key::kRight)};
constexpr std::string_view kFactorMoveKeys(kFactorMoveKeyCodes, sizeof kFactorMoveKeyCodes);

// The fields, in the order Enter visits them.
enum Field { kTypeField, kQuestionField, kMaximumField, kMinimumField, kOptimalField };

const LevelScheme& Scheme() { return Level(kLevel); }
void UseTextColors() { SetColors(Scheme().textColor, Scheme().background); }

constexpr std::string_view kScale1 = " - Scale 1 (na, Lo, Med, Hi)  ";
constexpr std::string_view kScale2 = " - Scale 2 (na, Very Poor, Poor, Fair, Good, Very Good) ";

void ShowTypeLegend(int r) {
  WriteAt(7, r, "HV  - High Value Best                         LV  - Low Value Best");
  WriteAt(7, r + 1, "OV  - Optimal Value Best                      YN  - Yes/No - Yes Best");
  WriteAt(7, r + 2,
          std::string("S1\x18") + std::string(kScale1) + "Hi is best   NY  - No/Yes - No Best");
  WriteAt(7, r + 3, std::string("S1\x19") + std::string(kScale1) + "Lo is best");
  WriteAt(7, r + 4, std::string("S2\x18") + std::string(kScale2));
  WriteAt(7, r + 5, std::string("S2\x19") + std::string(kScale2));
  SetColors(kWhite, kRed);
  WriteFactorTypeCode(7, r, FactorType::HV);
  WriteFactorTypeCode(kLegendSecondColumn, r, FactorType::LV);
  WriteFactorTypeCode(7, r + 1, FactorType::OV);
  const FactorType scales[] = {FactorType::S1Hi, FactorType::S1Lo, FactorType::S2Hi,
                               FactorType::S2Lo};
  for (int i = 0; i < 4; ++i) WriteFactorTypeCode(7, r + 2 + i, scales[i]);
  WriteAt(kLegendSecondColumn, r + 1, "Y");
  WriteAt(kLegendSecondColumn, r + 2, "N");
  SetColors(kLightGray, kRed);
  WriteAt(kLegendSecondColumn + 1, r + 1, "N ");
  WriteAt(kLegendSecondColumn + 1, r + 2, "Y ");
  SetColors(kYellow, Scheme().background);
}

// What a click that ended a field stands for: a key, or a type the legend
// line clicked picks.
struct DialogClick {
  std::uint8_t key = 0;
  FactorType pick = FactorType::None;
};
constexpr DialogClick Key(std::uint8_t key) { return {key, FactorType::None}; }
constexpr DialogClick Pick(FactorType type) { return {0, type}; }

// A legend line picks its type across the whole screen row: the two types of
// the first three lines split it at the second column.
constexpr int kLegendLeftWidth = kLegendSecondColumn - 1;
constexpr int kLegendRightWidth = kScreenColumns - kLegendSecondColumn + 1;
constexpr std::array kDialogAreas = {
    ButtonArea(20, 8, 'P', Key(key::kF7)),
    ButtonArea(53, 8, 'N', Key(key::kF8)),
    ButtonArea(69, 6, 'C', Key(key::kEsc)),  // closes the dialog as Esc does
    MenuBarHelpArea(Key(key::kF1)),
    MenuBarArea(Key(screen_result::kMenuBarClick)),
    Area(1, kLegendRow, kLegendLeftWidth, 1, Pick(FactorType::HV)),
    Area(kLegendSecondColumn, kLegendRow, kLegendRightWidth, 1, Pick(FactorType::LV)),
    Area(1, kLegendRow + 1, kLegendLeftWidth, 1, Pick(FactorType::OV)),
    Area(kLegendSecondColumn, kLegendRow + 1, kLegendRightWidth, 1, Pick(FactorType::YN)),
    Area(1, kLegendRow + 2, kLegendLeftWidth, 1, Pick(FactorType::S1Hi)),
    Area(kLegendSecondColumn, kLegendRow + 2, kLegendRightWidth, 1, Pick(FactorType::NY)),
    Area(1, kLegendRow + 3, kScreenColumns, 1, Pick(FactorType::S1Lo)),
    Area(1, kLegendRow + 4, kScreenColumns, 1, Pick(FactorType::S2Hi)),
    Area(1, kLegendRow + 5, kScreenColumns, 1, Pick(FactorType::S2Lo)),
};

void DrawDialog() {
  SetColors(Scheme().frameColor, Scheme().background);
  ClearRegion(5, 6, 76, 23);
  DrawAreaLabels(kDialogAreas);
  SetColors(kYellow, Scheme().background);
  ShowTypeLegend(kLegendRow);
  WriteAt(20, kTypeRow, "Factor Type");
  WriteAt(20, kMaximumRow, "Max Value Limit");
  WriteAt(20, kMinimumRow, "Min Value Limit");
  WriteAt(20, kOptimalRow, "Optimal Value");
  WriteAt(30, 6, "Factor Details");
  SetColors(kBlack, Scheme().background);
  DrawFrame(19, 7, 61, 9);
  SetColors(kWhite, Scheme().background);
  DrawFrame(18, 18, 62, 23);
}

void ShowQuestion(std::string_view question, char answer) {
  SetColors(kYellow, Scheme().background);
  WriteAt(kQuestionColumn, kTypeRow, question);
  UseTextColors();
  WriteAt(kAnswerColumn, kTypeRow, std::string_view(&answer, 1));
}

// Name, values and question of the factor as they now stand.
void ShowFactor(const Factor& factor) {
  SetColors(kYellow, Scheme().background);
  Text<26> name;
  Assign(factor.name.view(), name);
  PadRight(name, 25);
  WriteAt(27, 8, name.view());
  ClearRegion(kValueColumn, kMaximumRow, kValueColumn + 10, kOptimalRow);
  const FactorType type = factor.type;
  if (IsNumberType(type)) {
    UseTextColors();
    if (factor.limited != 0) {
      WriteRealAt(kValueColumn, kMaximumRow, 1, kValueWidth, factor.maxLimit);
      WriteRealAt(kValueColumn, kMinimumRow, 1, kValueWidth, factor.minLimit);
    }
    // Not a limit: it counts whether or not the limits do.
    if (type == FactorType::OV)
      WriteRealAt(kValueColumn, kOptimalRow, 1, kValueWidth, factor.optimalValue);
    WriteAt(kQuestionColumn, kTypeRow, kNoQuestion);
  } else if (IsScaleType(type)) {
    const bool highBest = type == FactorType::S1Hi || type == FactorType::S2Hi;
    ShowQuestion("High Value Best?", highBest ? 'Y' : 'N');
  } else if (type == FactorType::YN) {
    ShowQuestion("Elimination Rule", factor.minLimit == 0.0f ? 'N' : 'Y');
  } else if (type == FactorType::NY) {
    ShowQuestion("Elimination Rule", factor.maxLimit == 0.0f ? 'Y' : 'N');
  } else {
    UseTextColors();
    WriteAt(kQuestionColumn, kTypeRow, kNoQuestion);
  }
  UseTextColors();
  WriteFactorTypeCode(kTypeColumn, kTypeRow, type);
}

float& ValueOf(Factor& factor, int field) {
  if (field == kMaximumField) return factor.maxLimit;
  if (field == kMinimumField) return factor.minLimit;
  return factor.optimalValue;
}

int FieldCount(FactorType type) {
  if (type == FactorType::HV || type == FactorType::LV) return 4;
  if (type == FactorType::OV) return 5;
  return 2;
}

bool HasQuestion(FactorType type) { return IsScaleType(type) || IsYesNoType(type); }

// A number text as the user sees it: the field removes blanks from its text.
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// A type picked on the legend. A number type comes with a new factor's
// limits, not in force: limits the user never set must not eliminate choices.
void PickFromLegend(Factor& factor, FactorType type) {
  factor.type = type;
  switch (type) {
    case FactorType::OV: factor.optimalValue = 50.0f; [[fallthrough]];
    case FactorType::HV:
    case FactorType::LV:
      SetNewFactorLimits(factor);
      factor.limited = 0;
      break;
    case FactorType::YN:
    case FactorType::NY:
      factor.maxLimit = 1.0f;
      factor.minLimit = 0.0f;
      break;
    default: break;  // a scale: its limits come with ApplyTypeDefaults
  }
}

// What a click that ended a field stands for; 0 when it only moves back to
// the type field (a legend click has then picked its type).
std::uint8_t ClickMeaning(Factor& factor) {
  const DialogClick click = MeaningOfClick(kDialogAreas, DialogClick{});
  if (click.pick != FactorType::None) PickFromLegend(factor, click.pick);
  return click.key;
}

// A limit with the one decimal the dialog shows.
std::string OneDecimal(float value) {
  Text<24> text;
  FormatFixed(value, 1, text);
  return std::string(text.view());
}

// What a factor was when the dialog first showed it: the type it had, with
// its limits and optimum as the user last left them for that type.
struct OpenedAs {
  const Factor* factor = nullptr;
  FactorType type = FactorType::None;
  float maxLimit = 0.0f, minLimit = 0.0f, optimalValue = 0.0f;
  std::uint8_t limited = 0;

  void Take(const Factor& from) {
    factor = &from;
    type = from.type;
    maxLimit = from.maxLimit;
    minLimit = from.minLimit;
    optimalValue = from.optimalValue;
    limited = from.limited;
  }
  void RestoreTo(Factor& to) const {
    to.maxLimit = maxLimit;
    to.minLimit = minLimit;
    to.optimalValue = optimalValue;
    to.limited = limited;
  }
};

class DetailsDialog {
 public:
  explicit DetailsDialog(Factor* factor) : factor_(factor) {}

  std::uint8_t Run() {
    const ScopedEntrySettings settings;
    Assign(kFactorMoveKeys, Entry().exitScanCodes);
    std::uint8_t code = key::kEsc;
    for (bool open = true; open;) {
      EditCheckpoint();
      StartEmptyRangeAtNewLimits(*factor_);
      OpenedAs& opened = OpenedAsOf(*factor_);
      ShowFactor(*factor_);
      const FactorType typeBefore = factor_->type;
      code = RunField();
      bool extended = Input().extended;
      const bool clicked = Input().mouseClick;
      if (clicked) {
        code = ClickMeaning(*factor_);
        extended = code != key::kEsc && code != screen_result::kMenuBarClick;
      }
      if (factor_->type != typeBefore) TakeNewType(*factor_, typeBefore, opened);
      ApplyTypeDefaults(*factor_);
      if (factor_->type == opened.type) opened.Take(*factor_);
      if (maximumBelowMinimum_) {
        field_ = kMinimumField;  // whatever the key: the limits must not stay so
      } else {
        open = Act(code, extended, clicked);
      }
    }
    return code;
  }

 private:
  OpenedAs& OpenedAsOf(const Factor& factor) {
    for (OpenedAs& seen : opened_)
      if (seen.factor == &factor) return seen;
    opened_.emplace_back().Take(factor);
    return opened_.back();
  }

  // Trying types loses nothing: back at the type it opened with, a factor
  // gets the limits and optimum it had for it, and a scale's or a yes/no
  // rule's limits never become a number factor's.
  static void TakeNewType(Factor& factor, FactorType before, const OpenedAs& opened) {
    if (factor.type == opened.type) {
      opened.RestoreTo(factor);
    } else if (IsNumberType(factor.type) && !IsNumberType(before)) {
      SetNewFactorLimits(factor);
      factor.limited = 0;
    }
  }

  // A maximum, minimum or optimum. Limits the wrong way round would put every
  // choice out of limits: a minimum above the maximum is refused, and a
  // maximum typed below the minimum leads straight to the minimum, which must
  // then come down to it (Esc there puts the maximum back). Limits a file
  // holds the wrong way round stay as they are until changed.
  std::uint8_t RunValueField(Text<10>& text, const Text<10>& before) {
    const std::string aboveMaximum =
        "The minimum cannot be above the maximum (" + OneDecimal(factor_->maxLimit) + ")";
    NumberRules rules;
    rules.refused = [](std::string_view why) { ShowPromptNote(why); };
    if (field_ == kMinimumField) {
      rules.check = [&](float value) {
        const bool changed = WithoutBlanks(text.view()) != WithoutBlanks(before.view());
        const bool refused = (changed || maximumBelowMinimum_) && value > factor_->maxLimit;
        return refused ? aboveMaximum : std::string();
      };
      if (maximumBelowMinimum_) ShowPromptNote(aboveMaximum + ": lower it, or Esc");
    }
    const NumberEntry entry =
        EnterNumber(text, kValueWidth, kValueColumn, kMaximumRow + field_ - kMaximumField, rules);
    RestorePrompt();
    // Esc and a click away keep what was there.
    const bool taken = entry.read && !Input().mouseClick;
    if (!taken) text = before;
    if (field_ == kMinimumField && maximumBelowMinimum_) {
      if (!taken) {
        factor_->maxLimit = maximumBefore_;
        factor_->limited = limitedBefore_;
      }
      maximumBelowMinimum_ = false;
    }
    return entry.code;
  }

  // Runs the current field and stores what it holds; returns its key.
  std::uint8_t RunField() {
    Text<10> text;
    char answer = answer_;
    TypeTextOf(*factor_, text, answer);
    answer_ = answer;
    if (field_ == kQuestionField) Assign(std::string_view(&answer_, 1), text);
    if (field_ >= kMaximumField) RealToText(ValueOf(*factor_, field_), 1, kValueWidth, text);
    const Text<10> before = text;
    const ScopedEntrySettings settings;
    Entry().startPosition = 0;
    Entry().uppercase = field_ <= kQuestionField;
    SetColors(kWhite, Scheme().background);
    std::uint8_t code = key::kEnter;
    if (field_ == kTypeField) {
      do {
        code = TextField(text, 2, kTypeColumn, kTypeRow, TextEntry::EndsWhenFull);
      } while (!IsValidTypeText(text.view()) && code != key::kEsc && !Input().mouseClick);
      // Esc, or a click on an invalid text, puts back what was there.
      if (code == key::kEsc || !IsValidTypeText(text.view())) text = before;
    } else if (field_ == kQuestionField) {
      if (HasQuestion(factor_->type)) {
        code = TextField(text, 1, kAnswerColumn, kTypeRow, TextEntry::EndsWhenFull);
      } else {
        Input().extended = false;
        Input().mouseClick = false;
      }
    } else {
      code = RunValueField(text, before);
    }
    // Only what the user changed is stored: a text left alone changes nothing
    // (the type R, which has no type text, stays R; a limit keeps its digits
    // beyond the one decimal shown).
    if (field_ >= kMaximumField) {
      if (WithoutBlanks(text.view()) != WithoutBlanks(before.view())) {
        float value = 0.0f;
        TextToReal(text.view(), value);
        if (field_ == kMaximumField && value < factor_->minLimit && !maximumBelowMinimum_) {
          maximumBelowMinimum_ = true;
          maximumBefore_ = factor_->maxLimit;
          limitedBefore_ = factor_->limited;
        }
        ValueOf(*factor_, field_) = value;
        // The optimum is no limit: it must not put limits in force that the
        // user never set (a new factor's 0 to 100 would eliminate a choice
        // at 500 when the optimum 500 is typed).
        if (field_ != kOptimalField) factor_->limited = 1;
      }
    } else if (text.view() != before.view()) {
      if (field_ == kTypeField) {
        ApplyTypeText(*factor_, text.view(), answer_);
      } else {
        answer_ = text.view().empty() ? ' ' : text.view()[0];
        Text<10> typeText;
        TypeTextOf(*factor_, typeText, answer);
        ApplyTypeText(*factor_, typeText.view(), answer_);
        factor_->limited = 1;
      }
    }
    return code;
  }

  // FALSE when the dialog closes.
  bool Act(std::uint8_t code, bool extended, bool clicked) {
    const int count = FieldCount(factor_->type);
    if (extended) {
      switch (code) {
        case key::kLeft:
        case key::kF7:
          factor_ = PreviousFactor(factor_);
          field_ = kTypeField;
          return true;
        case key::kRight:
        case key::kF8:
          factor_ = NextFactor(factor_);
          field_ = kTypeField;
          return true;
        case key::kF1: ShowHelpBox(help_topic::kFactorDetails); return true;
        case key::kF10:
        case key::kF3:
        case key::kUndo:  // handed on: the factor list ends with it
        case key::kRedo: return false;
        default: break;
      }
    } else if (code == key::kEsc || (clicked && code == screen_result::kMenuBarClick)) {
      return false;
    }
    if (clicked) field_ = kTypeField;
    else if (extended && code == key::kUp) field_ = (field_ + count - 1) % count;
    else field_ = (field_ + 1) % count;
    return true;
  }

  Factor* factor_;
  int field_ = kTypeField;
  char answer_ = ' ';
  std::vector<OpenedAs> opened_;
  // A maximum just typed below the minimum, and what it replaced.
  bool maximumBelowMinimum_ = false;
  float maximumBefore_ = 0.0f;
  std::uint8_t limitedBefore_ = 0;
};

}  // namespace

std::uint8_t FactorDetailsDialog(Factor* factor) {
  if (factor == nullptr) return key::kEsc;
  const SavedScreen saved;
  ShowPrompt(prompt::kFactorDetails);
  const SavedColors colors;
  DrawDialog();
  DetailsDialog dialog(factor);
  return dialog.Run();
}

}  // namespace pn
