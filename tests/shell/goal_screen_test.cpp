#include "shell/goal_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/pncase.h"
#include "platform/memory.h"
#include "platform/memory_console.h"
#include "shell/frame.h"
#include "shell/hot_keys.h"
#include "support/frame_fixture.h"
#include "support/temp_drive.h"
#include "ui/block_stack.h"
#include "ui/colors.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn {
namespace {

class GoalScreenTest : public testing::FrameFixture {
 protected:
  // Appends through a pointer to the link to fill next: first the list head, then the next field
  // of the line just added, which needs no special case for the first line. It overwrites the
  // head, so call it only while the model has no goal lines.
  static void AddGoalLines(int count) {
    GoalLine** link = &OpenModel().goalLines;
    for (int i = 1; i <= count; ++i) {
      GoalLine* line = NewRecord<GoalLine>();
      SetField(line->text, "goal " + std::to_string(i));
      *link = line;
      link = &line->next;
    }
  }
  // Returns the texts in list order. Trailing blanks are cut, so blanks typed at the end of a line
  // don't show in a comparison.
  static std::vector<std::string> GoalTexts() {
    std::vector<std::string> texts;
    for (const GoalLine* line = OpenModel().goalLines; line != nullptr; line = line->next) {
      texts.emplace_back(TrimTrailingBlanks(line->text.view()));
    }
    return texts;
  }
  static std::string Trimmed(std::string_view text) {
    return std::string(TrimTrailingBlanks(text));
  }
};

TEST_F(GoalScreenTest, GoalScreenShowsTitleAndTheFirstSevenGoalLines) {
  SetField(OpenModel().title, "Choosing a family car");
  AddGoalLines(9);
  DrawGoalScreen();
  const MemoryConsole& c = *console;
  EXPECT_EQ(c.TextAt(38, 8, 4), "Goal");
  EXPECT_EQ(c.TextAt(10, 10, 5), "Model");
  EXPECT_EQ(c.Foreground(10, 10), kYellow);
  EXPECT_EQ(c.TextAt(10, 12, 37), "State Your Mission and Set Your Goals");
  EXPECT_EQ(c.TextAt(18, 10, 21), "Choosing a family car");
  EXPECT_EQ(c.Foreground(18, 10), kWhite);
  // TextAt returns the console's one-byte character codes, not the multi-byte glyphs that Region
  // gives, so frame cells are compared by code.
  EXPECT_EQ(c.TextAt(9, 13, 1), "\xDA");
  EXPECT_EQ(c.TextAt(70, 13, 1), "\xC2");
  EXPECT_EQ(c.TextAt(71, 14, 1), "\x1E");
  EXPECT_EQ(Trimmed(c.TextAt(10, 14, 60)), "goal 1");
  EXPECT_EQ(Trimmed(c.TextAt(10, 20, 60)), "goal 7");
  EXPECT_EQ(c.TextAt(10, 21, 6), "\xC4\xC4\xC4\xC4\xC4\xC4");  // goal 8 is not drawn over the frame

  ClearGoalArea();
  EXPECT_EQ(Trimmed(c.TextAt(10, 14, 60)), "");
  EXPECT_EQ(Trimmed(c.TextAt(18, 10, 39)), "");
}

TEST_F(GoalScreenTest, GoalScreenEditsTheTitleAndEndsOnItsKeys) {
  struct Case {
    const char* name;
    std::function<void(MemoryConsole&)> script;
    std::uint8_t result;
  };
  const std::vector<Case> cases = {
      {"F10 completes", [](MemoryConsole& c) { c.Text("My car").Key(key::kF10, true); }, 4},
      {"Esc", [](MemoryConsole& c) { c.Text("My car").Key(key::kEsc); }, key::kEsc},
      {"F3", [](MemoryConsole& c) { c.Text("My car").Key(key::kF3, true); }, key::kF3},
      {"COMPLETE clicked", [](MemoryConsole& c) { c.Text("My car").Click(70, 8); }, 4},
      {"menu bar clicked", [](MemoryConsole& c) { c.Text("My car").Click(20, 3); }, 3},
      {"menu bar's right end clicked", [](MemoryConsole& c) { c.Text("My car").Click(75, 3); }, 3},
      {"help comes back to the title (here without a page to show)",
       [](MemoryConsole& c) { c.Text("My").Key(key::kF1, true).Text(" car").Key(key::kEsc); },
       key::kEsc},
      {"Alt+F", [](MemoryConsole& c) { c.Text("My car").Key(AltScanCode('F'), true); },
       AltScanCode('F')},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ResetOpenModel("NEW");
    ResetHotKeys();
    DrawGoalScreen();
    k.script(*console);
    EXPECT_EQ(RunGoalScreen(), k.result);
    EXPECT_EQ(Trimmed(OpenModel().title.view()), "My car");
    EXPECT_EQ(console->TextAt(65, 8, 8), "        ");
    EXPECT_EQ(console->Background(18, 10), kBlack);
    EXPECT_TRUE(console->ScriptDone());
  }
  EXPECT_EQ(HotKeys().lastMenuKey, 'F');
}

TEST_F(GoalScreenTest, GoalLinesAreEditedInsertedAndDeleted) {
  AddGoalLines(2);
  DrawGoalScreen();
  std::string buttonWhileRunning;
  std::uint8_t rowColour = 0;
  console->Then([&](const MemoryConsole& c) { buttonWhileRunning = c.TextAt(65, 8, 8); })
      .Key(key::kTab)         // title -> goal lines
      .Key(key::kEnd, true)   // end of "goal 1"
      .Text("!")              // goal 1!
      .Key(key::kDown, true)  // the column (7) is carried to "goal 2"
      .Then([&](const MemoryConsole& c) { rowColour = c.Background(10, 15); })
      .Text("S")            // "goal 2 S": a typed S is text, not Del
      .Key(key::kF4, true)  // a new line at the end
      .Text("three")
      .Key(key::kEnter)     // kept; another new line
      .Key(key::kEnter)     // left empty: discarded
      .Key(key::kUp, true)  // to "goal 2 S"
      .Key(key::kUp, true)  // to "goal 1!"
      .Key(key::kF6, true)  // deleted
      .Key(key::kEsc);
  EXPECT_EQ(RunGoalScreen(), key::kEsc);
  EXPECT_EQ(buttonWhileRunning, "COMPLETE");
  EXPECT_EQ(rowColour, kLightGray);
  // "goal 2" has six characters, so the S typed at offset 7 leaves one blank before it. Del has
  // scan code 83, the same number as 'S'; only the extended flag separates the two.
  EXPECT_EQ(GoalTexts(), (std::vector<std::string>{"goal 2 S", "three"}));
  EXPECT_TRUE(console->ScriptDone());
}

// Leaving a newly added line with Up or Down carries the cursor column, as
// leaving an existing line does.
TEST_F(GoalScreenTest, TheColumnIsCarriedFromANewLineToo) {
  DrawGoalScreen();
  int upColumn = 0, downColumn = 0;
  // The fields start in column 10, so offset 6 is column 16 and offset 3 is column 13. F4 is
  // pressed on "second line", yet the new line goes to the end of the list, after "abcdef"; that
  // is why Up from "xyz" reaches "abcdef".
  console->Key(key::kTab)
      .Text("first line")
      .Key(key::kEnter)
      .Text("second line")
      .Key(key::kEnter)
      .Text("abcdef")
      .Key(key::kUp, true)  // from the new third line to "second line", at 6
      .Then([&](const MemoryConsole& c) { upColumn = c.CursorColumn(); })
      .Key(key::kF4, true)  // another new line
      .Text("xyz")
      .Key(key::kUp, true)
      .Key(key::kDown, true)  // back down from "abcdef" at 3
      .Then([&](const MemoryConsole& c) { downColumn = c.CursorColumn(); })
      .Key(key::kEsc);
  EXPECT_EQ(RunGoalScreen(), key::kEsc);
  EXPECT_EQ(upColumn, 10 + 6);
  EXPECT_EQ(downColumn, 10 + 3);
  EXPECT_EQ(GoalTexts(), (std::vector<std::string>{"first line", "second line", "abcdef", "xyz"}));
}

TEST_F(GoalScreenTest, RightPastAFullGoalLineKeepsTheCursorInsideTheField) {
  AddGoalLines(1);
  SetField(OpenModel().goalLines->text, std::string(60, 'a'));
  DrawGoalScreen();
  int cursorColumn = 0;
  console->Key(key::kTab)
      .Key(key::kEnd, true)    // on the last position, which is occupied
      .Key(key::kRight, true)  // no further: the field stays open
      .Then([&](const MemoryConsole& c) { cursorColumn = c.CursorColumn(); })
      .Text("X")  // a full line takes no more
      .Key(key::kEsc);
  EXPECT_EQ(RunGoalScreen(), key::kEsc);
  EXPECT_EQ(cursorColumn, 10 + 59);  // on the field's last position, not on the frame
  EXPECT_EQ(GoalTexts(), std::vector<std::string>{std::string(60, 'a')});
  EXPECT_EQ(console->Tones(), 1);
}

// Typing past the end of the title or of a goal line is refused: nothing
// goes on into the goal lines or the next line, nothing stored is pushed
// off, and Esc keeps every character the field took.
TEST_F(GoalScreenTest, FullTitleAndGoalLinesTakeNoMore) {
  SetField(OpenModel().title, "Trips");
  AddGoalLines(1);
  SetField(OpenModel().goalLines->text, "Pick a laptop");
  DrawGoalScreen();
  console->Key(key::kEnd, true)
      .Text(std::string(47, 't'))  // 45 fill the title
      .Key(key::kTab)
      .Key(key::kEnd, true)
      .Text(std::string(50, 'g'))  // 47 fill the line
      .Key(key::kEsc);
  EXPECT_EQ(RunGoalScreen(), key::kEsc);
  EXPECT_EQ(Trimmed(OpenModel().title.view()), "Trips" + std::string(45, 't'));
  EXPECT_EQ(GoalTexts(), std::vector<std::string>{"Pick a laptop" + std::string(47, 'g')});
  EXPECT_EQ(console->Tones(), 2 + 3);
}

TEST_F(GoalScreenTest, GoalLineClicksGiveHelpTitleOrComplete) {
  testing::TempDrive drive;
  drive.WriteFile("hlp/51000.DOC", "About the goal\r\n");
  AddGoalLines(3);
  DrawGoalScreen();
  std::string helpTitle, rowEdited;
  // The first Esc closes only the help window, and editing goes on. Row 16 holds the third line,
  // as the first is in row 14. The click picks the row but not the column: X lands at the start
  // although column 12 is offset 2.
  console->Key(key::kTab)
      .Click(75, 3)  // the right end of the menu bar: help
      .Then([&](const MemoryConsole& c) { helpTitle = c.TextAt(20, 12, 14); })
      .Key(key::kEsc)
      .Click(12, 16)  // a goal line: edited there
      .Text("X")
      .Click(30, 10)  // the title: on to the title field
      .Text("T")
      .Key(key::kTab)
      .Click(66, 8);  // COMPLETE
  EXPECT_EQ(RunGoalScreen(), 4);
  EXPECT_EQ(helpTitle, "About the goal");
  EXPECT_EQ(GoalTexts(), (std::vector<std::string>{"goal 1", "goal 2", "Xgoal 3"}));
  EXPECT_EQ(OpenModel().title.view().substr(0, 1), "T");
  EXPECT_TRUE(console->ScriptDone());
}

TEST_F(GoalScreenTest, GoalLineEditorScrollsToTheLinesBelowTheSeventh) {
  AddGoalLines(9);
  DrawGoalScreen();
  std::string lastRow;
  console->Key(key::kTab);
  for (int i = 0; i < 8; ++i) console->Key(key::kDown, true);
  console->Text("Z")
      .Then([&](const MemoryConsole& c) { lastRow = Trimmed(c.TextAt(10, 20, 60)); })
      .Key(key::kEsc);
  EXPECT_EQ(RunGoalScreen(), key::kEsc);
  EXPECT_EQ(lastRow, "Zgoal 9");
  EXPECT_EQ(GoalTexts().back(), "Zgoal 9");
  EXPECT_EQ(GoalTexts()[1], "goal 2");
}

TEST_F(GoalScreenTest, AClickOnTheScrollBarTrackMovesThePageAndStaysOnTheGoalLines) {
  AddGoalLines(9);
  DrawGoalScreen();
  // Row 17 is 3 rows below the first line, and 6 is the distance from the first row to the last.
  // The result counts from 0, so 4 is the fifth line, and typing continues there.
  console->Key(key::kTab)
      .Click(71, 17)  // top := (9 * 3) div 6 = 4
      .Text("Z")
      .Key(key::kEsc);
  EXPECT_EQ(RunGoalScreen(), key::kEsc);
  EXPECT_EQ(GoalTexts()[4], "Zgoal 5");
  EXPECT_EQ(Trimmed(OpenModel().title.view()), "");
  EXPECT_TRUE(console->ScriptDone());
}

TEST_F(GoalScreenTest, TypingIntoAnEmptyGoalStartsTheFirstLineAndEscDiscardsANewOne) {
  DrawGoalScreen();
  // Entering an empty list opens a new line without F4. Esc drops a new line even when it has
  // text, whereas an existing line keeps its edit on Esc.
  console
      ->Key(key::kEnter)  // title -> goal lines
      .Text("Buy")
      .Key(key::kEnter)  // kept: the next new line opens
      .Text("not kept")
      .Key(key::kEsc);  // discarded, and the screen ends with Esc
  EXPECT_EQ(RunGoalScreen(), key::kEsc);
  EXPECT_EQ(GoalTexts(), std::vector<std::string>{"Buy"});
  EXPECT_TRUE(console->ScriptDone());
}

// A paste into a goal without lines starts its first line with the whole
// paste, as typing does.
TEST_F(GoalScreenTest, APasteIntoAnEmptyGoalStartsItsFirstLine) {
  DrawGoalScreen();
  console->Key(key::kTab).Paste("\nPick a laptop").Key(key::kEnter).Key(key::kEsc);
  EXPECT_EQ(RunGoalScreen(), key::kEsc);
  EXPECT_EQ(GoalTexts(), std::vector<std::string>{"Pick a laptop"});
}

TEST_F(GoalScreenTest, AClickThatEndsANewGoalLineKeepsItAndActs) {
  DrawGoalScreen();
  // Unlike Esc, a click keeps the new line before it acts. Tab has already opened a line in the
  // empty list; F4 on it leaves no blank entry behind.
  console->Key(key::kTab).Key(key::kF4, true).Text("new").Click(66, 8);  // COMPLETE
  EXPECT_EQ(RunGoalScreen(), 4);
  EXPECT_EQ(GoalTexts(), std::vector<std::string>{"new"});

  console->Key(key::kTab).Key(key::kF4, true).Text("menu").Click(20, 3);  // the menu bar
  EXPECT_EQ(RunGoalScreen(), 3);
  EXPECT_EQ(GoalTexts(), (std::vector<std::string>{"new", "menu"}));
}

TEST_F(GoalScreenTest, F10OnAGoalLineCompletesTheScreen) {
  AddGoalLines(1);
  DrawGoalScreen();
  console->Key(key::kTab).Text("X").Key(key::kF10, true);
  EXPECT_EQ(RunGoalScreen(), 4);
  EXPECT_EQ(GoalTexts(), std::vector<std::string>{"Xgoal 1"});
  EXPECT_EQ(console->TextAt(65, 8, 8), "        ");
}

TEST_F(GoalScreenTest, NoMemoryForAGoalLineInsertsNothing) {
  DrawGoalScreen();
  console->Key(key::kTab).Key(key::kF4, true).Key(key::kEsc);
  {
    // The budget applies only inside these braces. With nothing to allocate from, neither Tab nor
    // F4 can add a line, and the screen must still accept Esc.
    ScopedMemoryBudget budget(0);
    EXPECT_EQ(RunGoalScreen(), key::kEsc);
  }
  EXPECT_TRUE(GoalTexts().empty());
}
}  // namespace
}  // namespace pn
