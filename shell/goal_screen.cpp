#include "shell/goal_screen.h"

#include <algorithm>
#include <array>
#include <optional>

#include "model/pncase.h"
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

constexpr int kGoalLevel = 4;
constexpr int kPanelLeft = 9, kPanelTop = 8;
constexpr int kTitleColumn = 18, kTitleRow = 10, kTitleWidth = 50;
constexpr int kGoalLeft = 10, kGoalTop = 14, kGoalRight = 69, kGoalBottom = 20;
constexpr int kGoalWidth = 60;
// A click beside the goal lines: the editor ends, and the title runs next.
constexpr std::uint8_t kToTitle = 1;

// What a click that ended a goal-screen field stands for.
enum class GoalClick { Help, MenuBar, Complete, GoalLine };

constexpr std::array kGoalScreenAreas = {
    MenuBarHelpArea(GoalClick::Help),
    MenuBarArea(GoalClick::MenuBar),
    CompleteButtonArea(kPanelLeft, kPanelTop, GoalClick::Complete),
    Area(kGoalLeft, kGoalTop, kGoalRight - kGoalLeft + 1, kGoalBottom - kGoalTop + 1,
         GoalClick::GoalLine),
};

void ShowTitleOnly() {
  SetColors(kWhite, kBlack);
  ClearRegion(kTitleColumn, kTitleRow, kTitleColumn + kTitleWidth, kTitleRow);
  WriteAt(kTitleColumn, kTitleRow, OpenModel().title.view());
}

std::uint8_t RunTitleField() {
  ShowPrompt(prompt::kGoalTitle);
  SetColors(kBlack, kLightGray);
  Entry().startPosition = 0;
  std::uint8_t code =
      TextFieldWithHelp(OpenModel().title, kTitleWidth, kTitleColumn, kTitleRow, help_topic::kGoal);
  ShowTitleOnly();
  const auto* area = Input().mouseClick ? ClickedArea(kGoalScreenAreas) : nullptr;
  if (area == nullptr) return code;
  // Here the whole menu bar row is the menu bar; only the goal lines take its
  // right end as help.
  if (area->meaning == GoalClick::Help || area->meaning == GoalClick::MenuBar)
    return screen_result::kMenuBarClick;
  if (area->meaning == GoalClick::Complete) return screen_result::kComplete;
  return code;
}

GoalLine* GoalLineAt(int index) {
  GoalLine* line = OpenModel().goalLines;
  for (; line != nullptr && index > 0; --index) line = line->next;
  return line;
}

void RemoveGoalLine(GoalLine* removed) {
  for (GoalLine** link = &OpenModel().goalLines; *link != nullptr; link = &(*link)->next) {
    if (*link == removed) {
      *link = removed->next;
      DeleteRecord(removed);
      return;
    }
  }
}

// The goal-line editor: a list box over the goal lines, each row edited in
// place when the cursor reaches it.
class GoalLineEditor {
 public:
  // `carriedColumn` persists for the whole run of the goal screen.
  explicit GoalLineEditor(int& carriedColumn) : carriedColumn_(carriedColumn) {
    InitList(box_.rows);
    InitList(box_.values);
    InitListBox(box_, kGoalLeft, kGoalTop, kGoalRight, kGoalBottom);
    SetListProcs(
        box_, DefaultDrawRows,
        [this](ListBox&, int column, int row) { return EditRow(column, row); }, box_.edit);
    box_.showThumb = true;
    Rebuild();
  }
  ~GoalLineEditor() { FreeList(box_.rows); }
  GoalLineEditor(const GoalLineEditor&) = delete;
  GoalLineEditor& operator=(const GoalLineEditor&) = delete;

  // Puts the cursor on the goal line shown at a screen row, if any.
  void PlaceAt(int row) {
    if (row < kGoalTop || row > kGoalBottom || box_.count == 0) return;
    box_.cursor = std::min(row - kGoalTop, box_.count - 1 - std::max(box_.top, 0));
  }

  std::uint8_t Run() {
    const ScopedEntrySettings settings;
    constexpr char kRowEndKeys[] = {static_cast<char>(key::kF6), static_cast<char>(key::kDel)};
    Assign(std::string_view(kRowEndKeys, sizeof kRowEndKeys), Entry().exitScanCodes);
    pending_ = false;
    for (;;) {
      if (!pending_) {
        ShowPrompt(box_.count == 0 ? prompt::kNoGoalLines : prompt::kGoalLines);
        code_ = RunListBox(box_);
      }
      pending_ = false;
      const Outcome outcome = Input().mouseClick ? OnClick(code_)
                              : Input().extended ? OnExtendedKey(code_)
                                                 : OnCharacter(code_);
      if (outcome) return *outcome;
    }
  }

 private:
  // What a handler decided: stay in the editor, or end it with a code.
  using Outcome = std::optional<std::uint8_t>;
  static constexpr Outcome kStay = std::nullopt;

  // A key the editor does not handle ends it only when it is a menu hot key.
  static Outcome UnhandledKey(std::uint8_t code) {
    return MapMenuHotKey(code) ? kStay : Outcome(code);
  }

  Outcome OnClick(std::uint8_t code) {
    if (code == kScrollBarJump) {
      Input().mouseClick = false;
      return kStay;
    }
    const auto* area = ClickedArea(kGoalScreenAreas);
    if (area == nullptr) return kToTitle;  // elsewhere (the title row, say)
    switch (area->meaning) {
      case GoalClick::Help:
        Input().mouseClick = false;
        ShowHelpBox(help_topic::kGoal);
        return kStay;
      case GoalClick::MenuBar: return screen_result::kMenuBarClick;
      case GoalClick::Complete: return screen_result::kComplete;
      case GoalClick::GoalLine:
        PlaceAt(Input().mouseRow);
        Input().mouseClick = false;
        return kStay;
    }
    return kStay;
  }

  Outcome OnExtendedKey(std::uint8_t code) {
    switch (code) {
      case key::kF1: ShowHelpBox(help_topic::kGoal); return kStay;
      // F10 too, as in the title: the prompt of the goal lines offers it.
      case key::kF3:
      case key::kF10: return code;
      case key::kF4: Insert(); return kStay;
      case key::kF6:
      case key::kDel: DeleteCurrent(); return kStay;
      case key::kUp:
      case key::kDown:
      case key::kPgUp:
      case key::kPgDn:
        PushKey(code, true);  // left an inserted line: the list box moves on
        return kStay;
      default: return UnhandledKey(code);
    }
  }

  Outcome OnCharacter(std::uint8_t code) {
    switch (code) {
      case key::kEnter:
        if (Selected() + 1 >= box_.count) {
          Insert();
        } else {
          MoveDown();
        }
        return kStay;
      case key::kEsc:
      case key::kTab:
      case screen_result::kMenuBarClick:
      case screen_result::kComplete: return code;
      default:
        if (box_.count == 0 && code >= ' ' && code < 127) {
          PushKey(code, false);  // typing into an empty goal starts its first line
          Insert();
          return kStay;
        }
        return UnhandledKey(code);
    }
  }

  // New lines; the key that ended the last one is handled next, and so is a
  // click that ended it (like one that ends a row).
  void Insert() {
    code_ = InsertLines();
    pending_ = code_ != 0 || Input().mouseClick;
  }

  int Selected() const { return std::max(box_.top, 0) + box_.cursor; }

  void Rebuild() {
    FreeList(box_.rows);
    for (const GoalLine* line = OpenModel().goalLines; line != nullptr; line = line->next)
      AddTextRow(box_.rows, line->text.view());
    box_.values = box_.rows;
    RecountRows(box_);
  }

  void MoveDown() {
    carriedColumn_ = 0;
    if (box_.cursor + 1 < box_.pageRows) ++box_.cursor;
    else ++box_.top;
  }

  // The list box's key procedure: the row under the cursor becomes an entry
  // field; the key that ends it goes back to the list box.
  std::uint8_t EditRow(int column, int row) {
    GoalLine* line = box_.count > 0 ? GoalLineAt(Selected()) : nullptr;
    if (line == nullptr) return ReadKeyOfEmptyGoal();
    SetColors(kBlack, kLightGray);
    Entry().startPosition = carriedColumn_;
    const std::uint8_t code =
        TextFieldWithHelp(line->text, kGoalWidth, column, row, help_topic::kGoal);
    CarryColumn();
    MoveCurrent(box_.rows, 0);
    MoveCurrent(box_.rows, Selected());
    SetRow(box_.rows, line->text.chars, sizeof line->text.chars);
    return code;
  }

  // With no goal line, typing starts the first one (OnCharacter), and so does
  // a paste: its first character comes here, and the new line's field takes
  // the rest. What a field would not take from a paste (a line end) is
  // skipped, so that it runs no command.
  static std::uint8_t ReadKeyOfEmptyGoal() {
    const PasteTarget pasteStartsALine;
    for (;;) {
      const std::uint8_t code = ReadKey();
      if (!Input().pasted || (code >= ' ' && code < 127)) return code;
    }
  }

  // After a row's field: the column goes on to the next row when an extended
  // key (Up, Down) left it, never past the last position (Right off a full
  // line ends the field one column beyond it).
  void CarryColumn() {
    carriedColumn_ =
        Input().extended && !Input().mouseClick ? std::min(Entry().endPosition, kGoalWidth - 1) : 0;
  }

  // F4 (and Enter on the last row): new lines below the last one, one after
  // the other while each is left with Enter. Returns the key that ended the
  // last line kept (or Esc, which discards the new line), for the editor to act
  // on; 0 when there is nothing to do.
  std::uint8_t InsertLines() {
    for (;;) {
      EditCheckpoint();  // each line added is an edit of its own
      GoalLine* added = NewRecord<GoalLine>();
      if (added == nullptr) return 0;
      box_.top = std::max(box_.count - (box_.pageRows - 1), 0);
      box_.cursor = 0;
      MoveCurrent(box_.rows, 0);
      MoveCurrent(box_.rows, box_.top);
      SetColors(box_.normalForeground, box_.normalBackground);
      DefaultDrawRows(box_.rows, box_.x1, box_.y1, box_.x2, box_.y2);
      SetColors(kBlack, kLightGray);
      Entry().startPosition = 0;
      const std::uint8_t code = TextFieldWithHelp(
          added->text, kGoalWidth, box_.x1, box_.y1 + box_.count - box_.top, help_topic::kGoal);
      CarryColumn();
      const bool enter = code == key::kEnter && !Input().extended;
      if (code == key::kEsc || (enter && IsBlank(added->text.view()))) {
        DeleteRecord(added);
        SetCursorRow(box_, std::max(box_.count - 1 - box_.top, 0));
        return code == key::kEsc ? code : 0;  // Esc still ends the editor
      }
      AppendToList(OpenModel().goalLines, added);
      Rebuild();
      SetCursorRow(box_, box_.count - 1 - box_.top);
      if (!enter) return code;
    }
  }

  void DeleteCurrent() {
    if (box_.count == 0) return;
    RemoveGoalLine(GoalLineAt(Selected()));
    Rebuild();
    if (Selected() >= box_.count && box_.cursor > 0) --box_.cursor;
    else if (Selected() >= box_.count && box_.top > 0) --box_.top;
  }

  ListBox box_;
  int& carriedColumn_;
  std::uint8_t code_ = 0;  // the key being handled
  bool pending_ = false;   // code_ ended an inserted line and is still to be handled
};

}  // namespace

void DrawGoalScreen() {
  DrawStackedPanels(kGoalLevel);
  DrawScreenTitle(kPanelLeft, kPanelTop, "Goal", kGoalLevel);
  SetColors(kYellow, kBlack);
  WriteAt(10, 10, "Model");
  WriteAt(10, 12, "State Your Mission and Set Your Goals");
  SetColors(kWhite, kBlack);
  DrawScrollFrame(9, 13, 70, 21, 0);
  ClearRegion(kTitleColumn, kTitleRow, 69, kTitleRow);
  WriteAt(kTitleColumn, kTitleRow, OpenModel().title.view());
  int row = kGoalTop;
  for (const GoalLine* line = OpenModel().goalLines; line != nullptr && row <= kGoalBottom;
       line = line->next, ++row)
    WriteAt(kGoalLeft, row, line->text.view());
}

void ClearGoalArea() {
  SetColors(kWhite, kBlack);
  ClearRegion(kTitleColumn, kTitleRow, 56, kTitleRow);
  ClearRegion(kGoalLeft, kGoalTop, kGoalRight, kGoalBottom);
}

std::uint8_t RunGoalScreen() {
  ShowCompleteButton();
  int carriedColumn = 0;
  bool titleNext = true;
  std::uint8_t result = 0;
  while (result == 0) {
    EditCheckpoint();  // the model as made new or opened, or the last field's edit
    std::uint8_t code;
    if (titleNext) {
      code = RunTitleField();
    } else {
      GoalLineEditor editor(carriedColumn);
      if (Input().mouseClick) editor.PlaceAt(Input().mouseRow);
      code = editor.Run();
    }
    titleNext = !titleNext;
    switch (code) {
      case key::kF10: result = screen_result::kComplete; break;
      case key::kF1: ShowHelpBox(help_topic::kGoal); break;
      case key::kF3:
      case screen_result::kMenuBarClick:
      case screen_result::kComplete:
      case key::kEsc: result = code; break;
      default:
        if (!MapMenuHotKey(code)) result = code;
        break;
    }
  }
  EraseCompleteButton();
  return result;
}

}  // namespace pn
