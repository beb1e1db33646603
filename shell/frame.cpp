#include "shell/frame.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "model/pncase.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "shell/help.h"
#include "shell/hot_keys.h"
#include "shell/menus.h"
#include "ui/colors.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "ui/screen.h"

namespace pn {

namespace {

constexpr std::array<LevelScheme, kLevelCount> kLevels = {{
    {kLightGray, kWhite, kWhite, "Eval"},
    {kCyan, kLightCyan, kWhite, "Data"},
    {kGreen, kLightGreen, kWhite, "Factors"},
    {kBlue, kLightBlue, kWhite, "Choices"},
    {kBlack, kDarkGray, kWhite, ""},
}};

constexpr char kLightShade = '\xB0';
constexpr std::array<char, kLevelCount> kMonoShades = {'\xDB', '\xB2', '\xB1', '\xB0', ' '};

PanelStyle panelStyle = PanelStyle::Framed;
bool monochromeShades = false;

struct CurrentPanel {
  int leftColumn = 9;
  int topRow = 8;
  int level = 4;
};
CurrentPanel currentPanel;

int LeftOf(int level) { return 2 * level + 1; }
int RightOf(int level) { return 80 - 2 * level; }
int TopOf(int level) { return level + 4; }
int BottomOf(int level) { return 25 - level; }

void UseAccent() { SetColors(AccentColors().foreground, AccentColors().background); }

// Writes text centred on column 40.
void WriteCentred(int row, std::string_view text) {
  WriteAt(40 - static_cast<int>(text.size()) / 2, row, text);
}

// Writes lines one below the other, from (column, firstRow).
void WriteLines(int column, int firstRow, std::span<const std::string_view> lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) WriteAt(column, firstRow + static_cast<int>(i), lines[i]);
}

void FillShade(int x1, int y1, int x2, int y2, char shade) {
  for (int y = y1; y <= y2; ++y) {
    GotoXY(x1, y);
    WriteRepeated(shade, x2 - x1 + 1);
  }
}

void DrawLevelFrame(int level) {
  const LevelScheme& scheme = Level(level);
  const int x1 = LeftOf(level), x2 = RightOf(level), y1 = TopOf(level), y2 = BottomOf(level);
  if (panelStyle == PanelStyle::Framed) {
    SetColors(scheme.frameColor, kBlack);
    ClearRegion(x1 + 1, y1 + 1, x1 + 1, y2 - 1);
    ClearRegion(x2 - 1, y1 + 1, x2 - 1, y2 - 1);
    DrawDoubleFrame(x1, y1, x2, y2);
    return;
  }
  SetColors(scheme.frameColor, scheme.background);
  const char shade = monochromeShades ? kMonoShades[static_cast<std::size_t>(level)] : kLightShade;
  FillShade(x1, y1, x2, y1, shade);
  FillShade(x1, y2, x2, y2, shade);
  FillShade(x1, y1, x1 + 1, y2, shade);
  FillShade(x2 - 1, y1, x2, y2, shade);
}

// --- The goal screen ------------------------------------------------------

constexpr int kTitleColumn = 18, kTitleRow = 10, kTitleWidth = 50;
constexpr int kGoalLeft = 10, kGoalTop = 14, kGoalRight = 69, kGoalBottom = 20;
constexpr int kGoalWidth = 60;
constexpr int kGoalHelpTopic = 2;

// A click that a goal-screen field ended with: what it stands for, or 0 when
// it is a click on the screen's own fields.
std::uint8_t GoalScreenClick() {
  const InputState& input = Input();
  if (input.mouseRow == kMenuBarRow) return input.mouseColumn >= 71 ? key::kF1 : 3;
  if (ClickedCompleteButton()) return 4;
  return 0;
}

void ShowTitleOnly() {
  SetColors(kWhite, kBlack);
  ClearRegion(kTitleColumn, kTitleRow, kTitleColumn + kTitleWidth, kTitleRow);
  WriteAt(kTitleColumn, kTitleRow, OpenModel().title.view());
}

std::uint8_t RunTitleField() {
  ShowPrompt(55);
  SetColors(kBlack, kLightGray);
  Entry().startPosition = 0;
  std::uint8_t code = TextField(OpenModel().title, kTitleWidth, kTitleColumn, kTitleRow);
  ShowTitleOnly();
  // Here the whole menu bar row is the menu bar; only the goal lines take its
  // right end as help.
  if (Input().mouseClick && Input().mouseRow == kMenuBarRow) return 3;
  if (Input().mouseClick && ClickedCompleteButton()) return 4;
  return code;
}

GoalLine* GoalLineAt(int index) {
  GoalLine* line = OpenModel().goalLines;
  for (; line != nullptr && index > 0; --index) line = line->next;
  return line;
}

void AppendGoalLine(GoalLine* added) {
  GoalLine** link = &OpenModel().goalLines;
  while (*link != nullptr) link = &(*link)->next;
  *link = added;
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

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The goal-line editor: a list box over the goal lines, each row edited in
// place when the cursor reaches it.
class GoalLineEditor {
 public:
  // `carriedColumn` persists for the whole run of the goal screen.
  explicit GoalLineEditor(int& carriedColumn) : carriedColumn_(carriedColumn) {
    InitList(box_.rows);
    InitList(box_.values);
    InitListBox(box_, kGoalLeft, kGoalTop, kGoalRight, kGoalBottom);
    SetListProcs(box_, DefaultDrawRows, [this](ListBox&, int column, int row) {
      return EditRow(column, row);
    }, box_.edit);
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
    savedExitCodes_ = Entry().exitScanCodes;
    Assign(std::string_view("\x40\x53", 2), Entry().exitScanCodes);  // F6 and Del end a row
    bool pending = false;  // the key that ended an inserted line is still to be handled
    std::uint8_t code = 0;
    // A click that ends a new line is handled like one that ends a row.
    auto insert = [&] {
      code = InsertLines();
      pending = code != 0 || Input().mouseClick;
    };
    for (;;) {
      if (!pending) {
        ShowPrompt(box_.count == 0 ? 56 : 65);
        char unused[1];
        code = RunListBox(box_, unused, sizeof unused);
      }
      pending = false;
      const bool extended = Input().extended;
      if (Input().mouseClick && code == 1) {  // a jump on the scroll bar: the page has moved
        Input().mouseClick = false;
        continue;
      }
      if (Input().mouseClick) {
        const std::uint8_t meaning = GoalScreenClick();
        if (meaning == key::kF1) {
          Input().mouseClick = false;
          ShowHelpBox(kGoalHelpTopic);
          continue;
        }
        if (meaning != 0) return Finish(meaning);
        const InputState& input = Input();
        if (input.mouseColumn >= kGoalLeft && input.mouseColumn <= kGoalRight &&
            input.mouseRow >= kGoalTop && input.mouseRow <= kGoalBottom) {
          PlaceAt(input.mouseRow);
          Input().mouseClick = false;
          continue;
        }
        return Finish(1);  // elsewhere (the title row, say): on to the title
      }
      if (extended) {
        switch (code) {
          case key::kF1: ShowHelpBox(kGoalHelpTopic); continue;
          // F10 too, as in the title: the prompt of the goal lines offers it.
          case key::kF3:
          case key::kF10: return Finish(code);
          case key::kF4:
            insert();
            continue;
          case key::kF6:
          case key::kDel: DeleteCurrent(); continue;
          case key::kUp:
          case key::kDown:
          case key::kPgUp:
          case key::kPgDn:
            PushKey(code, true);  // left an inserted line: the list box moves on
            continue;
          default: break;
        }
      } else {
        switch (code) {
          case key::kEnter:
            if (Selected() + 1 >= box_.count) {
              insert();
            } else {
              MoveDown();
            }
            continue;
          case key::kEsc:
          case key::kTab:
          case 3:
          case 4: return Finish(code);
          default:
            if (box_.count == 0 && code >= ' ' && code < 127) {
              PushKey(code, false);  // typing into an empty goal starts its first line
              insert();
              continue;
            }
            break;
        }
      }
      if (!MapMenuHotKey(code)) return Finish(code);
    }
  }

 private:
  int Selected() const { return std::max(box_.top, 0) + box_.cursor; }

  std::uint8_t Finish(std::uint8_t code) {
    Entry().exitScanCodes = savedExitCodes_;
    return code;
  }

  void Rebuild() {
    FreeList(box_.rows);
    for (const GoalLine* line = OpenModel().goalLines; line != nullptr; line = line->next)
      AddTextRow(box_.rows, line->text.view());
    box_.values = box_.rows;
    RecountRows(box_);
  }

  void MoveDown() {
    carriedColumn_ = 0;
    if (box_.cursor + 1 < box_.pageRows)
      ++box_.cursor;
    else
      ++box_.top;
  }

  // The list box's key procedure: the row under the cursor becomes an entry
  // field; the key that ends it goes back to the list box.
  std::uint8_t EditRow(int column, int row) {
    GoalLine* line = box_.count > 0 ? GoalLineAt(Selected()) : nullptr;
    if (line == nullptr) return ReadKey();
    SetColors(kBlack, kLightGray);
    Entry().startPosition = carriedColumn_;
    const std::uint8_t code = TextField(line->text, kGoalWidth, column, row);
    // Carried to the next row, but never past the last position (Right off a
    // full line ends the field one column beyond it).
    carriedColumn_ = Input().extended && !Input().mouseClick
                         ? std::min(Entry().endPosition, kGoalWidth - 1)
                         : 0;
    MoveCurrent(box_.rows, 0);
    MoveCurrent(box_.rows, Selected());
    SetRow(box_.rows, line->text.chars, sizeof line->text.chars);
    return code;
  }

  // F4 (and Enter on the last row): new lines below the last one, one after
  // the other while each is left with Enter. Returns the key that ended the
  // last line kept (or Esc, which discards the new line), for the editor to act
  // on; 0 when there is nothing to do.
  std::uint8_t InsertLines() {
    for (;;) {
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
      const std::uint8_t code =
          TextField(added->text, kGoalWidth, box_.x1, box_.y1 + box_.count - box_.top);
      const bool enter = code == key::kEnter && !Input().extended;
      if (code == key::kEsc || (enter && IsBlank(added->text.view()))) {
        DeleteRecord(added);
        SetCursorRow(box_, std::max(box_.count - 1 - box_.top, 0));
        return code == key::kEsc ? code : 0;  // Esc still ends the editor
      }
      AppendGoalLine(added);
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
  Text<10> savedExitCodes_;
};

}  // namespace

const LevelScheme& Level(int level) {
  return kLevels[static_cast<std::size_t>(std::clamp(level, 0, kLevelCount - 1))];
}

void UsePanelStyle(bool shaded, bool monochrome) {
  panelStyle = shaded ? PanelStyle::Shaded : PanelStyle::Framed;
  monochromeShades = monochrome;
}

void DrawTitleBar() {
  SetColors(kLightGray, kBlack);
  std::string bar(80, ' ');
  for (int column = 1; column <= 80; ++column)
    bar[static_cast<std::size_t>(column - 1)] = column % 2 == 0 ? '\xDC' : '\xDF';
  WriteAt(1, 1, bar);
  UseAccent();
  WriteAt(1, 1, "PND");
  SetColors(kWhite, kBlack);
  WriteAt(30, 1, " Pondette ");
}

void DrawStackedPanels(int level) {
  level = std::clamp(level, 0, kLevelCount - 1);
  for (int i = 0; i < level; ++i) DrawLevelFrame(i);
  const LevelScheme& scheme = Level(level);
  SetColors(scheme.frameColor, scheme.background);
  ClearRegion(LeftOf(level), TopOf(level), RightOf(level), BottomOf(level));
}

void DrawScreenTitle(int leftColumn, int topRow, std::string_view title, int level) {
  currentPanel = {leftColumn, topRow, level};
  SetColors(kYellow, Level(level).background);
  WriteAt(40 - static_cast<int>(title.size()) / 2, topRow, title);
}

void DrawButton(int column, int row, char kind) {
  UseAccent();
  switch (kind) {
    case 'P': WriteAt(column, row, "\x11 PREV"); break;
    case 'N':
      WriteAt(column, row, "NEXT ");
      WriteAt(column + 5, row, "\x10");
      break;
    case 'C': WriteAt(column, row, "COMPLETE"); break;
    case 'I': WriteAt(column, row, "INDEX"); break;
    default: break;
  }
}

void ShowCompleteButton() {
  DrawButton(74 - currentPanel.leftColumn, currentPanel.topRow, 'C');
}

void EraseCompleteButton() {
  SetColors(kWhite, Level(currentPanel.level).background);
  WriteAt(74 - currentPanel.leftColumn, currentPanel.topRow, "        ");
}

bool ClickedCompleteButton() {
  const InputState& input = Input();
  const int column = 74 - currentPanel.leftColumn;
  return input.mouseRow == currentPanel.topRow && input.mouseColumn >= column &&
         input.mouseColumn <= column + 7;
}

void DrawDropShadow(int x1, int y1, int x2, int y2) {
  SetColors(kDarkGray, kBlack);
  FillShade(x1, y1, x2, y2, kLightShade);
}

void DrawGoalScreen() {
  DrawStackedPanels(4);
  DrawScreenTitle(9, 8, "Goal", 4);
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
      case key::kF10: result = 4; break;
      case key::kF1: ShowHelpBox(kGoalHelpTopic); break;
      case key::kF3:
      case 3:
      case 4:
      case key::kEsc: result = code; break;
      default:
        if (!MapMenuHotKey(code)) result = code;
        break;
    }
  }
  EraseCompleteButton();
  return result;
}

// --- Pop-ups ---------------------------------------------------------------

void ShowHelpBox(int topic) {
  std::uint8_t foreground = 0, background = 0;
  GetColors(foreground, background);
  SaveScreen();

  static constexpr std::array<std::string_view, 10> kKeyLines = {
      "F1  : Help",           "F2  : Edit",         "F3  : Exit",
      "F4  : Insert Items",   "F5  : Alternate View", "F6  : Delete Selected Item",
      "F7  : Previous Item",  "F8  : Next Item",    "F9  : Sort",
      "F10 : Complete"};
  SetColors(kYellow, kBlue);
  ClearRegion(1, 1, 30, 12);
  DrawFrame(1, 1, 30, 12);
  WriteLines(3, 2, kKeyLines);
  SetColors(kWhite, kBlue);
  for (std::size_t i = 0; i < kKeyLines.size(); ++i) {
    const std::string_view line = kKeyLines[i];
    WriteAt(3, 2 + static_cast<int>(i), line.substr(0, line.find(' ')));
  }

  SetColors(kBlack, kBrown);
  ClearRegion(19, 10, 79, 24);
  WriteAt(19, 10, " F1 :                                       F10 :        ");
  DrawButton(70, 10, 'C');
  DrawButton(26, 10, 'I');

  RunHelpDialogue(19, 11, 79, 24, "Help", kBrown, kYellow, kHelpIndexFile, HelpTopicFile(topic));

  RestoreScreen();
  SetColors(foreground, background);
}

std::uint8_t MessageBox(std::string_view line1, std::string_view line2, std::string_view line3) {
  SaveScreen();
  DrawDropShadow(21, 12, 61, 16);
  SetColors(kWhite, kRed);
  ClearRegion(20, 11, 60, 15);
  DrawFrame(20, 11, 60, 15);
  WriteCentred(12, line1);
  WriteCentred(13, line2);
  WriteCentred(14, line3);
  std::uint8_t code = ReadKey();
  const InputState& input = Input();
  if (input.mouseClick && input.mouseRow >= 11 && input.mouseRow <= 15 &&
      input.mouseColumn >= 20 && input.mouseColumn <= 60)
    code = 'Y';
  RestoreScreen();
  return code;
}

void ShowNotAvailable() {
  ActiveConsole().Tone();
  std::uint8_t foreground = 0, background = 0;
  GetColors(foreground, background);
  SaveScreen();
  SetColors(kYellow, kBlue);
  ClearRegion(1, 1, 33, 18);
  DrawFrame(1, 1, 33, 18);
  WriteAt(3, 2, " ** Feature is not available ");
  static constexpr std::array<std::string_view, 12> kNotice = {
      "",
      "This command belongs to the",
      "full edition of Pondera.",
      "",
      "Pondette, the edition you are",
      "using, opens and evaluates",
      "models and gives advice, but",
      "does not save, print or",
      "export them.",
      "",
      "Models made with the full",
      "edition open here as they are."};
  WriteLines(3, 4, kNotice);
  WriteAt(3, 17, "  press any key to continue");
  ReadKey();
  RestoreScreen();
  SetColors(foreground, background);
}

void ShowAboutBox() {
  constexpr int kSteps = 15;
  SetColors(kYellow, kRed);
  for (int i = 1; i <= kSteps; ++i) {
    SaveScreen();
    ClearRegion(1, 1, 3 * i, i);
    DrawFrame(1, 1, 3 * i, i);
  }
  WriteAt(3, 14, "       Press any key to continue");
  static constexpr std::array<std::string_view, 11> kAbout = {
      "Pondette",
      "the reduced edition of Pondera",
      "",
      "Weigh your choices against the",
      "factors that matter to you, score",
      "them and hear what the advisor says.",
      "",
      "Pondera and Pondette are names of",
      "the Pondera team, who wrote and own",
      "this program. All rights reserved.",
      ""};
  SetColors(kWhite, kRed);
  WriteLines(3, 2, kAbout);

  SetColors(kYellow, kBlue);
  ClearRegion(2, 16, 79, 25);
  DrawFrame(2, 16, 79, 25);
  static constexpr std::array<std::string_view, 6> kEdition = {
      "This edition opens the sample models and models made with the full edition,",
      "lets you change them, evaluates them and gives advice on the result.",
      "Saving, printing and exporting belong to the full edition of Pondera.",
      "",
      "Press F1 or H on the menu bar for help on every screen; Alt and the",
      "highlighted letter open a menu from anywhere."};
  SetColors(kWhite, kBlue);
  WriteLines(3, 17, kEdition);

  ReadKey();
  for (int i = 1; i <= kSteps; ++i) RestoreScreen();
}

}  // namespace pn
