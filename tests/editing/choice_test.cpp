// The choice list on the in-memory console.
#include "editing/choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/data.h"
#include "editing_fixture.h"
#include "shell/screen_protocol.h"
#include "support/temp_drive.h"
#include "ui/colors.h"

namespace pn {
namespace {

// Runs the choice list as a whole. A test fills the open model, queues keys and clicks on the
// console, and Run draws the frame and plays the script until the screen ends. The outcome is read
// from the returned code, the open choices, and jumpCode with jump, which name the choice that a
// data view is to open on.
class ChoiceListTest : public testing::EditingTest {
 protected:
  // "code name" of every choice, in list order.
  static std::vector<std::string> Choices() {
    // Codes are three characters, right-aligned, so the leading blanks belong to the expected
    // strings, as in "  A CAR".
    std::vector<std::string> out;
    for (const Choice* c = OpenChoices().choices; c != nullptr; c = c->next)
      out.push_back(CodeText(c->code) + " " + Trimmed(std::string(c->name.view())));
    return out;
  }
  std::uint8_t Run() {
    DrawChoiceScreenFrame();
    return ChoiceListScreen(jumpCode, jump);
  }
  Code jumpCode;
  // Starting from true lets a later EXPECT_FALSE prove that the screen cleared it, and not that it
  // was never set.
  bool jump = true;  // the screen clears it on entry
};

// COMPLETE is on the screen only while the list runs, so text and colours are captured in a Then
// before the Esc.
TEST_F(ChoiceListTest, FrameRowsAndTheCompleteButtonWhileTheScreenRuns) {
  AddChoice("  A", "CAR");
  AddChoice("  B", "VAN");
  // a accent, y yellow (title), w white on blue (text, frame), f frame colour,
  // h the selected row's name field.
  const MemoryConsole::Legend colours = {
      {0x4F, 'a'}, {0x1E, 'y'}, {0x1F, 'w'}, {0x19, 'f'}, {0x70, 'h'}};
  std::string screen, attributes;
  console->Then([&](const MemoryConsole& c) {
    // The corners give 68 columns by 6 rows, the shape of both expected pictures.
    screen = c.Region(7, 7, 74, 12);
    attributes = c.AttributeMap(7, 7, 74, 12, colours);
  });
  console->Key(key::kEsc);
  Run();
  EXPECT_EQ(screen,
            "                              Choices                       COMPLETE\n"
            "                                                                    \n"
            "┌────────────────────────────────────────────────────────────────┬─┐\n"
            "│  A CAR                                                         │▲│\n"
            "│  B VAN                                                         │▒│\n"
            "│                                                                │░│");
  EXPECT_EQ(attributes,
            "ffffffffffffffffffffffffffffffyyyyyyyfffffffffffffffffffffffaaaaaaaa\n"
            "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff\n"
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n"
            "waaawhhhhhhhhhhhhhhhhhhhhhhhhhwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwaw\n"
            "waaawwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwaw\n"
            "wffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffwaw");
  EXPECT_EQ(console->TextAt(67, 7, 8), "        ");  // the button goes with the screen
}

// No key is needed before the name, because an empty list opens its first row by itself. The
// snapshots are taken before Enter, so the capitals must appear while the name is still being
// typed.
TEST_F(ChoiceListTest, AnEmptyListStartsANewRowWhoseNameIsTypedInCapitals) {
  std::string firstRow, secondRow;
  console->Text("car")
      .Then([&](const MemoryConsole& c) { firstRow = c.TextAt(8, 10, 7); })
      .Key(key::kEnter)
      .Text("van")
      .Then([&](const MemoryConsole& c) { secondRow = c.TextAt(8, 11, 7); })
      .Key(key::kEnter)  // and a third row opens
      .Key(key::kF10, true);
  EXPECT_EQ(Run(), screen_result::kComplete);
  EXPECT_EQ(firstRow, "  A CAR");
  EXPECT_EQ(secondRow, "  B VAN");
  // The third, left blank, is not kept.
  EXPECT_EQ(Choices(), (std::vector<std::string>{"  A CAR", "  B VAN"}));
  EXPECT_FALSE(jump);
}

// A name typed past its 25 characters stays one choice: the rest is refused
// (with the tone) instead of starting the next row.
TEST_F(ChoiceListTest, ANameTooLongStaysOneChoice) {
  console->Text("abcdefghijklmnopqrstuvwxyz1234").Key(key::kEnter).Key(key::kEsc);
  Run();
  EXPECT_EQ(Choices(), std::vector<std::string>{"  A ABCDEFGHIJKLMNOPQRSTUVWXY"});
  EXPECT_EQ(console->Tones(), 5);
}

// The first Enter goes from row 10 to row 11, which is the last, so the second one opens row 12
// with the next code, C.
TEST_F(ChoiceListTest, EnterMovesDownAndOnTheLastRowAppendsAChoice) {
  AddChoice("  A", "CAR");
  AddChoice("  B", "VAN");
  int highlightedRow = 0;
  std::string newRow;
  console->Key(key::kEnter)
      .Then([&](const MemoryConsole& c) {
        // Only the selected row has its name field on light grey. A highlightedRow still 0
        // afterwards means that neither row was selected.
        for (int y = 10; y <= 11; ++y)
          if (c.Background(12, y) == kLightGray) highlightedRow = y;
      })
      .Key(key::kEnter)
      .Text("bus")
      .Then([&](const MemoryConsole& c) { newRow = c.TextAt(8, 12, 7); })
      .Key(key::kEnter)
      .Key(key::kEsc);  // on the next new row: discarded, and the screen ends
  EXPECT_EQ(Run(), key::kEsc);
  EXPECT_EQ(highlightedRow, 11);
  EXPECT_EQ(newRow, "  C BUS");
  EXPECT_EQ(Choices(), (std::vector<std::string>{"  A CAR", "  B VAN", "  C BUS"}));
}

// F4 accepts the name being typed and opens the next row in one stroke. The last Enter leaves an
// empty name, which gets no choice, and the F10 after it then ends the screen.
TEST_F(ChoiceListTest, F4AfterANewNameStartsTheNextChoice) {
  console->Text("one")
      .Key(key::kF4, true)
      .Text("two")
      .Key(key::kF4, true)
      .Text("three")
      .Key(key::kEnter)
      .Key(key::kEnter)  // an empty name ends the appending
      .Key(key::kF10, true);
  EXPECT_EQ(Run(), screen_result::kComplete);
  EXPECT_EQ(Choices(), (std::vector<std::string>{"  A ONE", "  B TWO", "  C THREE"}));
}

// The movement key has to accept TWO before it leaves the row. With two choices Up and PgUp both
// end on the first, so F6 removes ONE, and TWO keeps its code B.
TEST_F(ChoiceListTest, MovementKeysAfterANewNameMoveFromIt) {
  for (std::uint8_t movement : {key::kUp, key::kPgUp}) {
    // Both rounds share one fixture, so the choices of the first must be cleared away before the
    // second.
    ResetOpenModel("NEW");
    // F6 then deletes the choice the key moved to: the first.
    console->Text("one")
        .Key(key::kEnter)
        .Text("two")
        .Key(movement, true)
        .Key(key::kF6, true)
        .Key(key::kEsc);
    EXPECT_EQ(Run(), key::kEsc);
    EXPECT_EQ(Choices(), (std::vector<std::string>{"  B TWO"})) << int{movement};
  }
}

// Help from a row being typed comes back to that row, with what was typed
// so far; F6 on a new row left blank deletes nothing (the row it stood below
// is not the one the user was on).
TEST_F(ChoiceListTest, HelpFromANewRowReturnsToItAndF6ThereDeletesNothing) {
  testing::TempDrive drive;
  drive.WriteFile("hlp/52000.DOC", "About the choices\r\n");
  std::string helpPage, afterHelp;
  console->Text("x1")
      .Key(key::kEnter)
      .Text("x2")
      .Key(key::kEnter)
      .Text("x3")
      .Key(key::kEnter)
      .Text("x")
      .Key(key::kF1, true)
      .Then([&](const MemoryConsole& c) { helpPage = c.TextAt(20, 12, 17); })
      .Key(key::kEsc)
      .Then([&](const MemoryConsole& c) {
        afterHelp = c.TextAt(8, 13, 6) + "|" + std::to_string(c.CursorColumn()) + "," +
                    std::to_string(c.CursorRow());
      })
      .Text("4")
      .Key(key::kEnter)  // a fifth row opens
      .Key(key::kF6, true)
      .Then([&](const MemoryConsole& c) { EXPECT_EQ(c.Background(12, 13), kLightGray); })
      .Key(key::kEsc);
  EXPECT_EQ(Run(), key::kEsc);
  EXPECT_EQ(helpPage, "About the choices");
  EXPECT_EQ(afterHelp, "  D X |13,13");
  EXPECT_EQ(Choices(), (std::vector<std::string>{"  A X1", "  B X2", "  C X3", "  D X4"}));
}

// A click on another row's code while a new name is typed hands that row's
// choice on, not the new one.
TEST_F(ChoiceListTest, AClickOnACodeWhileANewNameIsTypedTakesThatChoice) {
  for (const char* typed : {"car", ""}) {  // the new name kept, or left blank
    ResetOpenModel("NEW");
    AddChoice("  A", "VAN");
    AddChoice("  B", "BUS");
    console->Key(key::kF4, true).Text(typed).Click(9, 10);
    EXPECT_EQ(Run(), screen_result::kOtherDataView) << typed;
    EXPECT_EQ(CodeText(jumpCode), "  A") << typed;
  }
}

// After a delete the highlight stays on its line, and only one thumb stands
// in the scroll bar.
TEST_F(ChoiceListTest, DeleteKeepsTheHighlightsLineAndOneThumb) {
  AddChoice("  A", "A1");
  AddChoice("  B", "B1");
  AddChoice("  C", "C1");
  AddChoice("  D", "D1");
  int thumbs = 0;
  console->Key(key::kDown, true)
      .Key(key::kDown, true)
      .Key(key::kDown, true)
      .Key(key::kF6, true)  // D1: the highlight goes up to C1, the last
      .Then([&](const MemoryConsole& c) {
        for (int row = 10; row <= 21; ++row)
          if (c.TextAt(73, row, 1) == "\xB1") ++thumbs;
      })
      .Key(key::kUp, true)
      .Key(key::kF6, true)  // B1: C1 moves up under the highlight
      .Key(key::kF6, true)  // and goes too
      .Key(key::kEsc);
  Run();
  EXPECT_EQ(thumbs, 1);
  EXPECT_EQ(Choices(), std::vector<std::string>{"  A A1"});
}

// The list hands over through jumpCode and jump: it sets both on leaving, and the data view opens
// on that code and clears jump again.
TEST_F(ChoiceListTest, F5AndAClickOnACodeHandTheChoiceToTheDataView) {
  AddChoice("  A", "CAR");
  AddChoice("  B", "VAN");
  console->Key(key::kDown, true).Key(key::kF5, true);
  EXPECT_EQ(Run(), screen_result::kOtherDataView);
  EXPECT_TRUE(jump);
  EXPECT_EQ(CodeText(jumpCode), "  B");

  // Data (by Choices) then opens on that choice.
  console->Key(key::kEsc);
  DrawDataByChoicesFrame();
  DataByChoicesScreen(jumpCode, jump);
  EXPECT_FALSE(jump);
  EXPECT_EQ(console->TextAt(23, 7, 7), "  B VAN");

  // Codes stand in columns 8 to 10, so this click hits the code on the first row and does in one
  // step what moving there and pressing F5 does.
  console->Click(9, 10);
  EXPECT_EQ(Run(), screen_result::kOtherDataView);
  EXPECT_EQ(CodeText(jumpCode), "  A");
}

// The first F5 has no choice to hand over and must not end the screen. The second comes while AB
// is being typed, so the name has to be stored and its new code A passed on.
TEST_F(ChoiceListTest, F5OnAnEmptyListDoesNothingAndTypingThenStartsAChoice) {
  console->Key(key::kF5, true).Text("ab").Key(key::kF5, true);
  EXPECT_EQ(Run(), screen_result::kOtherDataView);
  EXPECT_EQ(CodeText(jumpCode), "  A");
  EXPECT_EQ(Trimmed(std::string(OpenChoices().choices->name.view())), "AB");
}

// With B gone, the greatest code left is C, so JEEP gets D and not the B that became free.
TEST_F(ChoiceListTest, DeleteTakesTheChoiceWithItsDataAndItsCodeIsNotReused) {
  AddChoice("  A", "CAR");
  AddCell(AddChoice("  B", "VAN"), "  a", 1.0f, 2.0f);
  AddChoice("  C", "BUS");
  console->Key(key::kDown, true)
      .Key(key::kF6, true)
      .Key(key::kF4, true)
      .Text("jeep")
      .Key(key::kEnter)
      .Key(key::kF10, true);
  EXPECT_EQ(Run(), screen_result::kComplete);
  EXPECT_EQ(Choices(), (std::vector<std::string>{"  A CAR", "  C BUS", "  D JEEP"}));
}

// A name of nothing but blanks counts as no name, and having data does not save the choice. F3
// shows that this happens on leaving by a function key too.
TEST_F(ChoiceListTest, BlankNamedChoicesGoWhenTheScreenIsLeft) {
  AddChoice("  A", "CAR");
  AddCell(AddChoice("  B", "     "), "  a", 1.0f, 1.0f);
  console->Key(key::kF3, true);
  EXPECT_EQ(Run(), key::kF3);
  EXPECT_EQ(Choices(), (std::vector<std::string>{"  A CAR"}));
}

// Each click ends the screen with a result of its own: row 3 is the menu bar, and column 70 of row
// 7 lies in the button, which covers columns 67 to 74.
TEST_F(ChoiceListTest, ClicksOnTheMenuBarAndOnComplete) {
  AddChoice("  A", "CAR");
  console->Click(20, 3);
  EXPECT_EQ(Run(), screen_result::kMenuBarClick);
  console->Click(70, 7);
  EXPECT_EQ(Run(), screen_result::kComplete);
}

// Codes count like numbers with the letters as digits and blanks in front: Z is followed by AA, ZZ
// by AAA, and after ZZZ NewChoiceCode returns false.
TEST_F(ChoiceListTest, NewCodesFollowTheGreatestCode) {
  struct Case {
    std::vector<const char*> codes;
    const char* next;  // nullptr: no code left
  };
  const std::vector<Case> cases = {
      {{}, "  A"},      {{"  C", "  A"}, "  D"},  // the greatest, not the last
      {{"  Z"}, " AA"}, {{" ZZ", "  B"}, "AAA"}, {{"ZZZ"}, nullptr},
  };
  for (const Case& c : cases) {
    ResetOpenModel("NEW");
    for (const char* code : c.codes) AddChoice(code, "X");
    Code code;
    if (c.next == nullptr) {
      EXPECT_FALSE(NewChoiceCode(code));
    } else {
      // ASSERT, because after a failure there is no new code to compare.
      ASSERT_TRUE(NewChoiceCode(code));
      EXPECT_EQ(CodeText(code), c.next);
    }
  }
}

// The budget of 0 holds until the end of the test and leaves no memory for the choice that typing
// x would start. No row is opened then, so a single Esc ends the screen.
TEST_F(ChoiceListTest, WithoutMemoryForAChoiceNothingIsAdded) {
  ScopedMemoryBudget budget(0);
  console->Text("x").Key(key::kEsc);
  EXPECT_EQ(Run(), key::kEsc);
  EXPECT_EQ(OpenChoices().choices, nullptr);
}

}  // namespace
}  // namespace pn
