#include "ui/screen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/memory.h"
#include "platform/memory_console.h"

namespace pn {
namespace {

class ScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    console->SetCursor(1, 1);
    ScreenInit();
    SetColors(kYellow, kBlue);
  }
  void TearDown() override { ScreenExit(); }

  ScopedMemoryConsole console;
};

TEST_F(ScreenTest, InitTakesStartColoursFromTheCellUnderTheCursorAndExitRestoresThem) {
  const Cell prompt{'C', 0x1E};  // yellow on blue
  console->WriteCells(3, 4, &prompt, 1);
  console->SetCursor(3, 4);
  ScreenInit();
  std::uint8_t foreground = 0, background = 0;
  GetColors(foreground, background);
  EXPECT_EQ(foreground, kYellow);
  EXPECT_EQ(background, kBlue);
  EXPECT_FALSE(console->CursorVisible());

  SetColors(kWhite, kRed);
  ScreenExit();
  GetColors(foreground, background);
  EXPECT_EQ(foreground, kYellow);
  EXPECT_EQ(background, kBlue);
  EXPECT_TRUE(console->CursorVisible());
}

TEST_F(ScreenTest, CursorIsClamped) {
  GotoXY(1, 26);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 25);
  GotoXY(0, 0);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
  GotoXY(81, 3);
  EXPECT_EQ(WhereX(), 80);
}

TEST_F(ScreenTest, WriteAtUsesTheCurrentColoursAndIsCutAtTheRightEdge) {
  WriteAt(5, 2, "abc");
  EXPECT_EQ(console->TextAt(5, 2, 3), "abc");
  EXPECT_EQ(console->Attribute(5, 2), 0x1E);
  EXPECT_EQ(console->Attribute(8, 2), 0x07);
  EXPECT_EQ(WhereX(), 8);
  EXPECT_EQ(WhereY(), 2);

  WriteAt(70, 10, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
  EXPECT_EQ(console->TextAt(70, 10, 11), "ABCDEFGHIJK");
  EXPECT_EQ(console->RowText(11), std::string(80, ' '));
  EXPECT_EQ(WhereX(), 80);

  WriteAt(1, 3, std::string_view("ab\0cd", 5));  // a text ends at its NUL
  EXPECT_EQ(console->TextAt(1, 3, 5), "ab   ");
}

// A write that starts beyond the right edge shows nothing: the clamped
// cursor must not put its text in column 80.
TEST_F(ScreenTest, WritesBeyondTheRightEdgeAreCutNotClamped) {
  const std::string_view title = "eXit1234567890";
  for (std::size_t i = 0; i < title.size(); ++i)
    WriteAt(72 + static_cast<int>(i), 3, title.substr(i, 1));  // as menu titles are drawn
  EXPECT_EQ(console->TextAt(72, 3, 9), "eXit12345");
  WriteAt(81, 4, "x");
  WriteRealAt(85, 5, 0, 0, 7.0L);
  EXPECT_EQ(console->RowText(4), std::string(80, ' '));
  EXPECT_EQ(console->RowText(5), std::string(80, ' '));
}

TEST_F(ScreenTest, WriteRealAtRightJustifies) {
  WriteRealAt(1, 1, 0, 3, 7.6L);
  EXPECT_EQ(console->TextAt(1, 1, 3), "  8");
  WriteRealAt(1, 2, 0, 3, 100.0L);
  EXPECT_EQ(console->TextAt(1, 2, 3), "100");
  WriteRealAt(1, 3, 1, 3, 1234.25L);
  EXPECT_EQ(console->TextAt(1, 3, 7), "1234.2 ");
  WriteRealAt(1, 4, 1, 9, -2.96f);
  EXPECT_EQ(console->TextAt(1, 4, 9), "     -3.0");
  WriteRealAt(1, 5, 0, 5, 1e20L);
  EXPECT_EQ(console->TextAt(1, 5, 5), "?    ");
}

TEST_F(ScreenTest, ClearRegionShrinksAReversedRectangle) {
  for (int row = 1; row <= 10; ++row) {
    SetColors(kLightGray, kBlack);
    WriteAt(1, row, "xxxxxxxxxxxx");
  }
  SetColors(kWhite, kGreen);
  ClearRegion(10, 5, 4, 8);
  for (int row = 1; row <= 10; ++row) {
    SCOPED_TRACE(row);
    const bool inside = row >= 5 && row <= 8;
    EXPECT_EQ(console->TextAt(3, row, 3), inside ? "x x" : "xxx");
    EXPECT_EQ(console->Attribute(4, row), inside ? 0x2F : 0x07);
  }
}

TEST_F(ScreenTest, FramesDrawOnlyTheBorder) {
  WriteAt(11, 3, "inside");
  DrawFrame(10, 2, 17, 5);
  EXPECT_EQ(console->TextAt(10, 2, 8), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
  EXPECT_EQ(console->TextAt(10, 3, 8), "\xB3inside\xB3");
  EXPECT_EQ(console->TextAt(10, 4, 8), "\xB3      \xB3");
  EXPECT_EQ(console->TextAt(10, 5, 8), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(console->Attribute(17, 5), 0x1E);

  DrawFrame(30, 2, 31, 4);  // two columns wide: no horizontal line
  EXPECT_EQ(console->TextAt(30, 2, 3), "\xDA\xBF ");
  EXPECT_EQ(console->TextAt(30, 3, 3), "\xB3\xB3 ");
  EXPECT_EQ(console->TextAt(30, 4, 3), "\xC0\xD9 ");

  DrawDoubleFrame(40, 2, 43, 4);
  EXPECT_EQ(console->TextAt(40, 2, 4), "\xC9\xCD\xCD\xBB");
  EXPECT_EQ(console->TextAt(40, 3, 4), "\xBA  \xBA");
  EXPECT_EQ(console->TextAt(40, 4, 4), "\xC8\xCD\xCD\xBC");
}

std::string BarColumn(const MemoryConsole& console, int column, int y1, int y2) {
  std::string bar;
  for (int y = y1; y <= y2; ++y) bar += static_cast<char>(console.CellAt(column, y).character);
  return bar;
}

TEST_F(ScreenTest, ScrollFrameThumbAndArrows) {
  DrawScrollFrame(5, 3, 40, 23, 50);
  EXPECT_EQ(console->TextAt(5, 3, 38), "\xDA" + std::string(34, '\xC4') + "\xC2\xC4\xBF");
  EXPECT_EQ(console->TextAt(5, 23, 38), "\xC0" + std::string(34, '\xC4') + "\xC1\xC4\xD9");
  EXPECT_EQ(console->TextAt(40, 12, 3), "\xB3\xB0\xB3");
  // 3 + 1 + (50 * 18) / 100 = 13
  const std::string expected =
      "\xC4\x1E" + std::string(8, '\xB0') + "\xDB" + std::string(8, '\xB0') + "\x1F\xC4";
  EXPECT_EQ(BarColumn(*console, 41, 3, 23), expected);
  EXPECT_EQ(console->Attribute(41, 13), 0x4F);  // white on red
  EXPECT_EQ(console->Attribute(40, 13), 0x1E);  // frame in the caller's colours
  std::uint8_t foreground = 0, background = 0;
  GetColors(foreground, background);
  EXPECT_EQ(foreground, kYellow);
  EXPECT_EQ(background, kBlue);

  DrawScrollFrame(5, 3, 40, 23, 0);  // thumb under the up arrow
  EXPECT_EQ(BarColumn(*console, 41, 4, 22), "\x1E" + std::string(17, '\xB0') + "\x1F");
  DrawScrollFrame(5, 3, 40, 23, 100);  // thumb under the down arrow
  EXPECT_EQ(BarColumn(*console, 41, 4, 22), "\x1E" + std::string(17, '\xB0') + "\x1F");
}

TEST_F(ScreenTest, OpenWindowTitleRunAndColours) {
  OpenWindow(20, 5, 40, 9, kLightRed, kWhite, kYellow, kBlack, "Yes/No");
  EXPECT_EQ(console->TextAt(20, 5, 21), "\xC9[ Yes/No ]" + std::string(9, '\xCD') + "\xBB");
  for (int x = 21; x <= 30; ++x) EXPECT_EQ(console->Attribute(x, 5), 0x0F) << x;
  EXPECT_EQ(console->Attribute(20, 5), 0x0C);
  EXPECT_EQ(console->Attribute(31, 5), 0x0C);
  EXPECT_EQ(console->TextAt(20, 7, 21), "\xBA" + std::string(19, ' ') + "\xBA");
  EXPECT_EQ(console->Attribute(25, 7), 0x0C);
  std::uint8_t foreground = 0, background = 0;
  GetColors(foreground, background);
  EXPECT_EQ(foreground, kYellow);
  EXPECT_EQ(background, kBlack);

  OpenWindow(1, 1, 80, 3, kWhite, kWhite, kWhite, kBlue, std::string(100, 'T'));
  EXPECT_EQ(console->TextAt(2, 1, 79), "[ " + std::string(77, 'T'));
}

TEST_F(ScreenTest, RecolorCellsKeepsTheCharacters) {
  WriteAt(10, 4, "row text");
  RecolorCells(10, 4, 3, kBlack, kLightGray);
  EXPECT_EQ(console->TextAt(10, 4, 8), "row text");
  EXPECT_EQ(console->Attribute(10, 4), 0x70);
  EXPECT_EQ(console->Attribute(12, 4), 0x70);
  EXPECT_EQ(console->Attribute(13, 4), 0x1E);
  RecolorCells(75, 4, 200, kWhite, kRed);  // stops at the edge of the row
  EXPECT_EQ(console->Attribute(80, 4), 0x4F);
  EXPECT_EQ(console->Attribute(1, 5), 0x07);
}

TEST_F(ScreenTest, SavedScreensComeBackInReverseOrder) {
  WriteAt(1, 1, "first");
  GotoXY(7, 8);
  SaveScreen();
  SetColors(kWhite, kRed);
  WriteAt(1, 1, "second");
  GotoXY(9, 10);
  SaveScreen();
  SetColors(kBlack, kGreen);
  WriteAt(1, 1, "third!");

  std::uint8_t foreground = 0, background = 0;
  RestoreScreen();
  EXPECT_EQ(console->TextAt(1, 1, 6), "second");
  EXPECT_EQ(console->Attribute(1, 1), 0x4F);
  EXPECT_EQ(WhereX(), 9);
  EXPECT_EQ(WhereY(), 10);
  GetColors(foreground, background);
  EXPECT_EQ(foreground, kWhite);
  EXPECT_EQ(background, kRed);

  RestoreScreen();
  EXPECT_EQ(console->TextAt(1, 1, 6), "first ");
  EXPECT_EQ(WhereX(), 7);
  EXPECT_EQ(WhereY(), 8);
  GetColors(foreground, background);
  EXPECT_EQ(foreground, kYellow);
  EXPECT_EQ(background, kBlue);

  RestoreScreen();  // empty stack: nothing
  EXPECT_EQ(console->TextAt(1, 1, 6), "first ");
}

// The guards give back what they found however their scope ends; nested,
// each gives back its own.
TEST_F(ScreenTest, SavedScreenAndColorsComeBackWhenTheScopeEndsByAnException) {
  WriteAt(1, 1, "before");
  GotoXY(4, 5);
  try {
    const SavedColors colors;
    const SavedScreen saved;
    SetColors(kWhite, kRed);
    WriteAt(1, 1, "pop-up");
    {
      const SavedScreen inner;
      WriteAt(1, 1, "inner!");
    }
    EXPECT_EQ(console->TextAt(1, 1, 6), "pop-up");
    throw std::runtime_error("the screen ends");
  } catch (const std::runtime_error&) {}
  EXPECT_EQ(console->TextAt(1, 1, 6), "before");
  EXPECT_EQ(console->Attribute(1, 1), 0x1E);
  EXPECT_EQ(WhereX(), 4);
  EXPECT_EQ(WhereY(), 5);
  std::uint8_t foreground = 0, background = 0;
  GetColors(foreground, background);
  EXPECT_EQ(foreground, kYellow);
  EXPECT_EQ(background, kBlue);
  RestoreScreen();  // the stack is empty again: nothing changes
  EXPECT_EQ(console->TextAt(1, 1, 6), "before");
}

TEST_F(ScreenTest, SaveWithoutMemorySavesNothing) {
  WriteAt(1, 1, "older");
  SaveScreen();
  WriteAt(1, 1, "newer");
  {
    ScopedMemoryBudget budget(100);
    SaveScreen();  // refused silently
  }
  WriteAt(1, 1, "newest");
  RestoreScreen();  // pops the older entry
  EXPECT_EQ(console->TextAt(1, 1, 6), "older ");
}

// A pop-up whose save found no memory gives back nothing when it closes: the
// screen saved by the pop-up beneath it stays that one's.
TEST_F(ScreenTest, AGuardWhoseSaveFoundNoMemoryRestoresNothing) {
  WriteAt(1, 1, "screen");
  {
    const SavedScreen outer;
    WriteAt(1, 1, "outer ");
    {
      ScopedMemoryBudget budget(100);
      const SavedScreen inner;
      WriteAt(1, 1, "inner ");
    }
    EXPECT_EQ(console->TextAt(1, 1, 6), "inner ");
  }
  EXPECT_EQ(console->TextAt(1, 1, 6), "screen");
}

TEST_F(ScreenTest, WriteRepeatedLeavesTheCursor) {
  GotoXY(78, 6);
  WriteRepeated('=', 5);
  EXPECT_EQ(console->TextAt(77, 6, 4), " ===");
  EXPECT_EQ(console->TextAt(1, 7, 2), "  ");
  EXPECT_EQ(WhereX(), 78);
}

}  // namespace
}  // namespace pn
