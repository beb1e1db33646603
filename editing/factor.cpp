#include "editing/factor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <new>
#include <span>
#include <vector>

#include "model/exchange_order.h"
#include "platform/memory.h"
#include "shell/frame.h"
#include "shell/hot_keys.h"
#include "shell/menus.h"
#include "shell/screen_protocol.h"
#include "ui/colors.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "ui/screen.h"

namespace pn {

// --- Factor types -----------------------------------------------------------

namespace {

constexpr std::array<std::string_view, kHighestFactorType + 1> kTypeCodes = {
    "---", "HV ", "LV ", "OV ", "R  ", "S1\x18", "S1\x19", "S2\x18", "S2\x19", "YN ", "NY "};

constexpr std::uint8_t Value(FactorType type) { return static_cast<std::uint8_t>(type); }

bool InRange(FactorType type, FactorType first, FactorType last) {
  return Value(type) >= Value(first) && Value(type) <= Value(last);
}

// Where the first two characters of a type text start in kTypeTexts.
std::size_t TypeTextPosition(std::string_view text) {
  text = text.substr(0, 2);
  if (text.empty()) return std::string_view::npos;
  return kTypeTexts.find(text);
}

void SetLimits(Factor& factor, float maximum, float minimum) {
  factor.maxLimit = maximum;
  factor.minLimit = minimum;
}

}  // namespace

void SetNewFactorLimits(Factor& factor) { SetLimits(factor, 100.0f, 0.0f); }

std::string_view FactorTypeCode(FactorType type) {
  return Value(type) <= kHighestFactorType ? kTypeCodes[Value(type)] : kTypeCodes[0];
}

void WriteFactorTypeCode(int column, int row, FactorType type) {
  WriteAt(column, row, FactorTypeCode(type));
}

bool IsNumberType(FactorType type) { return InRange(type, FactorType::HV, FactorType::OV); }
bool IsScaleType(FactorType type) { return InRange(type, FactorType::S1Hi, FactorType::S2Lo); }
bool IsYesNoType(FactorType type) { return InRange(type, FactorType::YN, FactorType::NY); }

FactorType NextFactorType(FactorType type) {
  switch (type) {
    case FactorType::HV: return FactorType::LV;
    case FactorType::LV: return FactorType::OV;
    case FactorType::OV: return FactorType::S1Hi;  // R is never offered
    case FactorType::S1Hi: return FactorType::S1Lo;
    case FactorType::S1Lo: return FactorType::S2Hi;
    case FactorType::S2Hi: return FactorType::S2Lo;
    case FactorType::S2Lo: return FactorType::YN;
    case FactorType::YN: return FactorType::NY;
    default: return FactorType::HV;
  }
}

void ApplyTypeDefaults(Factor& factor) {
  auto zeroOrOne = [](float limit) { return limit == 0.0f || limit == 1.0f; };
  switch (factor.type) {
    case FactorType::S1Hi:
    case FactorType::S1Lo:
      SetLimits(factor, 3.0f, 1.0f);
      factor.limited = 1;
      break;
    case FactorType::S2Hi:
    case FactorType::S2Lo:
      SetLimits(factor, 5.0f, 1.0f);
      factor.limited = 1;
      break;
    case FactorType::YN:
    case FactorType::NY:
      if (!zeroOrOne(factor.maxLimit)) factor.maxLimit = 1.0f;
      if (!zeroOrOne(factor.minLimit)) factor.minLimit = 0.0f;
      factor.limited = 1;
      break;
    default:
      if (factor.maxLimit == 0.0f && factor.minLimit == 0.0f) factor.limited = 0;
      break;
  }
}

void StartEmptyRangeAtNewLimits(Factor& factor) {
  if (factor.limited == 0 && factor.maxLimit < factor.minLimit) SetNewFactorLimits(factor);
}

void CycleFactorType(Factor& factor) {
  factor.limited = 0;
  SetNewFactorLimits(factor);
  factor.type = NextFactorType(factor.type);
  ApplyTypeDefaults(factor);
}

bool IsValidTypeText(std::string_view text) {
  return TypeTextPosition(text) != std::string_view::npos;
}

void TypeTextOf(const Factor& factor, Text<10>& typeText, char& answer) {
  const char rule = factor.maxLimit == factor.minLimit ? 'Y' : 'N';  // Y: something is ruled out
  auto show = [&](std::string_view text, char shownAnswer) {
    Assign(text, typeText);
    answer = shownAnswer;
  };
  switch (factor.type) {
    case FactorType::HV: return show("HV ", 'Y');
    case FactorType::LV: return show("LV ", 'N');
    case FactorType::OV: return show("OV ", '-');
    case FactorType::S1Hi: return show("S1 ", 'Y');
    case FactorType::S1Lo: return show("S1 ", 'N');
    case FactorType::S2Hi: return show("S2 ", 'Y');
    case FactorType::S2Lo: return show("S2 ", 'N');
    case FactorType::YN: return show("YN ", rule);
    case FactorType::NY: return show("NY ", rule);
    case FactorType::R: return show("R  ", answer);  // no question: the answer stays
    default: return show("", answer);
  }
}

void ApplyTypeText(Factor& factor, std::string_view typeText, char answer) {
  const bool yes = answer == 'Y';
  switch (TypeTextPosition(typeText)) {
    case 0: factor.type = FactorType::HV; break;
    case 3: factor.type = FactorType::LV; break;
    case 6: factor.type = FactorType::OV; break;
    case 9: factor.type = yes ? FactorType::S1Hi : FactorType::S1Lo; break;
    case 12: factor.type = yes ? FactorType::S2Hi : FactorType::S2Lo; break;
    case 15:
      factor.type = FactorType::YN;
      SetLimits(factor, 1.0f, yes ? 1.0f : 0.0f);
      break;
    case 18:
      factor.type = FactorType::NY;
      SetLimits(factor, yes ? 0.0f : 1.0f, 0.0f);
      break;
    default: factor.type = FactorType::None; break;
  }
}

// --- Factor codes and the list of factors ---------------------------------------

bool NewFactorCode(Code& code) { return NewCode(OpenModel().factors, 'a', code); }

void DeleteFactor(Factor* factor) {
  if (factor == nullptr) return;
  // Every value of the factor goes (a choice should hold one, but a file may
  // hold more, and a later factor could take over this code).
  for (Choice* choice = OpenChoices().choices; choice != nullptr; choice = choice->next) {
    for (DataCell** link = &choice->cells; *link != nullptr;) {
      DataCell* cell = *link;
      if (CodeKey(cell->factorCode) == CodeKey(factor->code)) {
        *link = cell->next;
        DeleteRecord(cell);
      } else {
        link = &cell->next;
      }
    }
  }
  for (Factor** link = &OpenModel().factors; *link != nullptr; link = &(*link)->next) {
    if (*link == factor) {
      *link = factor->next;
      DeleteRecord(factor);
      return;
    }
  }
}

void PurgeUnnamedFactors() {
  for (Factor* factor = OpenModel().factors; factor != nullptr;) {
    Factor* next = factor->next;
    if (IsBlank(factor->name.view())) DeleteFactor(factor);
    factor = next;
  }
}

namespace {

// Exchanges the records' contents; the links stay.
void ExchangeContents(Factor& p, Factor& q) {
  Factor* pNext = p.next;
  Factor* qNext = q.next;
  std::swap(p, q);
  p.next = pNext;
  q.next = qNext;
}

void WalkExchangeSort(Factor* head) {
  for (Factor* p = head; p != nullptr; p = p->next) {
    for (Factor* q = p->next; q != nullptr; q = q->next) {
      if (q->importance > p->importance) ExchangeContents(*p, *q);
    }
  }
}

}  // namespace

void SortFactorsByImportance() {
  Factor* head = OpenModel().factors;
  // Short lists are walked as they are; for long ones the walk is quadratic
  // (seconds at 65,535 factors), so its order is found another way.
  constexpr std::size_t kWalkedUpTo = 32;
  std::size_t length = 0;
  for (Factor* factor = head; factor != nullptr && length <= kWalkedUpTo; factor = factor->next)
    ++length;
  if (length <= kWalkedUpTo) return WalkExchangeSort(head);
  // The scratch space is the heap's, not the model's: should it run out, the
  // walk still sorts.
  try {
    std::vector<Factor*> factors;
    std::vector<float> importances;
    bool ordered = true;
    for (Factor* factor = head; factor != nullptr; factor = factor->next) {
      // A NaN importance (a damaged file) is neither above nor below any
      // other, so the walk never moves that factor and sorts the rest
      // around it.
      if (std::isnan(factor->importance)) continue;
      if (!importances.empty() && factor->importance > importances.back()) ordered = false;
      factors.push_back(factor);
      importances.push_back(factor->importance);
    }
    if (ordered) return;  // the walk would exchange nothing
    const std::vector<std::uint32_t> order =
        ExchangeSortOrder(RanksOf(std::span<const float>(importances), std::greater<float>()));
    std::vector<Factor> contents;
    contents.reserve(factors.size());
    for (const Factor* factor : factors) contents.push_back(*factor);
    // Only now, with nothing left to allocate, are the records changed.
    for (std::size_t t = 0; t < factors.size(); ++t) {
      Factor* next = factors[t]->next;
      *factors[t] = contents[order[t]];
      factors[t]->next = next;
    }
  } catch (const std::bad_alloc&) { WalkExchangeSort(head); }
}

// --- The factor list screen ------------------------------------------------------

namespace {

constexpr int kLevel = 2;
constexpr int kPanelLeft = 5, kTitleRow = 6;
constexpr int kListLeft = 7, kListTop = 10, kListRight = 73, kListBottom = 22;
constexpr int kListRows = kListBottom - kListTop + 1;
constexpr int kCodeWidth = static_cast<int>(Code::capacity());
constexpr int kNameColumn = kListLeft + 4;           // 11
constexpr int kImportanceColumn = kListLeft + 30;    // 37
constexpr int kMinusColumn = kImportanceColumn + 4;  // 41, the "-" DrawImportanceBar puts there
constexpr int kBarRight = kListLeft + 62;            // 69, the "+"
constexpr int kTypeColumn = kListLeft + 64;          // 71
constexpr int kTypeWidth = 3;
constexpr int kNameWidth = 25;
constexpr int kImportanceWidth = 3;
// The bar's cells lie between "-" at 41 and "+" at 69; a click on one sets
// the importance by its position.
constexpr int kBarFirstCell = kImportanceColumn + 6, kBarLastCell = kBarRight - 2;
constexpr float kBarClickSteps = 26.0f;

const LevelScheme& Scheme() { return Level(kLevel); }
void UseTextColors() { SetColors(Scheme().textColor, Scheme().background); }
void UseAccent() { SetColors(AccentColors().foreground, AccentColors().background); }

// Where the cursor works: the name column or the importance column. Set to the
// name column each time the screen starts; the details dialog leaves it alone.
bool cursorInName = true;

float ClampImportance(float importance) { return std::clamp(importance, 0.0f, 100.0f); }

void DrawFactorRow(const Factor& factor, int row) {
  UseAccent();
  WriteAt(kListLeft, row, std::string_view(factor.code.chars, 3));
  UseTextColors();
  Text<kNameWidth + 2> name;
  Assign(" ", name);
  Append(name, factor.name.view());
  PadRight(name, kNameWidth + 1);
  WriteAt(kListLeft + 3, row, name.view());
  DrawImportanceBar(kImportanceColumn, kBarRight, row, factor.importance);
  UseTextColors();
  WriteFactorTypeCode(kTypeColumn, row, factor.type);
}

// The rows below the last factor are cleared in the box's normal colours,
// level 2's frame colour on its background.
void DrawFactorRows(RowList& rows, int x1, int y1, int x2, int y2) {
  DrawReferenceRows<Factor>(rows, x1, y1, x2, y2,
                            [](const Factor& factor, int, int row) { DrawFactorRow(factor, row); });
}

// A factor's name in its 25-character field, from its start; help comes
// back to it.
std::uint8_t NameField(Factor& factor, int column, int row) {
  Entry().startPosition = 0;
  return TextFieldWithHelp(factor.name, kNameWidth, column + 4, row, help_topic::kFactorList);
}

// The code in the row, then the name edited in a 25-character field; Enter on
// a name of blanks gives kBlankNameEntered.
std::uint8_t EnterFactorName(Factor& factor, int column, int row) {
  UseTextColors();
  WriteAt(column, row, std::string_view(factor.code.chars, 3));
  const std::uint8_t code = NameField(factor, column, row);
  if (code == key::kEnter && IsBlank(factor.name.view())) return kBlankNameEntered;
  return code;
}

// What a key (or a click mapped to one) asks of the screen.
enum class Action {
  None,
  End,  // the screen ends with the key
  Help,
  Details,
  Delete,
  Sort,
  SwitchColumn,
  Raise,
  Lower,
  CycleType,
  Other,  // the menu hot-key test decides
  // Clicks only, which ClickAction turns into one of the above.
  MenuBar,
  Complete,
  NameColumn,        // the cursor goes to the name column
  ImportanceColumn,  // and to the importance column
  SetByBar,          // the importance the bar cell clicked stands for
};

// What clicks on the factor list stand for, first area first. In a row the
// importance's last two digits take the cursor there, and the bar's cells
// between its end cells set it.
constexpr std::array kFactorListAreas = {
    MenuBarHelpArea(Action::Help),
    MenuBarArea(Action::MenuBar),
    CompleteButtonArea(kPanelLeft, kTitleRow, Action::Complete),
    LabelArea(58, 7, "Sort", Action::Sort),
    LabelArea(64, 8, "Details", Action::Details),
    Area(kMinusColumn, kListTop, 1, kListRows, Action::Lower),
    Area(kBarRight, kListTop, 1, kListRows, Action::Raise),
    Area(kTypeColumn, kListTop, kTypeWidth, kListRows, Action::CycleType),
    Area(kNameColumn, kListTop, kNameWidth, kListRows, Action::NameColumn),
    Area(kImportanceColumn + 1, kListTop, kImportanceWidth - 1, kListRows,
         Action::ImportanceColumn),
    Area(kListLeft, kListTop, kCodeWidth, kListRows, Action::Details),
    Area(kBarFirstCell, kListTop, kBarLastCell - kBarFirstCell + 1, kListRows, Action::SetByBar),
};

class FactorList {
 public:
  FactorList() {
    InitList(box_.rows);
    InitList(box_.values);
  }
  ~FactorList() { FreeList(box_.rows); }
  FactorList(const FactorList&) = delete;
  FactorList& operator=(const FactorList&) = delete;

  std::uint8_t Run(bool openDetails) {
    ShowCompleteButton();
    cursorInName = true;
    rebuild_ = true;
    std::uint8_t result = 0;
    for (bool running = true; running;) {
      if (rebuild_) Rebuild();
      ShowSpanAndPrompt();
      std::uint8_t code;
      Action action;
      if (openDetails) {
        openDetails = false;
        Input().mouseClick = false;
        current_ = OpenModel().factors;
        code = key::kF2;
        action = Action::Details;
      } else {
        code = RunRows();
        current_ = Selected();
        action = Input().mouseClick ? ClickAction(code) : KeyAction(code);
      }
      running = Act(action, code, result);
    }
    FreeList(box_.rows);
    InitList(box_.rows);
    InitList(box_.values);
    PurgeUnnamedFactors();
    EraseCompleteButton();
    return result;
  }

 private:
  void Rebuild() {
    FreeList(box_.rows);
    InitList(box_.rows);
    SortFactorsByImportance();
    for (Factor* factor = OpenModel().factors; factor != nullptr; factor = factor->next)
      if (!AddReferenceRow(box_.rows, factor)) break;
    box_.values = box_.rows;
    // The thumb's old cell is erased by its stored position; keep it.
    const float thumbAt = box_.scrollPosition;
    InitListBox(box_, kListLeft, kListTop, kListRight, kListBottom);
    box_.scrollPosition = thumbAt;
    box_.showThumb = true;
    box_.insertWhenEmpty = true;
    box_.editable = true;
    SetListProcs(
        box_, DrawFactorRows, [this](ListBox&, int column, int row) { return RowKey(column, row); },
        [this](ListBox&, int column, int row, int, int, bool newRow, const DrawProc&) {
          return RowEdit(column, row, newRow);
        });
    SetListColors(box_, Scheme().frameColor, Scheme().background, box_.highlightForeground,
                  box_.highlightBackground);
    rebuild_ = false;
  }

  // + and - end the row fields: they set the importance, also while a name
  // is typed.
  std::uint8_t RunRows() {
    const ScopedEntrySettings settings;
    Assign("+-", Entry().exitCharacters);
    return RunListBox(box_);
  }

  void ShowSpanAndPrompt() {
    if (box_.count == 0) {
      SetHighlightSpans(box_, kImportanceColumn, 0, 0, 0);
    } else if (cursorInName) {
      SetHighlightSpans(box_, kNameColumn, kNameWidth, 0, 0);
      ShowPrompt(prompt::kFactors);
    } else {
      SetHighlightSpans(box_, kImportanceColumn, kImportanceWidth, 0, 0);
      ShowPrompt(prompt::kFactorImportance);
    }
  }

  int SelectedIndex() const { return std::max(box_.top, 0) + box_.cursor; }

  Factor* Selected() const {
    return box_.count > 0 ? ReferenceAt<Factor>(box_.rows, SelectedIndex()) : nullptr;
  }

  // The list box's key procedure: the current row's name or importance is an
  // entry field; Enter moves on to the next factor, or appends one after the
  // last.
  std::uint8_t RowKey(int column, int row) {
    SetColors(kBlack, kLightGray);
    Input().extended = false;
    Factor* factor = Selected();
    if (factor == nullptr) return ReadKey();
    // The run may have gone on from appending: the prompt and span follow.
    ShowSpanAndPrompt();
    std::uint8_t code;
    if (cursorInName) {
      code = NameField(*factor, column, row);
    } else {
      Text<10> number;
      if (!RealToText(factor->importance, 0, kImportanceWidth, number)) return ReadKey();
      const NumberEntry entry = EnterNumber(number, kImportanceWidth, column + 30, row);
      code = entry.code;
      if (entry.read) {
        factor->importance = ClampImportance(entry.value);
      } else if (RealToText(factor->importance, 0, kImportanceWidth, number)) {
        // Left without a number: the column shows what is stored, not the
        // digits that were typed and dropped.
        WriteAt(column + 30, row, number.view());
      }
    }
    if (code != key::kEnter) return code;
    Input().extended = true;
    return SelectedIndex() + 1 >= box_.count ? key::kF4 : key::kDown;
  }

  // The list box's edit procedure; in practice it only appends.
  std::uint8_t RowEdit(int column, int row, bool newRow) {
    if (!newRow) {
      Factor* factor = Selected();
      return factor != nullptr ? EnterFactorName(*factor, column, row) : 0;
    }
    Factor* factor = NewRecord<Factor>();
    if (factor == nullptr) return NoNewFactor();
    factor->type = FactorType::HV;
    factor->importance = 100.0f;
    SetNewFactorLimits(*factor);
    if (!NewFactorCode(factor->code)) {
      DeleteRecord(factor);
      return NoNewFactor();
    }
    const std::uint8_t code = EnterFactorName(*factor, column, row);
    if (code == key::kEsc || code == kBlankNameEntered) {
      DeleteRecord(factor);
      return code;
    }
    if (!AddReferenceRow(box_.rows, factor)) {  // not to be seen: not kept
      DeleteRecord(factor);
      return NoNewFactor();
    }
    AppendToList(OpenModel().factors, factor);
    box_.values = box_.rows;
    if (code == key::kEnter) return code;  // the list box starts the next one
    // Any other key leaves the new factor current and acts on it as on any
    // row: + and - set its importance, Tab goes to the importance column,
    // Up and the other keys of the list box act from it (the append would
    // end the run with them, and the screen has no use for them).
    ActOnNewRow(box_, code);
    return code;
  }

  std::uint8_t NoNewFactor() {
    Input().extended = false;
    return 0;
  }

  static Action KeyAction(std::uint8_t& code) {
    if (Input().extended) {
      switch (code) {
        case key::kF10: code = screen_result::kComplete; return Action::End;
        case key::kF3:
        case key::kF5: return Action::End;
        case key::kF1: return Action::Help;
        case key::kF2: return Action::Details;
        case key::kF6:
        case key::kDel: return Action::Delete;
        case key::kF9: return Action::Sort;
        case key::kShiftTab: return Action::SwitchColumn;
        default: return Action::Other;
      }
    }
    code = AsciiUpper(code);
    switch (code) {
      case key::kEsc: return Action::End;
      case key::kTab: return Action::SwitchColumn;
      case '+': return Action::Raise;
      case '-': return Action::Lower;
      case 'S': return Action::Sort;
      case 'F': return Action::CycleType;
      default: return Action::Other;
    }
  }

  // A click that ended the run; the list box has moved the cursor to a
  // clicked row already.
  Action ClickAction(std::uint8_t& code) {
    switch (const Action action = MeaningOfClick(kFactorListAreas, Action::Other)) {
      case Action::MenuBar: code = screen_result::kMenuBarClick; return Action::End;
      case Action::Complete: code = screen_result::kComplete; return Action::End;
      case Action::NameColumn: cursorInName = true; return Action::None;
      case Action::ImportanceColumn: cursorInName = false; return Action::None;
      case Action::SetByBar:
        if (current_ == nullptr) return Action::Other;
        current_->importance =
            static_cast<float>(Input().mouseColumn - (kBarFirstCell - 1)) * 100.0f / kBarClickSteps;
        return Action::None;
      default: return action;
    }
  }

  // Acts on one key; FALSE when the screen ends (with `result`).
  bool Act(Action action, std::uint8_t code, std::uint8_t& result) {
    switch (action) {
      case Action::End: result = code; return false;
      case Action::Help: ShowHelpBox(help_topic::kFactorList); break;
      case Action::Details:
        if (current_ != nullptr) {
          const std::uint8_t closing = FactorDetailsDialog(current_);
          // A click on the menu bar ends the list too, and so do the keys the
          // dialog hands on (undo, redo).
          if (closing == screen_result::kMenuBarClick || !MapMenuHotKey(closing)) {
            result = closing;
            return false;
          }
        }
        break;
      case Action::Delete:
        if (current_ != nullptr) {
          DeleteFactor(current_);
          rebuild_ = true;
        }
        break;
      case Action::Sort: rebuild_ = true; break;
      case Action::SwitchColumn: cursorInName = !cursorInName; break;
      case Action::Raise:
        if (current_ != nullptr)
          current_->importance = std::min(current_->importance + 1.0f, 100.0f);
        break;
      case Action::Lower:
        if (current_ != nullptr) current_->importance = std::max(current_->importance - 1.0f, 0.0f);
        break;
      case Action::CycleType:
        if (current_ != nullptr) CycleFactorType(*current_);
        break;
      case Action::Other:
        if (!MapMenuHotKey(code)) {
          result = code;
          return false;
        }
        break;
      case Action::None:
      case Action::MenuBar:  // the clicks ClickAction has turned into others
      case Action::Complete:
      case Action::NameColumn:
      case Action::ImportanceColumn:
      case Action::SetByBar: break;
    }
    return true;
  }

  ListBox box_;
  bool rebuild_ = true;
  Factor* current_ = nullptr;
};

}  // namespace

void DrawImportanceBar(int a, int b, int row, float importance) {
  const SavedColors colors;
  UseTextColors();
  WriteRealAt(a, row, 0, 3, importance);
  a += 4;
  UseAccent();
  WriteAt(a, row, "-");
  WriteAt(b, row, "+");
  ++a;
  --b;
  // Whole cells: at least one for any importance above 0, the full bar at 100.
  // (A value from a file may lie outside 0..100 or be no number at all.)
  int filled = -1;
  if (importance != 0.0f) {
    // A bar click stores (column - 42) * 100 / 26, which comes back a hair
    // below the whole cell count; the slack lets the bar reach that cell.
    constexpr float kRoundingSlack = 1e-4f;
    float cells = static_cast<float>(b - a) * importance / 100.0f + kRoundingSlack;
    if (!(cells > -1.0f)) cells = -1.0f;
    filled = static_cast<int>(std::min(cells, static_cast<float>(b - a)));
  }
  SetColors(kWhite, kLightGray);
  GotoXY(a, row);
  WriteRepeated('\xB0', filled + 1);
  UseTextColors();
  GotoXY(a + filled + 1, row);
  WriteRepeated(' ', b - a - filled);
}

void DrawFactorScreenFrame() {
  DrawStackedPanels(kLevel);
  DrawScreenTitle(kPanelLeft, kTitleRow, Scheme().name, kLevel);
  DrawAreaLabels(kFactorListAreas);
  SetColors(kWhite, Scheme().background);
  WriteAt(56, 7, "\xDA\xC4");
  WriteAt(56, 8, "\xB3");
  WriteAt(56, 9, "\xB3");
  WriteAt(71, 8, "\xC4\xBF");
  WriteAt(72, 9, "\xB3");
  DrawScrollFrame(5, 9, 74, 23, 0);
  SetColors(kYellow, Scheme().background);
  WriteAt(7, 7, "List important");
  WriteAt(7, 8, "judgement factors");
  WriteAt(37, 7, "Set relative");
  WriteAt(37, 8, "importance (1-100)");
}

std::uint8_t FactorListScreen(bool openDetails) {
  FactorList screen;
  return screen.Run(openDetails);
}

}  // namespace pn
