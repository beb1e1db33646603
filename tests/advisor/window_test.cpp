// The wait box and the advisor window, on the in-memory console.
#include <gtest/gtest.h>

#include "advisor/advisor_window.h"
#include "platform/memory_console.h"
#include "support/screen_toolkit.h"
#include "tests/advisor/advisor_fixture.h"
#include "tests/support/temp_drive.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn::test {
namespace {

// A screen to come back to: a letter per row in some colour pair.
void PaintBackground() {
  for (int row = 1; row <= 25; ++row) {
    SetColors(static_cast<std::uint8_t>(row % 16), static_cast<std::uint8_t>(row % 8));
    WriteAt(1, row, std::string(80, static_cast<char>('a' + row % 26)));
  }
}

// Missing data: one line per choice, more than the window's 18 rows.
void BuildLongAdvice(OpenModelBuilder& model) {
  model.Limited("  a", "Speed", FactorType::HV, 100, 0, 100);
  model.Limited("  b", "Price", FactorType::LV, 100, 0, 100);
  for (int i = 0; i < 24; ++i) {
    const std::string code = std::string("  ") + static_cast<char>('A' + i);
    Choice& choice = model.AddChoice(code, "CHOICE " + std::string(1, static_cast<char>('A' + i)));
    model.Value(choice, "  a", static_cast<float>(90 - i));
  }
}

class AdvisorWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::StartScreenToolkit();
    PaintBackground();
  }
  void TearDown() override { ScreenExit(); }

  ScopedMemoryConsole console;
  OpenModelBuilder model;
};

TEST_F(AdvisorWindow, ShowsTheReflowedAdviceAndRestoresTheScreenOnEsc) {
  BuildLongAdvice(model);
  const MemoryConsole& screen = *console;
  std::vector<std::string> before;
  for (int row = 1; row <= 25; ++row) before.push_back(screen.RowText(row));
  const std::uint8_t attributeBefore = screen.Attribute(40, 12);
  const std::vector<std::string> advice = ReflowedAdvice();
  ASSERT_GE(advice.size(), 18u);

  bool checked = false;
  console->Then([&](const MemoryConsole& s) {
    checked = true;
    EXPECT_EQ(s.TextAt(33, 5, 13), " PND ADVISOR ");
    EXPECT_EQ(s.Foreground(33, 5), kYellow);
    EXPECT_EQ(s.Background(33, 5), kLightGray);
    // Frame with the scroll bar glued to its right side.
    EXPECT_EQ(s.TextAt(1, 6, 1), "\xDA");
    EXPECT_EQ(s.TextAt(78, 6, 1), "\xC2");
    EXPECT_EQ(s.TextAt(80, 6, 1), "\xBF");
    EXPECT_EQ(s.TextAt(1, 25, 1), "\xC0");
    EXPECT_EQ(s.TextAt(79, 7, 1), "\x1E");
    EXPECT_EQ(s.TextAt(79, 24, 1), "\x1F");
    EXPECT_EQ(s.Foreground(1, 6), kWhite);
    EXPECT_EQ(s.Background(1, 6), kLightGray);
    // The re-flowed advice from its first row, one row per line of the box.
    EXPECT_EQ(s.TextAt(2, 7, 31), "Your first Choice CHOICE A Only");
    for (int row = 7; row <= 24; ++row) {
      std::string line = advice[row - 7];
      line.resize(76, ' ');
      EXPECT_EQ(s.TextAt(2, row, 76), line) << "row " << row;
      EXPECT_EQ(s.TextAt(77, row, 1), " ") << "rows hold at most 75 characters";
    }
    // Cursor row in white on black across the box, the others yellow on grey.
    EXPECT_EQ(s.Foreground(2, 7), kWhite);
    EXPECT_EQ(s.Background(77, 7), kBlack);
    EXPECT_EQ(s.Foreground(2, 8), kYellow);
    EXPECT_EQ(s.Background(77, 8), kLightGray);
  });
  console->Key(key::kEsc);
  runAdvisor();

  EXPECT_TRUE(checked);
  EXPECT_TRUE(console->ScriptDone());
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen.RowText(row), before[row - 1]);
  EXPECT_EQ(screen.Attribute(40, 12), attributeBefore);
  EXPECT_EQ(scoreList(), nullptr);
}

TEST_F(AdvisorWindow, ScrollsThroughTheLinesAndIgnoresOtherKeys) {
  BuildLongAdvice(model);
  const std::vector<std::string> rows = ReflowedAdvice();
  ASSERT_GT(rows.size(), 36u) << "the advice should fill more than two pages";

  auto rowAt = [](const MemoryConsole& s, int screenRow) {
    const std::string text = s.TextAt(2, screenRow, 76);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  };
  auto trimmed = [](std::string text) { return text.substr(0, text.find_last_not_of(' ') + 1); };
  console
      ->Key(key::kPgDn, true)  // the second page, cursor on its first line
      .Then([&](const MemoryConsole& s) {
        EXPECT_EQ(rowAt(s, 7), trimmed(rows[18]));
        EXPECT_EQ(s.Background(2, 7), kBlack);
      })
      .Text("x")  // not a key of the window: nothing closes
      .Key(key::kEnter)
      .Key(key::kDown, true)
      .Then([&](const MemoryConsole& s) {
        EXPECT_EQ(rowAt(s, 7), trimmed(rows[18]));
        EXPECT_EQ(s.Background(2, 8), kBlack);
        EXPECT_EQ(s.Background(2, 7), kLightGray);
      })
      .Key(key::kPgUp, true)
      .Then([&](const MemoryConsole& s) { EXPECT_EQ(rowAt(s, 7), trimmed(rows[0])); })
      .Key(key::kEsc);
  runAdvisor();
  EXPECT_TRUE(console->ScriptDone());
}

TEST_F(AdvisorWindow, ClosesOnAClickAboveTheFrameOnly) {
  BuildLongAdvice(model);
  struct Case {
    int column, row;
    bool closes;
  } cases[] = {{1, 1, true},   {40, 5, true},   {79, 3, true},
               {10, 6, false}, {10, 12, false}, {79, 15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "click at " << c.column << ", " << c.row);
    console->Click(c.column, c.row);
    if (!c.closes) {
      console->Then(
          [](const MemoryConsole& s) { EXPECT_EQ(s.TextAt(33, 5, 13), " PND ADVISOR "); });
      console->Key(key::kEsc);
    }
    runAdvisor();
    EXPECT_TRUE(console->ScriptDone());
    EXPECT_EQ(console->TextAt(33, 5, 13), std::string(13, 'f'));  // the screen is back
  }
}

TEST_F(AdvisorWindow, F1OpensTheAdvisorsHelpAndComesBackToTheWindow) {
  testing::TempDrive drive;
  drive.WriteFile("hlp/000INDEX.DOC", "The index\r\n");
  drive.WriteFile("hlp/ADVISOR.DOC", "About the advisor\r\n");
  BuildLongAdvice(model);
  std::string windowBefore;
  std::string page;
  std::string windowAfter;
  console->Key(key::kDown, true)
      .Then([&](const MemoryConsole& s) { windowBefore = s.Region(1, 5, 80, 25); })
      .Key(key::kF1, true)
      .Then([&](const MemoryConsole& s) { page = s.TextAt(20, 12, 17); })
      .Key(key::kEsc)
      .Then([&](const MemoryConsole& s) { windowAfter = s.Region(1, 5, 80, 25); })
      .Key(key::kDown, true)
      .Then([&](const MemoryConsole& s) {
        EXPECT_EQ(s.Background(2, 9), kBlack) << "the window still scrolls after help";
      })
      .Key(key::kEsc);
  runAdvisor();
  EXPECT_TRUE(console->ScriptDone());
  EXPECT_EQ(page, "About the advisor");
  EXPECT_EQ(windowAfter, windowBefore);
  EXPECT_EQ(console->TextAt(33, 5, 13), std::string(13, 'f'));  // closed: the screen is back
}

TEST_F(AdvisorWindow, AnEmptyAdviceListStillShowsAndCloses) {
  RowList nothing;
  InitList(nothing);
  console->Key(key::kDown, true).Key(key::kEsc);
  showAdvice(nothing);
  EXPECT_TRUE(console->ScriptDone());
  EXPECT_EQ(console->TextAt(33, 5, 13), " PND ADVISOR ");
  EXPECT_EQ(console->TextAt(2, 7, 76), std::string(76, ' '));
}

TEST_F(AdvisorWindow, WaitBoxAndProgressIndicator) {
  const int presentsBefore = console->Presents();
  showWaitBox();
  const MemoryConsole& s = *console;
  EXPECT_EQ(s.Presents(), presentsBefore + 1) << "the box must reach the display before the run";
  EXPECT_EQ(s.TextAt(20, 11, 1), "\xDA");
  EXPECT_EQ(s.TextAt(60, 15, 1), "\xD9");
  EXPECT_EQ(s.Foreground(20, 11), kWhite);
  EXPECT_EQ(s.Background(20, 11), kRed);
  EXPECT_EQ(s.TextAt(33, 12, 14), "Analysing Data");
  EXPECT_EQ(s.TextAt(33, 14, 13), "  Please Wait");
  EXPECT_EQ(s.Background(40, 14), kRed);
  // The shadow shows to the right of the box and below it.
  EXPECT_EQ(s.TextAt(61, 12, 1), "\xB0");
  EXPECT_EQ(s.TextAt(21, 16, 41), std::string(41, '\xB0'));
  EXPECT_EQ(s.Foreground(61, 16), kDarkGray);
  EXPECT_EQ(s.Background(61, 16), kBlack);
  EXPECT_EQ(s.TextAt(20, 16, 1), "q");  // the background, untouched
  EXPECT_EQ(s.TextAt(62, 12, 1), "m");
  std::string pattern;
  for (int i = 0; i < 12; ++i) pattern += "\xDC\xDF";
  EXPECT_EQ(s.TextAt(28, 13, 24), pattern);
  EXPECT_EQ(s.Foreground(28, 13), kWhite);
  EXPECT_EQ(s.Background(51, 13), kBlack);
  EXPECT_EQ(s.TextAt(52, 13, 1), " ");

  // 25 positions with a flipping half block: the second pass runs in the other phase.
  for (int i = 0; i < 25; ++i) advanceProgress();
  EXPECT_EQ(s.TextAt(28, 13, 24), pattern);
  EXPECT_EQ(s.TextAt(52, 13, 1), "\xDC");
  advanceProgress();
  advanceProgress();
  EXPECT_EQ(s.TextAt(28, 13, 3), "\xDF\xDC\xDC");
}

}  // namespace
}  // namespace pn::test
