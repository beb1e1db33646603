#include "shell/frame.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "platform/console.h"
#include "shell/config.h"
#include "shell/help.h"
#include "shell/menus.h"
#include "ui/colors.h"
#include "ui/input.h"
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
  for (std::size_t i = 0; i < lines.size(); ++i)
    WriteAt(column, firstRow + static_cast<int>(i), lines[i]);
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
  DrawAreaLabel(kLogoArea);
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

bool ClickedOn(const AreaCells& area) {
  const InputState& input = Input();
  return area.Holds(input.mouseColumn, input.mouseRow);
}

void DrawAreaLabel(const AreaCells& area) {
  UseAccent();
  WriteAt(area.column, area.row, area.label);
}

void DrawButton(int column, int row, char kind) { DrawAreaLabel(ButtonArea(column, row, kind, 0)); }

namespace {

AreaCells CurrentCompleteButton() {
  return CompleteButtonArea(currentPanel.leftColumn, currentPanel.topRow, 0);
}

}  // namespace

void ShowCompleteButton() {
  const AreaCells button = CurrentCompleteButton();
  DrawButton(button.column, button.row, 'C');
}

void EraseCompleteButton() {
  const AreaCells button = CurrentCompleteButton();
  SetColors(kWhite, Level(currentPanel.level).background);
  WriteAt(button.column, button.row, std::string(static_cast<std::size_t>(button.width), ' '));
}

bool ClickedCompleteButton() { return ClickedOn(CurrentCompleteButton()); }

void DrawDropShadow(int x1, int y1, int x2, int y2) {
  SetColors(kDarkGray, kBlack);
  FillShade(x1, y1, x2, y2, kLightShade);
}

// --- Pop-ups ---------------------------------------------------------------

void ShowHelpBox(int topic) {
  const SavedColors colors;
  const SavedScreen saved;

  static constexpr std::array<std::string_view, 10> kKeyLines = {
      "F1  : Help",          "F2  : Edit",           "F3  : Exit",
      "F4  : Insert Items",  "F5  : Alternate View", "F6  : Delete Selected Item",
      "F7  : Previous Item", "F8  : Next Item",      "F9  : Sort",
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
}

std::uint8_t TextFieldWithHelp(std::span<char> buffer, int width, int column, int row, int topic,
                               TextEntry textEntry) {
  for (;;) {
    const std::uint8_t code = TextField(buffer, width, column, row, textEntry);
    const InputState& input = Input();
    if (code != key::kF1 || !input.extended || input.mouseClick) return code;
    ShowHelpBox(topic);
    Entry().startPosition = Entry().endPosition;
    // What was typed before the help is kept: typing goes on into it.
    textEntry = textEntry == TextEntry::Replace ? TextEntry::Keep : textEntry;
  }
}

std::uint8_t MessageBox(std::string_view line1, std::string_view line2, std::string_view line3) {
  // A click anywhere in the box answers "Y".
  constexpr AreaCells kBox{20, 11, 41, 5, {}};
  const SavedScreen saved;
  DrawDropShadow(kBox.column + 1, kBox.row + 1, kBox.LastColumn() + 1, kBox.LastRow() + 1);
  SetColors(kWhite, kRed);
  ClearRegion(kBox.column, kBox.row, kBox.LastColumn(), kBox.LastRow());
  DrawFrame(kBox.column, kBox.row, kBox.LastColumn(), kBox.LastRow());
  WriteCentred(kBox.row + 1, line1);
  WriteCentred(kBox.row + 2, line2);
  WriteCentred(kBox.row + 3, line3);
  std::uint8_t code = ReadKey();
  if (Input().mouseClick && ClickedOn(kBox)) code = 'Y';
  return code;
}

bool TypedYes(std::uint8_t answer) {
  return (answer == 'Y' || answer == 'y') && !Input().mouseClick;
}

void ShowNotAvailable() {
  ActiveConsole().Tone();
  const SavedColors colors;
  const SavedScreen saved;
  SetColors(kYellow, kBlue);
  ClearRegion(1, 1, 33, 18);
  DrawFrame(1, 1, 33, 18);
  WriteAt(3, 2, " ** Feature is not available ");
  static constexpr std::array<std::string_view, 12> kNotice = {"",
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
  // With saving on, only what it still cannot do.
  static constexpr std::array<std::string_view, 12> kSavingNotice = {
      "",
      "This command belongs to the",
      "full edition of Pondera.",
      "",
      "Pondette, started with /S,",
      "opens, evaluates and saves",
      "models and gives advice, but",
      "does not print or export",
      "them.",
      "",
      "Models made with the full",
      "edition open here as they are."};
  WriteLines(3, 4, SavingSwitch() ? kSavingNotice : kNotice);
  WriteAt(3, 17, "  press any key to continue");
  ReadKey();
}

namespace {

constexpr int kAboutSteps = 15;

void ShowAboutText() {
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
}

// One step of the box growing from the top left corner: each step saves the
// screen under it, and the steps give it back in reverse order.
void GrowAboutBox(int step) {
  const SavedScreen saved;
  ClearRegion(1, 1, 3 * step, step);
  DrawFrame(1, 1, 3 * step, step);
  if (step < kAboutSteps) {
    GrowAboutBox(step + 1);
  } else {
    ShowAboutText();
  }
}

}  // namespace

void ShowAboutBox() {
  SetColors(kYellow, kRed);
  GrowAboutBox(1);
}

}  // namespace pn
