#include "editing/choice.h"

#include <array>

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
namespace {

constexpr int kLevel = 3;
constexpr int kPanelLeft = 7, kTitleRow = 7;
constexpr int kListLeft = 8, kListTop = 10, kListRight = 71, kListBottom = 21;
constexpr int kCodeWidth = static_cast<int>(Code::capacity());
constexpr int kNameOffset = 4;  // the name starts four columns after the code
constexpr int kNameWidth = 25;

// The keys clicks stand for. A click just left of COMPLETE counts as one on it.
constexpr std::array kChoiceListAreas = {
    MenuBarHelpArea(key::kF1), MenuBarArea(screen_result::kMenuBarClick),
    WidenedLeft(CompleteButtonArea(kPanelLeft, kTitleRow, screen_result::kComplete), 1),
    Area(kListLeft, kListTop, kCodeWidth, kListBottom - kListTop + 1, key::kF5),  // the codes
};

void UseLevelText() { SetColors(Level(kLevel).textColor, Level(kLevel).background); }

void DrawChoiceRow(const Choice& choice, int x, int y) {
  SetColors(AccentColors().foreground, AccentColors().background);
  WriteAt(x, y, choice.code.view());
  UseLevelText();
  WriteAt(x + 3, y, " ");
  const std::string_view name = choice.name.view();
  WriteAt(x + kNameOffset, y, name);
  const int end = x + kNameOffset + static_cast<int>(name.size());
  if (end <= kListRight) ClearRegion(end, y, kListRight, y);
}

void DrawChoiceRows(RowList& rows, int x1, int y1, int x2, int y2) {
  DrawReferenceRows<Choice>(rows, x1, y1, x2, y2, DrawChoiceRow);
}

// The name field of a choice row: capitals only; help comes back to it.
std::uint8_t NameField(Choice& choice, int x, int y) {
  const ScopedEntrySettings settings;
  Entry().uppercase = true;
  Entry().startPosition = 0;
  return TextFieldWithHelp(choice.name, kNameWidth, x + kNameOffset, y, help_topic::kChoiceList);
}

std::uint8_t EnterChoiceName(Choice& choice, int x, int y) {
  UseLevelText();
  WriteAt(x, y, choice.code.view());
  const std::uint8_t code = NameField(choice, x, y);
  if (code == key::kEnter && IsBlank(choice.name.view())) return kBlankNameEntered;
  return code;
}

// The key procedure: the selected row's name is edited in place; Enter goes
// down, or on the last row appends a new choice.
std::uint8_t ChoiceRowKey(ListBox& box, int x, int y) {
  SetColors(kBlack, kLightGray);
  Input().extended = false;
  Choice* choice = ReferenceOfRow<Choice>(box.rows);
  if (choice == nullptr) {
    // Typing into an empty list starts its first choice with that character.
    const std::uint8_t code = ReadKey();
    const bool printable = !Input().extended && code > ' ' && code < 127;
    if (!printable || !MemoryAvailable(sizeof(Choice))) return code;
    PushKey(code, false);
    Input().extended = true;
    return key::kF4;
  }
  const bool lastRow = box.rows.current == box.rows.tail;
  const std::uint8_t code = NameField(*choice, x, y);
  if (code != key::kEnter) return code;
  Input().extended = true;
  return lastRow ? key::kF4 : key::kDown;
}

// The keys that act on the selected choice.
bool ActsOnTheSelectedChoice(std::uint8_t code) {
  return Input().extended && !Input().mouseClick &&
         (code == key::kF5 || code == key::kF6 || code == key::kDel);
}

// The list box goes on as if no key had come.
std::uint8_t NothingToActOn() {
  Input().extended = false;
  return 0;
}

// The edit procedure: in practice it appends; a new choice joins the model
// unless it is left with Esc or with a blank name.
std::uint8_t ChoiceRowEdit(ListBox& box, int x, int y, int, int, bool newRow, const DrawProc&) {
  if (!newRow) {
    Choice* choice = ReferenceOfRow<Choice>(box.rows);
    return choice != nullptr ? EnterChoiceName(*choice, x, y) : 0;
  }
  Choice* choice = NewRecord<Choice>();
  if (choice == nullptr) return 0;
  if (!NewChoiceCode(choice->code)) {
    DeleteRecord(choice);
    return 0;
  }
  const std::uint8_t code = EnterChoiceName(*choice, x, y);
  // A new row left blank, whatever the key, adds nothing: F5 or F6 there must
  // not act on a choice that leaving the screen would purge anyway, nor on
  // the row above it.
  if (code == key::kEsc || IsBlank(choice->name.view())) {
    DeleteRecord(choice);
    if (code == key::kEsc) return code;
    ReturnFromDiscardedRow(box);
    return ActsOnTheSelectedChoice(code) ? NothingToActOn() : code;
  }
  AppendToList(OpenChoices().choices, choice);
  if (AddReferenceRow(box.rows, choice)) {
    box.values = box.rows;
    if (code != key::kEnter) ActOnNewRow(box, code);  // Enter: the list box starts the next one
  }
  return code;
}

// The rows afresh; the highlight stays on its line (RunListBox moves it up
// when the list got shorter), and the thumb's old cell is erased by its
// stored position.
void BuildRows(ListBox& box) {
  FreeList(box.rows);
  InitList(box.rows);
  for (Choice* choice = OpenChoices().choices; choice != nullptr; choice = choice->next)
    if (!AddReferenceRow(box.rows, choice)) break;
  box.values = box.rows;
  const int cursor = box.cursor, top = box.top;
  const float thumbAt = box.scrollPosition;
  InitListBox(box, kListLeft, kListTop, kListRight, kListBottom);
  box.cursor = cursor;
  box.top = top;
  box.scrollPosition = thumbAt;
  SetListProcs(box, DrawChoiceRows, ChoiceRowKey, ChoiceRowEdit);
  SetListColors(box, Level(kLevel).frameColor, Level(kLevel).background, kBlack, kLightGray);
  box.showThumb = true;
  box.insertWhenEmpty = true;
  box.editable = true;
}

// What a click that ended the run stands for (kNone: nothing).
std::uint8_t ClickKey() { return MeaningOfClick(kChoiceListAreas, screen_result::kNone); }

}  // namespace

void DrawChoiceScreenFrame() {
  DrawStackedPanels(kLevel);
  DrawScreenTitle(kPanelLeft, kTitleRow, Level(kLevel).name, kLevel);
  SetColors(kWhite, Level(kLevel).background);
  DrawScrollFrame(7, 9, 72, 22, 0);
  SetColors(kYellow, Level(kLevel).background);
}

std::uint8_t ChoiceListScreen(Code& viewJumpCode, bool& viewJump) {
  viewJump = false;
  ShowCompleteButton();
  ListBox box;
  InitList(box.rows);
  bool rebuild = true;
  std::uint8_t code = 0;
  for (bool running = true; running;) {
    if (rebuild) {
      BuildRows(box);
      rebuild = false;
    }
    SetHighlightSpans(box, kListLeft + kNameOffset, box.count > 0 ? kNameWidth : 0, 0, 0);
    code = RunListBox(box);
    bool extended = Input().extended;
    if (!extended) code = AsciiUpper(code);
    Choice* selected =
        box.count > 0 ? ReferenceAt<Choice>(box.rows, box.top + box.cursor) : nullptr;
    if (Input().mouseClick) {
      code = ClickKey();
      extended = true;
    }
    if (extended && code == key::kF10) code = screen_result::kComplete;

    if (!extended) {
      if (code == key::kEsc) running = false;
      continue;  // a character that reached here means nothing
    }
    switch (code) {
      case key::kF5:
        if (selected != nullptr) {
          viewJump = true;
          viewJumpCode = selected->code;
          code = screen_result::kOtherDataView;
          running = false;
        }
        break;
      case key::kF6:
      case key::kDel:
        DeleteChoice(selected);
        rebuild = true;
        break;
      case key::kF1: ShowHelpBox(help_topic::kChoiceList); break;
      default: running = !EndsWorkingScreen(code); break;
    }
  }
  FreeList(box.rows);
  EraseCompleteButton();
  PurgeUnnamedChoices();
  return code;
}

bool NewChoiceCode(Code& code) { return NewCode(OpenChoices().choices, 'A', code); }

void DeleteChoice(Choice* choice) {
  if (choice == nullptr) return;
  for (Choice** link = &OpenChoices().choices; *link != nullptr; link = &(*link)->next) {
    if (*link == choice) {
      *link = choice->next;
      break;
    }
  }
  ReleaseCells(*choice);
  DeleteRecord(choice);
}

void PurgeUnnamedChoices() {
  for (Choice* choice = OpenChoices().choices; choice != nullptr;) {
    Choice* next = choice->next;
    if (IsBlank(choice->name.view())) DeleteChoice(choice);
    choice = next;
  }
}

}  // namespace pn
