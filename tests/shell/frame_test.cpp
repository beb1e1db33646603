#include "shell/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/pncase.h"
#include "platform/memory.h"
#include "platform/memory_console.h"
#include "shell/hot_keys.h"
#include "shell/screen_protocol.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "ui/block_stack.h"
#include "ui/colors.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn {
namespace {

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::StartScreenToolkit();
    UsePanelStyle(false, false);
    ResetHotKeys();
    ResetOpenModel("NEW");
    SetColors(kWhite, kBlack);
    ClearRegion(1, 1, 80, 25);
  }
  void TearDown() override {
    ResetOpenModel("NEW");
    UsePanelStyle(false, false);
    FreeBlocks();
  }
  ScopedMemoryConsole console;
};

TEST_F(FrameTest, TitleBarAlternatesHalfBlocksUnderLogoAndName) {
  DrawTitleBar();
  const MemoryConsole& c = *console;
  EXPECT_EQ(c.TextAt(1, 1, 3), "PND");
  EXPECT_EQ(c.Foreground(1, 1), kWhite);
  EXPECT_EQ(c.Background(1, 1), kRed);
  EXPECT_EQ(c.TextAt(4, 1, 4), "\xDC\xDF\xDC\xDF");
  EXPECT_EQ(c.Foreground(4, 1), kLightGray);
  EXPECT_EQ(c.Background(4, 1), kBlack);
  EXPECT_EQ(c.TextAt(30, 1, 10), " Pondette ");
  EXPECT_EQ(c.Foreground(31, 1), kWhite);
  EXPECT_EQ(c.TextAt(79, 1, 2), "\xDF\xDC");

  UseMonoSet();
  DrawTitleBar();
  EXPECT_EQ(c.Foreground(1, 1), kBlack);
  EXPECT_EQ(c.Background(1, 1), kLightGray);
}

TEST_F(FrameTest, FramedPanelsNestOuterLevelsAndFillTheOwnOne) {
  DrawStackedPanels(2);
  const MemoryConsole& c = *console;
  // Level 0: a white double frame on black from (1, 4) to (80, 25).
  EXPECT_EQ(c.TextAt(1, 4, 1), "\xC9");
  EXPECT_EQ(c.TextAt(80, 25, 1), "\xBC");
  EXPECT_EQ(c.Foreground(1, 4), kWhite);
  EXPECT_EQ(c.Background(1, 4), kBlack);
  EXPECT_EQ(c.TextAt(2, 10, 1), " ");
  EXPECT_EQ(c.Background(2, 10), kBlack);
  // Level 1: light cyan, (3, 5) to (78, 24).
  EXPECT_EQ(c.TextAt(3, 5, 1), "\xC9");
  EXPECT_EQ(c.Foreground(3, 5), kLightCyan);
  EXPECT_EQ(c.TextAt(78, 24, 1), "\xBC");
  // Level 2 filled: light green on green from (5, 6) to (76, 23).
  for (auto [column, row] : {std::pair{5, 6}, {76, 23}, {40, 15}}) {
    EXPECT_EQ(c.TextAt(column, row, 1), " ");
    EXPECT_EQ(c.Background(column, row), kGreen);
    EXPECT_EQ(c.Foreground(column, row), kLightGreen);
  }
  EXPECT_EQ(c.Background(77, 23), kBlack);
}

TEST_F(FrameTest, ShadedPanelsUseOneShadePerLevelInMonochrome) {
  const MemoryConsole& c = *console;
  UsePanelStyle(true, false);
  DrawStackedPanels(4);
  EXPECT_EQ(c.TextAt(1, 4, 2), "\xB0\xB0");
  EXPECT_EQ(c.Foreground(1, 4), kWhite);
  EXPECT_EQ(c.Background(1, 4), kLightGray);
  EXPECT_EQ(c.TextAt(7, 7, 1), "\xB0");
  EXPECT_EQ(c.Background(7, 7), kBlue);
  EXPECT_EQ(c.Background(9, 8), kBlack);  // level 4 filled

  UsePanelStyle(true, true);
  DrawStackedPanels(4);
  EXPECT_EQ(c.TextAt(1, 10, 1), "\xDB");
  EXPECT_EQ(c.TextAt(3, 10, 1), "\xB2");
  EXPECT_EQ(c.TextAt(5, 10, 1), "\xB1");
  EXPECT_EQ(c.TextAt(8, 10, 1), "\xB0");
  EXPECT_EQ(c.TextAt(40, 4, 1), "\xDB");   // the top row of level 0 too
  EXPECT_EQ(c.TextAt(40, 22, 1), "\xB0");  // the bottom row of level 3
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
  const MemoryConsole& c = *console;
  EXPECT_EQ(c.TextAt(8, 8, 6), "\x11 PREV");
  EXPECT_EQ(c.TextAt(64, 8, 6), "NEXT \x10");
  EXPECT_EQ(c.TextAt(26, 10, 5), "INDEX");
  EXPECT_EQ(c.Background(69, 8), kRed);
}

TEST_F(FrameTest, MessageBoxCentresLinesOverAShadowAndTakesAClickAsYes) {
  bool checked = false;
  console->Then([&](const MemoryConsole& c) {
    checked = true;
    EXPECT_EQ(c.TextAt(20, 11, 1), "\xDA");
    EXPECT_EQ(c.TextAt(60, 15, 1), "\xD9");
    EXPECT_EQ(c.Foreground(20, 11), kWhite);
    EXPECT_EQ(c.Background(20, 11), kRed);
    EXPECT_EQ(c.TextAt(61, 16, 1), "\xB0");
    EXPECT_EQ(c.Foreground(61, 16), kDarkGray);
    EXPECT_EQ(c.TextAt(26, 12, 29), "Your work will be lost unless");
    EXPECT_EQ(c.TextAt(28, 13, 25), "you save before quitting!");
    EXPECT_EQ(c.TextAt(32, 14, 17), "Quit Pondera Y/N?");
  });
  console->Text("n");
  EXPECT_EQ(
      MessageBox("Your work will be lost unless", "you save before quitting!", "Quit Pondera Y/N?"),
      'n');
  EXPECT_TRUE(checked);
  EXPECT_EQ(console->TextAt(20, 11, 1), " ");

  console->Click(60, 15);
  EXPECT_EQ(MessageBox("", "Delete CAR (Y/N)?", ""), 'Y');
  console->Click(61, 15);
  EXPECT_EQ(MessageBox("", "Delete CAR (Y/N)?", ""), key::kMouseClick);
}

TEST_F(FrameTest, NotAvailableNoticeSoundsTheToneAndNamesTheFullEdition) {
  SetColors(kLightGreen, kMagenta);
  std::string screen;
  console->Then([&](const MemoryConsole& c) { screen = c.Dump(); }).Text("x");
  ShowNotAvailable();
  EXPECT_EQ(console->Tones(), 1);
  EXPECT_NE(screen.find(" ** Feature is not available "), std::string::npos);
  EXPECT_NE(screen.find("full edition"), std::string::npos);
  EXPECT_NE(screen.find("  press any key to continue"), std::string::npos);
  std::uint8_t fg = 0, bg = 0;
  GetColors(fg, bg);
  EXPECT_EQ(fg, kLightGreen);
  EXPECT_EQ(bg, kMagenta);
  EXPECT_EQ(console->TextAt(1, 1, 1), " ");
}

TEST_F(FrameTest, NoticeAndAboutBoxKeepToTheirBoxes) {
  bool checked = false;
  console->Then([&](const MemoryConsole& c) {
    checked = true;
    EXPECT_EQ(c.TextAt(1, 1, 1), "\xDA");
    EXPECT_EQ(c.TextAt(33, 18, 1), "\xD9");
    EXPECT_EQ(c.TextAt(3, 2, 29), " ** Feature is not available ");
    EXPECT_EQ(c.Foreground(3, 2), kYellow);
    EXPECT_EQ(c.Background(3, 2), kBlue);
    EXPECT_EQ(c.TextAt(3, 17, 27), "  press any key to continue");
    for (int row = 2; row <= 17; ++row) EXPECT_EQ(c.TextAt(33, row, 1), "\xB3") << row;
  });
  console->Text("x");
  ShowNotAvailable();
  EXPECT_TRUE(checked);

  checked = false;
  console->Then([&](const MemoryConsole& c) {
    checked = true;
    EXPECT_EQ(c.TextAt(1, 1, 1), "\xDA");
    EXPECT_EQ(c.TextAt(45, 15, 1), "\xD9");
    EXPECT_EQ(c.Background(44, 14), kRed);
    EXPECT_EQ(c.TextAt(3, 14, 32), "       Press any key to continue");
    EXPECT_EQ(c.Foreground(3, 14), kYellow);
    EXPECT_EQ(c.TextAt(3, 2, 8), "Pondette");
    EXPECT_EQ(c.Foreground(3, 2), kWhite);
    for (int row = 2; row <= 14; ++row) EXPECT_EQ(c.TextAt(45, row, 1), "\xB3") << row;
    EXPECT_EQ(c.TextAt(2, 16, 1), "\xDA");
    EXPECT_EQ(c.TextAt(79, 25, 1), "\xD9");
    EXPECT_EQ(c.Foreground(3, 17), kWhite);
    EXPECT_EQ(c.Background(3, 17), kBlue);
    for (int row = 17; row <= 24; ++row) EXPECT_EQ(c.TextAt(79, row, 1), "\xB3") << row;
  });
  console->Text("x");
  ShowAboutBox();
  EXPECT_TRUE(checked);
  EXPECT_EQ(console->TextAt(1, 1, 1), " ");
  EXPECT_EQ(console->TextAt(2, 16, 1), " ");
}

TEST_F(FrameTest, HelpBoxShowsTheKeysAndTheTopicPage) {
  testing::TempDrive drive;
  drive.WriteFile("hlp/000INDEX.DOC", "The index\r\n");
  drive.WriteFile("hlp/51000.DOC", "About the goal\r\n");
  std::vector<std::string> pages;
  bool checked = false;
  console->Then([&](const MemoryConsole& c) {
    checked = true;
    EXPECT_EQ(c.TextAt(3, 2, 10), "F1  : Help");
    EXPECT_EQ(c.Foreground(3, 2), kWhite);
    EXPECT_EQ(c.Foreground(7, 2), kYellow);
    EXPECT_EQ(c.Background(7, 2), kBlue);
    EXPECT_EQ(c.TextAt(3, 11, 14), "F10 : Complete");
    EXPECT_EQ(c.Foreground(5, 11), kWhite);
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
