#include "editing/data.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "editing/factor.h"
#include "platform/memory.h"
#include "shell/frame.h"
#include "shell/hot_keys.h"
#include "shell/menus.h"
#include "shell/screen_protocol.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "ui/screen.h"

namespace pn {
namespace {

constexpr int kLevel = 1;
constexpr int kRowLeft = 4, kRowTop = 11, kRowRight = 75, kRowBottom = 23;
constexpr int kNameEnd = 33;  // a row's name is cleared up to here
constexpr int kPanelLeft = 3, kTitleRow = 5, kItemRow = 7;
constexpr int kCodeWidth = static_cast<int>(Code::capacity());
constexpr int kNumberWidth = 9;
// A picker opens below its row in the upper part of the screen, above it lower down.
constexpr int kPickerBelowUntilRow = 17;
constexpr std::string_view kNotLimited = "--- NOT LIMITED  ---";

// The screen row of the last click on a value: a second click there edits.
int lastClickRow = -1;

// The keys clicks stand for, first area first. The title and item rows take
// no other click; the code and value columns take clicks from row 4 down to
// the list's last row, on the row the list box has selected. A click on a
// value stands for F2 only on the row clicked last (DataMouseKey).
constexpr int kColumnClickTop = 4;
constexpr int kColumnClickRows = kRowBottom - kColumnClickTop + 1;
constexpr std::array kDataAreas = {
    ButtonArea(10, kItemRow, 'P', key::kLeft),
    ButtonArea(66, kItemRow, 'N', key::kRight),
    MenuBarHelpArea(key::kF1),
    MenuBarArea(screen_result::kMenuBarClick),
    CompleteButtonArea(kPanelLeft, kTitleRow, screen_result::kComplete),
    Area(1, kTitleRow, kScreenColumns, 1, screen_result::kNone),
    Area(1, kItemRow, kScreenColumns, 1, screen_result::kNone),
    Area(kRowLeft, kColumnClickTop, kCodeWidth, kColumnClickRows, key::kF5),
    Area(kDataValueColumn, kColumnClickTop, kDataValueWidth, kColumnClickRows, key::kF2),
};

std::uint8_t Background() { return Level(kLevel).background; }

bool IsRating(FactorType type) { return IsScaleType(type) || IsYesNoType(type); }

// The labels of a type's ratings, by rating number; none for the other types.
std::span<const std::string_view> RatingLabels(FactorType type) {
  static constexpr std::string_view kScale1[] = {"      n/a", "      Low", "   Medium",
                                                 "     High"};
  static constexpr std::string_view kScale2[] = {"      n/a", " Vry Poor", "     Poor",
                                                 "     Fair", "     Good", " Vry Good"};
  static constexpr std::string_view kYesNo[] = {"       No", "      Yes"};
  switch (type) {
    case FactorType::S1Hi:
    case FactorType::S1Lo: return kScale1;
    case FactorType::S2Hi:
    case FactorType::S2Lo: return kScale2;
    case FactorType::YN:
    case FactorType::NY: return kYesNo;
    default: return {};
  }
}

// A number right-aligned in `width` columns with three decimals, or with as
// few as leave room for all its digits: a cut number would read as another.
// "?" when not even the whole number fits.
ValueText Fixed(float value, int width) {
  const auto columns = static_cast<std::size_t>(width);
  ValueText text;
  bool fits = false;
  for (int decimals = 3; decimals >= 0 && !fits; --decimals)
    fits = FormatFixed(value, decimals, text) && Length(text.view()) <= columns;
  if (!fits) Assign("?", text);
  PadLeft(text, columns);
  return text;
}

// A text written over exactly the 20 columns of a value.
void WriteValue(int x, int y, std::string_view text) {
  ValueText padded;
  Assign(text, padded);
  PadRight(padded, kDataValueWidth);
  WriteAt(x, y, padded.view());
}

ValueText JoinRange(std::string_view low, std::string_view high) {
  ValueText text;
  Concat(low, " -", text);
  Append(text, high);
  return text;
}

ValueText NumberText(const DataCell& cell) {
  if (cell.low == cell.high) return Fixed(cell.high, kDataValueWidth);
  return JoinRange(Fixed(cell.low, kNumberWidth), Fixed(cell.high, kNumberWidth));
}

// The rating number of a value: its integer part, or -1 (no rating) for a
// value no int holds (kept from a numeric type, say).
int RatingNumber(float value) {
  if (!(value > -1000.0f && value < 1000.0f)) return -1;
  return static_cast<int>(value);
}

ValueText RatingText(const DataCell& cell, FactorType type) {
  const int low = RatingNumber(cell.low), high = RatingNumber(cell.high);
  if (cell.low == cell.high) return RatingLabel(high, type, kDataValueWidth);
  return JoinRange(RatingLabel(low, type, kNumberWidth), RatingLabel(high, type, kNumberWidth));
}

// What a data field refuses is said on the prompt line until the field ends.
NumberRules DataFieldRules() {
  NumberRules rules;
  rules.refused = [](std::string_view why) { ShowPromptNote(why); };
  return rules;
}

// The Low and High number fields over the value column. Esc, or a click
// away, keeps what the field offered: the Low field the old low, the High
// field the old high of a range and else the low just entered, so that a
// value that was single (or none) stays single. FALSE when the Low field was
// left so: nothing was entered.
bool EnterNumberRange(int x, int y, DataCell& cell, bool hadValue) {
  const bool same = !hadValue || cell.low == cell.high;
  char text[24] = {};  // room for any value's text, so Enter keeps it whole
  auto field = [&](std::string_view label, float& end) {
    SetColors(kYellow, kBlack);
    ClearRegion(x, y, x + kDataValueWidth - 1, y);
    WriteAt(x, y, label);
    SetColors(kWhite, kBlack);
    Entry().startPosition = 0;
    const NumberEntry entry = EnterNumber(text, kNumberWidth, x + 11, y, DataFieldRules());
    RestorePrompt();
    if (entry.read && !Input().mouseClick) end = entry.value;
    return entry.read && !Input().mouseClick;
  };
  RealToText(cell.low, 3, kNumberWidth, text);
  const bool entered = field("Low  : ", cell.low);
  if (entered && Input().historyKey != 0) {
    cell.high = same ? cell.low : cell.high;  // an undo or redo goes on at once
  } else if (entered) {
    // A single value offers itself again as the high end, so Enter keeps it single.
    if (!same) RealToText(cell.high, 3, kNumberWidth, text);
    if (!field("High : ", cell.high) && same) cell.high = cell.low;
  }
  OrderRange(cell);
  return entered;
}

// A rating outside the scale (an n/a, or a number kept from a numeric type)
// at the nearest end of the scale: where the picker starts on it.
void MoveIntoLimits(DataCell& cell, const Factor& factor) {
  if (factor.maxLimit < cell.high) cell.high = factor.maxLimit;
  if (factor.maxLimit < cell.low) cell.low = factor.maxLimit;
  if (factor.minLimit > cell.low) cell.low = factor.minLimit;
  if (factor.minLimit > cell.high) cell.high = factor.minLimit;
}

// One picker window over the labels; the chosen line's index, or -1. Enter
// chooses the cursor's line, a click the label under it, and in the Yes/No
// window Y and N their answer; Esc, other clicks and the extended keys that
// end a list box run choose nothing. Another character chooses nothing
// either, and the window stays open saying how to pick.
int PickRating(int x, int y, std::string_view title, RowList& labels, int start, bool yesNo) {
  const int count = CountRows(labels);
  OpenWindow(x, y, x + 10, y + count + 1, kLightRed, kWhite, kYellow, kBlack, title);
  SetColors(kWhite, kBlack);
  ListBox box;
  box.rows = labels;
  box.values = labels;
  InitListBox(box, x + 1, y + 1, x + 9, y + count);
  SetCursorRow(box, std::clamp(start, 0, count - 1));
  int chosen = -1;
  for (bool picking = true; picking;) {
    const std::uint8_t code = AsciiUpper(RunListBox(box));
    const InputState& input = Input();
    picking = false;
    if (input.mouseClick) {
      chosen = ClickedRow(box);
    } else if (input.extended || code == key::kEsc) {
      // nothing chosen
    } else if (code == key::kEnter) {
      chosen = box.top + box.cursor;
    } else if (yesNo && (code == 'Y' || code == 'N')) {
      chosen = code == 'Y' ? 1 : 0;
    } else {
      ShowPromptNote(yesNo ? "Y or N, or the arrows and Enter pick the answer; Esc keeps it"
                           : "The arrows and Enter pick a rating; Esc keeps it");
      picking = true;
    }
  }
  RestorePrompt();
  return chosen;
}

// The pickers start on the value moved into the factor's limits; the cell
// changes only when a rating is picked. The High window starts on the low
// when the old high lies below it, so Enter there keeps the one rating; a
// High left with Esc keeps what its window offered, and a new value picked
// only in the High window is that one rating. FALSE when nothing was picked.
bool ChooseRating(int x, int y, DataCell& cell, const Factor& factor, bool hadValue) {
  const FactorType type = factor.type;
  DataCell placed = cell;
  MoveIntoLimits(placed, factor);
  bool chosen = false;
  const SavedScreen saved;
  RowList labels;
  InitList(labels);
  for (std::string_view label : RatingLabels(type))
    if (!AddTextRow(labels, label)) break;
  if (labels.head != nullptr) {
    if (IsYesNoType(type)) {
      const int answer = PickRating(x, y, "Yes/No", labels, RatingNumber(placed.low), true);
      if (answer >= 0) cell.low = cell.high = static_cast<float>(answer);
      chosen = answer >= 0;
    } else {
      const int low = PickRating(x, y, "Low", labels, RatingNumber(placed.low), false);
      float lowValue = placed.low;
      if (low >= 0) {
        lowValue = static_cast<float>(low);
        RecolorCells(x + 1, y + 1 + low, kNumberWidth, kBlack, kLightGray);  // stays in view
      }
      const float highStart = hadValue ? std::max(placed.high, lowValue) : lowValue;
      // An undo or redo that closed the Low window goes on at once.
      const int high = Input().historyKey != 0
                           ? -1
                           : PickRating(x + 11, y, "High", labels, RatingNumber(highStart), false);
      chosen = low >= 0 || high >= 0;
      if (chosen) {
        const float highValue = high >= 0 ? static_cast<float>(high) : highStart;
        cell.low = low < 0 && !hadValue ? highValue : lowValue;
        cell.high = highValue;
      }
    }
  }
  FreeList(labels);
  return chosen;
}

void DrawDataRow(const DataRow& row, int x, int y, bool rowIsChoice) {
  const Factor& factor = *row.factor;
  const Code& code = rowIsChoice ? row.choice->code : factor.code;
  const Name& name = rowIsChoice ? row.choice->name : factor.name;
  SetColors(kWhite, kRed);
  WriteAt(x, y, code.view());
  const bool dim = row.cell != nullptr && factor.limited != 0 && OutOfLimits(*row.cell, factor);
  SetColors(dim ? kDarkGray : kYellow, Background());
  WriteAt(x + 3, y, " ");
  WriteAt(x + 4, y, name.view());
  const int end = x + 4 + static_cast<int>(name.view().size());
  if (end <= kNameEnd) ClearRegion(end, y, kNameEnd, y);
  SetColors(kWhite, Background());
  ShowValue(kDataValueColumn, y, row.cell, true, factor.type);
  SetColors(kYellow, Background());
  if (MemoryAvailable(sizeof(DataCell))) {
    DataCell limits;
    limits.high = factor.maxLimit;
    limits.low = factor.minLimit;
    ShowValue(kDataLimitsColumn, y, &limits, factor.limited != 0, factor.type);
  }
}

DrawProc DataRowsPainter(bool rowsAreChoices) {
  return [rowsAreChoices](RowList& rows, int x1, int y1, int x2, int y2) {
    DrawReferenceRows<DataRow>(rows, x1, y1, x2, y2,
                               [rowsAreChoices](const DataRow& row, int x, int y) {
                                 DrawDataRow(row, x, y, rowsAreChoices);
                               });
  };
}

void BuildPage(const DataView& view, DataRows& rows, ListBox& box) {
  FreeList(box.rows);
  InitList(box.rows);
  FreeDataRows(rows);
  view.buildRows(rows);
  for (DataRow* row = rows.head; row != nullptr; row = row->next)
    if (!AddReferenceRow(box.rows, row)) break;
  SetColors(kWhite, Background());
  DrawScrollFrame(3, 10, 76, 24, 0);
  box.values = box.rows;
  InitListBox(box, kRowLeft, kRowTop, kRowRight, kRowBottom);
  SetListProcs(box, DataRowsPainter(view.rowsAreChoices), DefaultReadKey, box.edit);
  box.showThumb = true;
  SetListColors(box, Level(kLevel).frameColor, Background(), kBlack, kLightGray);
  SetHighlightSpans(box, kDataValueColumn, kDataValueWidth, 0, 0);
  // A click on the new page's first row is a first click.
  lastClickRow = -1;
}

// Edits the selected row's value; after Enter (and a typed first character)
// the cursor then moves down.
void EditSelected(ListBox& box, DataRow& row, bool thenDown) {
  const bool edited = EditDataValue(kDataValueColumn, box.y1 + box.cursor, row);
  Input().mouseClick = false;  // a click in the picker is spent
  // An undo or redo that ended the value's field or picker goes to the screen.
  if (Input().historyKey != 0) PushKey(Input().historyKey, true);
  else if (edited && thenDown) PushKey(key::kDown, true);
}

}  // namespace

bool AddDataRow(DataRows& rows, Choice& choice, Factor& factor) {
  DataRow* row = NewRecord<DataRow>();
  if (row == nullptr) return false;
  row->choice = &choice;
  row->factor = &factor;
  row->cell = FindCell(choice, factor.code);
  (rows.tail != nullptr ? rows.tail->next : rows.head) = row;
  rows.tail = row;
  return true;
}

void FreeDataRows(DataRows& rows) {
  while (rows.head != nullptr) DeleteRecord(std::exchange(rows.head, rows.head->next));
  rows.tail = nullptr;
}

std::uint8_t RunDataScreen(const DataView& view, Code& viewJumpCode, bool& viewJump) {
  ShowCompleteButton();
  lastClickRow = -1;
  ListBox box;
  InitList(box.rows);
  DataRows rows;
  bool rebuild = true;
  std::uint8_t code = 0;
  for (bool running = true; running;) {
    view.drawHeader();
    if (rebuild) {
      BuildPage(view, rows, box);
      rebuild = false;
    }
    DataRow* selected = nullptr;
    if (box.count == 0) {
      code = ReadKey();
    } else {
      code = RunListBox(box);
      selected = ReferenceAt<DataRow>(box.rows, box.top + box.cursor);
    }
    if (!Input().extended) code = AsciiUpper(code);
    if (Input().mouseClick) code = DataMouseKey();
    if (Input().extended && code == key::kF10) code = screen_result::kComplete;

    if (Input().extended) {
      switch (code) {
        case key::kF2:
          if (selected != nullptr) EditSelected(box, *selected, false);
          break;
        case key::kF5:
          if (selected != nullptr) {
            viewJump = true;
            viewJumpCode = view.rowsAreChoices ? selected->choice->code : selected->factor->code;
            code = screen_result::kOtherDataView;
            running = false;
          }
          break;
        case key::kF8:
        case key::kRight:
          view.step(true);
          rebuild = true;
          break;
        case key::kF7:
        case key::kLeft:
          view.step(false);
          rebuild = true;
          break;
        case key::kF1: ShowHelpBox(help_topic::kData); break;
        default: running = !EndsWorkingScreen(code); break;
      }
      continue;
    }
    if (code == key::kEsc) {
      running = false;
    } else if (selected == nullptr) {
      // every other character needs a row
    } else if (code == key::kEnter) {
      EditSelected(box, *selected, true);
    } else if (code == 'Y' || code == 'N') {
      if (selected->cell != nullptr && IsYesNoType(selected->factor->type))
        selected->cell->low = selected->cell->high = code == 'Y' ? 1.0f : 0.0f;
    } else if ((code >= '0' && code <= '9') || code == '.') {
      // The character becomes the first one typed into the Low field.
      if (IsNumberType(selected->factor->type)) PushKey(code, false);
      EditSelected(box, *selected, true);
    } else if ((code == '-' || code == '+') && IsNumberType(selected->factor->type)) {
      // A sign starts a number as a digit does: dropped, -5 would become 5.
      PushKey(code, false);
      EditSelected(box, *selected, true);
    }
  }
  FreeDataRows(rows);
  FreeList(box.rows);
  EraseCompleteButton();
  return code;
}

void DrawDataFrame(std::string_view title, std::string_view itemHeading,
                   std::string_view rowsHeading) {
  DrawStackedPanels(kLevel);
  DrawScreenTitle(kPanelLeft, kTitleRow, title, kLevel);
  DrawAreaLabels(kDataAreas);
  SetColors(kBlack, Background());
  DrawScrollFrame(3, 10, 76, 24, 0);
  DrawFrame(9, 6, 72, 8);
  SetColors(kYellow, Background());
  WriteAt(36, kItemRow, itemHeading);
  WriteAt(4, 9, rowsHeading);
  WriteAt(42, 9, "Value");
  WriteAt(63, 9, "Limits");
}

void DrawDataItem(const Code& code, const Name& name) {
  SetColors(kWhite, kBlue);
  WriteAt(23, kItemRow, code.view());
  SetColors(kYellow, Background());
  // Padded: a shorter name must not leave the end of the one shown before.
  Text<Name::capacity() + 1> padded;
  Assign(name.view(), padded);
  PadRight(padded, Name::capacity());
  WriteAt(27, kItemRow, padded.view());
}

void DrawDataByChoicesFrame() { DrawDataFrame("Data (by Choices)", "  Choices ", "Factors"); }

std::uint8_t DataByChoicesScreen(Code& viewJumpCode, bool& viewJump) {
  Choice* current = viewJump ? FindChoiceByCode(viewJumpCode) : OpenChoices().choices;
  viewJump = false;
  DataView view;
  view.rowsAreChoices = false;
  view.drawHeader = [&current] {
    if (current != nullptr) DrawDataItem(current->code, current->name);
  };
  view.buildRows = [&current](DataRows& rows) {
    if (current == nullptr) return;
    const ScopedCellIndex cells(*current);  // a row per factor: its cell found at once
    for (Factor* factor = OpenModel().factors; factor != nullptr; factor = factor->next)
      if (!AddDataRow(rows, *current, *factor)) break;
  };
  view.step = [&current](bool forward) {
    current = forward ? NextChoice(current) : PreviousChoice(current);
  };
  return RunDataScreen(view, viewJumpCode, viewJump);
}

Choice* FindChoiceByCode(const Code& code) {
  Choice* found = FindChoice(OpenChoices(), code);
  return found != nullptr ? found : OpenChoices().choices;
}

ValueText RatingLabel(int value, FactorType type, int width) {
  const std::span<const std::string_view> labels = RatingLabels(type);
  ValueText text;
  if (width > kNumberWidth) Assign("           ", text);
  if (value >= 0 && value < static_cast<int>(labels.size()))
    Append(text, labels[static_cast<std::size_t>(value)]);
  return text;
}

void ShowValue(int x, int y, const DataCell* cell, bool limited, FactorType type) {
  if (cell == nullptr) {
    ClearRegion(x, y, x + kDataValueWidth, y);
  } else if (!limited) {
    SetColors(kWhite, Background());
    WriteValue(x, y, kNotLimited);
  } else {
    WriteValue(x, y, IsRating(type) ? RatingText(*cell, type).view() : NumberText(*cell).view());
  }
}

bool EditDataValue(int x, int y, DataRow& row) {
  Factor& factor = *row.factor;
  const bool created = row.cell == nullptr;
  if (created) {
    DataCell* cell = NewRecord<DataCell>();
    if (cell == nullptr) return false;
    cell->factorCode = factor.code;
    cell->choiceCode = row.choice->code;
    cell->next = row.choice->cells;
    row.choice->cells = cell;
    row.cell = cell;
  }
  DataCell& cell = *row.cell;
  bool entered = false;
  if (IsNumberType(factor.type)) {
    entered = EnterNumberRange(x, y, cell, !created);
  } else if (IsRating(factor.type)) {
    entered = ChooseRating(x, y < kPickerBelowUntilRow ? y + 1 : y - 8, cell, factor, !created);
  }
  if (created && !entered) {
    // Left without a value, the new cell goes again: a 0 (or a rating) nobody
    // entered would stand for data and could eliminate the choice.
    row.choice->cells = cell.next;
    DeleteRecord(&cell);
    row.cell = nullptr;
    SetColors(kWhite, Background());
    ShowValue(x, y, nullptr, true, factor.type);
    return true;
  }
  OrderRange(cell);
  SetColors(kWhite, Background());
  ShowValue(x, y, &cell, true, factor.type);
  return true;
}

void OrderRange(DataCell& cell) {
  if (cell.high < cell.low) std::swap(cell.low, cell.high);
}

bool OutOfLimits(const DataCell& cell, const Factor& factor) {
  return cell.high > factor.maxLimit || cell.high < factor.minLimit || cell.low > factor.maxLimit ||
         cell.low < factor.minLimit;
}

std::uint8_t DataMouseKey() {
  InputState& input = Input();
  input.extended = true;
  const std::uint8_t meaning = MeaningOfClick(kDataAreas, screen_result::kNone);
  if (meaning != key::kF2) return meaning;
  const bool second = input.mouseRow == lastClickRow;
  lastClickRow = input.mouseRow;
  return second ? key::kF2 : key::kMouseClick;  // a first click only selects
}

}  // namespace pn
