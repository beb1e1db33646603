#include "shell/frame.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/pncase.h"
#include "platform/memory.h"
#include "platform/memory_console.h"
#include "shell/hot_keys.h"
#include "shell/screen_protocol.h"
#include "support/frame_fixture.h"
#include "support/temp_drive.h"
#include "ui/block_stack.h"
#include "ui/colors.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/switches.h"

namespace pn {
namespace {

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

constexpr std::uint8_t Attr(std::uint8_t foreground, std::uint8_t background) {
  return static_cast<std::uint8_t>(background * 16 + foreground);
}

// One letter per colour pair the frame uses: lower case on black, upper case
// on the colour of the letter.
const MemoryConsole::Legend kColours = {
    {Attr(kWhite, kBlack), 'w'},     {Attr(kLightGray, kBlack), 'g'},
    {Attr(kDarkGray, kBlack), 'd'},  {Attr(kLightCyan, kBlack), 'c'},
    {Attr(kWhite, kRed), 'r'},       {Attr(kYellow, kRed), 'R'},
    {Attr(kBlack, kLightGray), 'm'}, {Attr(kWhite, kLightGray), 'M'},
    {Attr(kLightCyan, kCyan), 'C'},  {Attr(kLightGreen, kGreen), 'G'},
    {Attr(kLightBlue, kBlue), 'B'},  {Attr(kYellow, kBlue), 'Y'},
    {Attr(kWhite, kBlue), 'W'},      {Attr(kBlack, kBrown), 'n'},
    {Attr(kYellow, kBrown), 'N'},
};

class FrameTest : public testing::FrameFixture {};

TEST_F(FrameTest, TitleBarAlternatesHalfBlocksUnderLogoAndName) {
  DrawTitleBar();
  EXPECT_EQ(console->Region(1, 1, 80, 1),
            "PND" + Repeat("▄▀", 13) + " Pondette " + Repeat("▄▀", 20) + "▄");
  const std::string colours =
      "rrr" + std::string(26, 'g') + std::string(10, 'w') + std::string(41, 'g');
  EXPECT_EQ(console->AttributeMap(1, 1, 80, 1, kColours), colours);

  UseMonoSet();
  DrawTitleBar();
  EXPECT_EQ(console->AttributeMap(1, 1, 80, 1, kColours), "mmm" + colours.substr(3));
}

TEST_F(FrameTest, FramedPanelsNestOuterLevelsAndFillTheOwnOne) {
  DrawStackedPanels(2);
  // Level 0 white on black (1, 4)-(80, 25), level 1 light cyan (3, 5)-(78, 24),
  // level 2 filled light green on green (5, 6)-(76, 23).
  EXPECT_EQ(console->Region(1, 4, 8, 7),
            "╔═══════\n"
            "║ ╔═════\n"
            "║ ║     \n"
            "║ ║     ");
  EXPECT_EQ(console->AttributeMap(1, 4, 8, 7, kColours),
            "wwwwwwww\n"
            "wwcccccc\n"
            "wwccGGGG\n"
            "wwccGGGG");
  EXPECT_EQ(console->Region(73, 22, 80, 25),
            "     ║ ║\n"
            "     ║ ║\n"
            "═════╝ ║\n"
            "═══════╝");
  EXPECT_EQ(console->AttributeMap(73, 22, 80, 25, kColours),
            "GGGGccww\n"
            "GGGGccww\n"
            "ccccccww\n"
            "wwwwwwww");
  EXPECT_EQ(console->AttributeMap(5, 6, 76, 23, kColours),
            Repeat(std::string(72, 'G') + "\n", 17) + std::string(72, 'G'));
}

TEST_F(FrameTest, ShadedPanelsUseOneShadePerLevelInMonochrome) {
  UsePanelStyle(true, false);
  DrawStackedPanels(4);
  // Each level's two-column border in its own colours, the goal level filled.
  EXPECT_EQ(console->Region(1, 4, 12, 9),
            "░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░\n"
            "░░░░░░░░░░░░\n"
            "░░░░░░░░    \n"
            "░░░░░░░░    ");
  const std::string colours =
      "MMMMMMMMMMMM\n"
      "MMCCCCCCCCCC\n"
      "MMCCGGGGGGGG\n"
      "MMCCGGBBBBBB\n"
      "MMCCGGBBdddd\n"
      "MMCCGGBBdddd";
  EXPECT_EQ(console->AttributeMap(1, 4, 12, 9, kColours), colours);

  UsePanelStyle(true, true);
  DrawStackedPanels(4);
  EXPECT_EQ(console->Region(1, 4, 12, 9),
            "████████████\n"
            "██▓▓▓▓▓▓▓▓▓▓\n"
            "██▓▓▒▒▒▒▒▒▒▒\n"
            "██▓▓▒▒░░░░░░\n"
            "██▓▓▒▒░░    \n"
            "██▓▓▒▒░░    ");
  EXPECT_EQ(console->AttributeMap(1, 4, 12, 9, kColours), colours);
  EXPECT_EQ(console->Region(40, 21, 40, 25), " \n░\n▒\n▓\n█");  // the bottom rows
}

TEST_F(FrameTest, ScreenTitlePlacesTheCompleteButtonOfItsPanel) {
  struct Case {
    int left, top, level;
    std::string title;
    int titleColumn, completeColumn;
  };
  const Case cases[] = {{9, 8, 4, "Goal", 38, 65},
                        {7, 7, 3, "Choices", 37, 67},
                        {3, 5, 1, "Data (by Factors)", 32, 71},
                        {1, 5, 0, "Evaluate", 36, 73}};
  const MemoryConsole& c = *console;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.title);
    DrawStackedPanels(k.level);
    DrawScreenTitle(k.left, k.top, k.title, k.level);
    EXPECT_EQ(c.TextAt(k.titleColumn, k.top, static_cast<int>(k.title.size())), k.title);
    EXPECT_EQ(c.Foreground(k.titleColumn, k.top), kYellow);
    EXPECT_EQ(c.Background(k.titleColumn, k.top), Level(k.level).background);
    ShowCompleteButton();
    EXPECT_EQ(c.TextAt(k.completeColumn, k.top, 8), "COMPLETE");
    EXPECT_EQ(c.Background(k.completeColumn, k.top), kRed);
    Input().mouseColumn = k.completeColumn + 7;
    Input().mouseRow = k.top;
    EXPECT_TRUE(ClickedCompleteButton());
    Input().mouseColumn = k.completeColumn + 8;
    EXPECT_FALSE(ClickedCompleteButton());
    EraseCompleteButton();
    EXPECT_EQ(c.TextAt(k.completeColumn, k.top, 8), "        ");
    EXPECT_EQ(c.Foreground(k.completeColumn, k.top), kWhite);
    EXPECT_EQ(c.Background(k.completeColumn, k.top), Level(k.level).background);
  }
}

TEST_F(FrameTest, ButtonsOfEachKind) {
  DrawButton(8, 8, 'P');
  DrawButton(64, 8, 'N');
  DrawButton(26, 10, 'I');
  DrawButton(40, 12, 'C');
  EXPECT_EQ(console->Region(8, 8, 69, 8), "◄ PREV" + std::string(50, ' ') + "NEXT ►");
  EXPECT_EQ(console->AttributeMap(8, 8, 69, 8, kColours),
            "rrrrrr" + std::string(50, 'w') + "rrrrrr");
  EXPECT_EQ(console->Region(26, 10, 30, 10), "INDEX");
  EXPECT_EQ(console->Region(39, 12, 48, 12), " COMPLETE ");
  EXPECT_EQ(console->AttributeMap(39, 12, 48, 12, kColours), "wrrrrrrrrw");
}

// One table draws the labels and maps the clicks: a label covers what it
// shows, the first area that holds a click decides, and the meaning of a
// table can be a screen's own.
TEST_F(FrameTest, AreaTablesDrawTheirLabelsAndMapClicksFirstAreaFirst) {
  enum class Meaning { Prev, Sort, Row, Help, Bar };
  constexpr std::array kAreas = {
      ButtonArea(8, 8, 'P', Meaning::Prev), LabelArea(20, 8, " Sort ", Meaning::Sort),
      Area(1, 8, 80, 2, Meaning::Row),  // the rest of rows 8 and 9, drawn by nobody
      MenuBarHelpArea(Meaning::Help),       MenuBarArea(Meaning::Bar),
  };
  DrawAreaLabels(kAreas);
  EXPECT_EQ(console->Region(1, 8, 26, 8), "       ◄ PREV       Sort  ");
  EXPECT_EQ(console->AttributeMap(1, 8, 26, 8, kColours), "wwwwwwwrrrrrrwwwwwwrrrrrrw");
  EXPECT_EQ(console->Region(1, 9, 80, 9), std::string(80, ' '));
  struct Click {
    int column, row;
    std::optional<Meaning> meaning;
  };
  const Click clicks[] = {
      {7, 8, Meaning::Row},   {8, 8, Meaning::Prev},  {13, 8, Meaning::Prev},
      {14, 8, Meaning::Row},  {25, 8, Meaning::Sort}, {26, 8, Meaning::Row},
      {80, 9, Meaning::Row},  {70, 3, Meaning::Bar},  {71, 3, Meaning::Help},
      {80, 3, Meaning::Help}, {1, 3, Meaning::Bar},   {40, 10, std::nullopt},
  };
  for (const Click& click : clicks) {
    Input().mouseColumn = click.column;
    Input().mouseRow = click.row;
    const auto* area = ClickedArea(kAreas);
    EXPECT_EQ(area != nullptr ? std::optional(area->meaning) : std::nullopt, click.meaning)
        << click.column << "," << click.row;
  }
  EXPECT_EQ(MeaningOfClick(kAreas, Meaning::Bar), Meaning::Bar);  // (40, 10): none holds it
}

TEST_F(FrameTest, MessageBoxCentresLinesOverAShadowAndTakesAClickAsYes) {
  std::string shown, colours;
  console->Then([&](const MemoryConsole& c) {
    shown = c.Region(20, 11, 61, 16);
    colours = c.AttributeMap(20, 11, 61, 16, kColours);
  });
  console->Text("n");
  EXPECT_EQ(
      MessageBox("Your work will be lost unless", "you save before quitting!", "Quit Pondera Y/N?"),
      'n');
  EXPECT_EQ(shown,
            "┌───────────────────────────────────────┐ \n"
            "│     Your work will be lost unless     │░\n"
            "│       you save before quitting!       │░\n"
            "│           Quit Pondera Y/N?           │░\n"
            "└───────────────────────────────────────┘░\n"
            " ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
  EXPECT_EQ(colours, std::string(41, 'r') + "w\n" + Repeat(std::string(41, 'r') + "d\n", 4) + "w" +
                         std::string(41, 'd'));
  EXPECT_EQ(console->Region(20, 11, 61, 16),
            Repeat(std::string(42, ' ') + "\n", 5) + std::string(42, ' '));

  console->Click(60, 15);
  EXPECT_EQ(MessageBox("", "Delete CAR (Y/N)?", ""), 'Y');
  console->Click(61, 15);
  EXPECT_EQ(MessageBox("", "Delete CAR (Y/N)?", ""), key::kMouseClick);
}

TEST_F(FrameTest, NotAvailableNoticeSoundsTheToneAndKeepsToItsBox) {
  SetColors(kLightGreen, kMagenta);
  std::string shown, colours;
  console->Then([&](const MemoryConsole& c) {
    shown = c.Region(1, 1, 34, 19);
    colours = c.AttributeMap(1, 1, 34, 19, kColours);
  });
  console->Text("x");
  ShowNotAvailable();
  EXPECT_EQ(console->Tones(), 1);
  EXPECT_EQ(shown,
            "┌───────────────────────────────┐ \n"
            "│  ** Feature is not available  │ \n"
            "│                               │ \n"
            "│                               │ \n"
            "│ This command belongs to the   │ \n"
            "│ full edition of Pondera.      │ \n"
            "│                               │ \n"
            "│ Pondette, the edition you are │ \n"
            "│ using, opens and evaluates    │ \n"
            "│ models and gives advice, but  │ \n"
            "│ does not save, print or       │ \n"
            "│ export them.                  │ \n"
            "│                               │ \n"
            "│ Models made with the full     │ \n"
            "│ edition open here as they are.│ \n"
            "│                               │ \n"
            "│   press any key to continue   │ \n"
            "└───────────────────────────────┘ \n"
            "                                  ");
  EXPECT_EQ(colours, Repeat(std::string(33, 'Y') + "w\n", 18) + std::string(34, 'w'));
  // The screen and the colours as they were.
  std::uint8_t fg = 0, bg = 0;
  GetColors(fg, bg);
  EXPECT_EQ(fg, kLightGreen);
  EXPECT_EQ(bg, kMagenta);
  EXPECT_EQ(console->Region(1, 1, 34, 1), std::string(34, ' '));
}

// Saving on, the notice does not claim the edition cannot save.
TEST_F(FrameTest, NotAvailableNoticeWithSavingOn) {
  AddSwitch("/S");
  std::string shown;
  console->Then([&](const MemoryConsole& c) { shown = c.Region(3, 8, 32, 12); });
  console->Text("x");
  ShowNotAvailable();
  EXPECT_EQ(shown,
            "Pondette, started with /S,    \n"
            "opens, evaluates and saves    \n"
            "models and gives advice, but  \n"
            "does not print or export      \n"
            "them.                         ");
}

TEST_F(FrameTest, AboutBoxShowsBothBoxesAndGivesTheScreenBack) {
  std::string about, aboutColours, edition, editionColours;
  console->Then([&](const MemoryConsole& c) {
    about = c.Region(1, 1, 46, 15);
    aboutColours = c.AttributeMap(1, 1, 46, 15, kColours);
    edition = c.Region(1, 16, 80, 25);
    editionColours = c.AttributeMap(1, 16, 80, 25, kColours);
  });
  console->Text("x");
  ShowAboutBox();
  EXPECT_EQ(about,
            "┌───────────────────────────────────────────┐ \n"
            "│ Pondette                                  │ \n"
            "│ the reduced edition of Pondera            │ \n"
            "│                                           │ \n"
            "│ Weigh your choices against the            │ \n"
            "│ factors that matter to you, score         │ \n"
            "│ them and hear what the advisor says.      │ \n"
            "│                                           │ \n"
            "│ Pondera and Pondette are names of         │ \n"
            "│ the Pondera team, who wrote and own       │ \n"
            "│ this program. All rights reserved.        │ \n"
            "│                                           │ \n"
            "│                                           │ \n"
            "│        Press any key to continue          │ \n"
            "└───────────────────────────────────────────┘ ");
  // The texts in white, the frame and the key prompt in yellow, on red.
  EXPECT_EQ(aboutColours,
            "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRw\n"
            "RRrrrrrrrrRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRw\n"
            "RRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRRRRRw\n"
            "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRw\n"
            "RRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRRRRRw\n"
            "RRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRRw\n"
            "RRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRw\n"
            "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRw\n"
            "RRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRRw\n"
            "RRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRw\n"
            "RRrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrRRRRRRRRRw\n"
            "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRw\n"
            "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRw\n"
            "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRw\n"
            "RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRw");
  EXPECT_EQ(edition,
            " ┌────────────────────────────────────────────────────────────────────────────┐ \n"
            " │This edition opens the sample models and models made with the full edition, │ \n"
            " │lets you change them, evaluates them and gives advice on the result.        │ \n"
            " │Saving, printing and exporting belong to the full edition of Pondera.       │ \n"
            " │                                                                            │ \n"
            " │Press F1 or H on the menu bar for help on every screen; Alt and the         │ \n"
            " │highlighted letter open a menu from anywhere.                               │ \n"
            " │                                                                            │ \n"
            " │                                                                            │ \n"
            " └────────────────────────────────────────────────────────────────────────────┘ ");
  // The texts in white on blue, up to their last character.
  const int textLengths[] = {75, 68, 69, 0, 67, 45, 0, 0};
  std::string expected = "w" + std::string(78, 'Y') + "w";
  for (int end : textLengths)
    expected += "\nwY" + std::string(end, 'W') + std::string(77 - end, 'Y') + "w";
  expected += "\nw" + std::string(78, 'Y') + "w";
  EXPECT_EQ(editionColours, expected);
  EXPECT_EQ(console->Region(1, 1, 80, 25),
            Repeat(std::string(80, ' ') + "\n", 24) + std::string(80, ' '));
}

TEST_F(FrameTest, HelpBoxShowsTheKeysAndTheTopicPage) {
  testing::TempDrive drive;
  drive.WriteFile("hlp/000INDEX.DOC", "The index\r\n");
  drive.WriteFile("hlp/51000.DOC", "About the goal\r\n");
  std::vector<std::string> pages;
  bool checked = false;
  console->Then([&](const MemoryConsole& c) {
    checked = true;
    // The key box, up to where the help window covers it from row 10.
    EXPECT_EQ(c.Region(1, 1, 30, 9),
              "┌────────────────────────────┐\n"
              "│ F1  : Help                 │\n"
              "│ F2  : Edit                 │\n"
              "│ F3  : Exit                 │\n"
              "│ F4  : Insert Items         │\n"
              "│ F5  : Alternate View       │\n"
              "│ F6  : Delete Selected Item │\n"
              "│ F7  : Previous Item        │\n"
              "│ F8  : Next Item            │");
    EXPECT_EQ(c.Region(1, 10, 18, 12),
              "│ F9  : Sort      \n"
              "│ F10 : Complete  \n"
              "└─────────────────");
    // The key names in white, the rest in yellow, on blue.
    EXPECT_EQ(c.AttributeMap(1, 2, 18, 3, kColours),
              "YYWWYYYYYYYYYYYYYY\n"
              "YYWWYYYYYYYYYYYYYY");
    EXPECT_EQ(c.AttributeMap(1, 11, 18, 11, kColours), "YYWWWYYYYYYYYYYYYY");
    EXPECT_EQ(c.TextAt(19, 10, 5), " F1 :");
    EXPECT_EQ(c.Background(19, 10), kBrown);
    EXPECT_EQ(c.TextAt(63, 10, 5), "F10 :");
    EXPECT_EQ(c.TextAt(26, 10, 5), "INDEX");
    EXPECT_EQ(c.TextAt(70, 10, 8), "COMPLETE");
    EXPECT_EQ(c.TextAt(20, 11, 8), "[ Help ]");
    EXPECT_EQ(c.TextAt(20, 12, 14), "About the goal");
    EXPECT_EQ(c.Background(20, 12), kBrown);
  });
  console
      ->Click(27, 10)  // INDEX
      .Then([&](const MemoryConsole& c) { pages.push_back(c.TextAt(20, 12, 9)); })
      .Click(72, 10);  // COMPLETE
  SetColors(kLightGreen, kMagenta);
  ShowHelpBox(help_topic::kGoal);
  EXPECT_TRUE(checked);
  EXPECT_EQ(pages, std::vector<std::string>{"The index"});
  std::uint8_t fg = 0, bg = 0;
  GetColors(fg, bg);
  EXPECT_EQ(fg, kLightGreen);
  EXPECT_EQ(bg, kMagenta);
  EXPECT_EQ(console->TextAt(3, 2, 1), " ");
}

}  // namespace
}  // namespace pn
