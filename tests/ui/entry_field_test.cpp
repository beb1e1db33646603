#include "ui/entry_field.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/memory_console.h"
#include "support/screen_toolkit.h"
#include "ui/colors.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn {
namespace {

class EntryFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::StartScreenToolkit();
    // Yellow on black is the attribute 0x0E that the cursor test expects inside the field.
    SetColors(kYellow, kBlack);
  }
  void TearDown() override { ScreenExit(); }

  std::string Field(int column, int row, int width) { return console->TextAt(column, row, width); }

  ScopedMemoryConsole console;
};

// Each case starts a field 10 wide at column 5, row 3. Text shorter than the width comes back
// padded with blanks, in the buffer as on the screen, and an exhausted script shows that the field
// ended on the expected key and not earlier.
TEST_F(EntryFieldTest, TypingAndEditingKeys) {
  struct Case {
    const char* name;
    const char* initial;
    std::function<void(MemoryConsole&)> script;
    const char* result;  // the buffer, padded to the width
    std::uint8_t key;
    int endPosition;
  };
  // Positions count from 0. End goes behind the last character, but in a full field it stays on
  // position 9, since position 10 would already end the field.
  const Case cases[] = {
      {"insert at start", "bc", [](MemoryConsole& c) { c.Text("a").Key(key::kEnter); },
       "abc       ", key::kEnter, 1},
      {"end then type", "ab",
       [](MemoryConsole& c) { c.Key(key::kEnd, true).Text("c").Key(key::kTab); }, "abc       ",
       key::kTab, 3},
      {"end in a blank field", "", [](MemoryConsole& c) { c.Key(key::kEnd, true).Key(key::kEsc); },
       "          ", key::kEsc, 0},
      {"end on an occupied last position", "abcdefghij",
       [](MemoryConsole& c) { c.Key(key::kEnd, true).Key(key::kEsc); }, "abcdefghij", key::kEsc, 9},
      {"backspace and delete", "abcd",
       [](MemoryConsole& c) {
         // Two steps right stand on "c"; Backspace removes "b" and steps back to 1, then Del
         // removes "c" there, which leaves "ad".
         c.Key(key::kRight, true)
             .Key(key::kRight, true)
             .Key(key::kBackspace)
             .Key(key::kDel, true)
             .Key(key::kEnter);
       },
       "ad        ", key::kEnter, 1},
      {"backspace at 0 does nothing", "ab",
       [](MemoryConsole& c) { c.Key(key::kBackspace).Key(key::kEnter); }, "ab        ", key::kEnter,
       0},
      {"ctrl+y deletes to the end", "abcdef",
       [](MemoryConsole& c) {
         c.Key(key::kRight, true).Key(key::kRight, true).Key(25).Key(key::kEnter);
       },
       "ab        ", key::kEnter, 2},
      {"home and left", "xyz",
       [](MemoryConsole& c) {
         // Left at position 0 stays there, so "w" goes in front and the position ends at 1.
         c.Key(key::kEnd, true)
             .Key(key::kHome, true)
             .Key(key::kLeft, true)
             .Text("w")
             .Key(key::kEnter);
       },
       "wxyz      ", key::kEnter, 1},
      {"other extended keys end the field", "ab", [](MemoryConsole& c) { c.Key(key::kDown, true); },
       "ab        ", key::kDown, 0},
      {"non-printable characters are ignored", "ab",
       [](MemoryConsole& c) { c.Key(1).Key(200).Key(key::kEnter); }, "ab        ", key::kEnter, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text<12> buffer;
    Assign(c.initial, buffer);
    c.script(*console);
    EXPECT_EQ(TextField(buffer, 10, 5, 3), c.key);
    EXPECT_EQ(buffer.view(), c.result);
    EXPECT_EQ(Field(5, 3, 10), std::string(c.result));
    EXPECT_EQ(Entry().endPosition, c.endPosition);
    EXPECT_TRUE(console->ScriptDone());
  }
}

// A full text field takes no more: what is typed past its end, or inserted
// into it when its last position is taken, is refused with a tone, and the
// field stays open for the key that ends it, so nothing typed goes on into
// whatever the caller opens next.
TEST_F(EntryFieldTest, AFullTextFieldRefusesMoreAndStaysOpen) {
  struct Case {
    const char* name;
    const char* initial;
    int start;
    bool insert;
    const char* typed;
    const char* result;
    int tones;
    int cursorColumn;  // while the field waits for the key that ends it
  };
  const Case cases[] = {
      {"typed past the end", "", 0, true, "abcdefg", "abcde", 2, 6},
      {"overwriting past the end", "", 0, false, "abcdefg", "abcde", 2, 6},
      {"inserted into a full field", "abcde", 0, true, "XY", "abcde", 2, 1},
      {"inserted into a longer text", "0123456789", 2, true, "x", "0123456789", 1, 3},
      {"overwriting inside a full field", "abcde", 1, false, "XY", "aXYde", 0, 4},
      {"inserted where only blanks fall off", "abc", 0, true, "XY", "XYabc", 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text<12> buffer;
    Assign(c.initial, buffer);
    Entry().startPosition = c.start;
    Entry().insertMode = c.insert;
    const int tonesBefore = console->Tones();
    const int cursorColumn = c.cursorColumn;
    console->Text(c.typed)
        .Then([cursorColumn](const MemoryConsole& m) { EXPECT_EQ(m.CursorColumn(), cursorColumn); })
        .Key(key::kEnter);
    EXPECT_EQ(TextField(buffer, 5, 1, 1), key::kEnter);
    EXPECT_EQ(TrimTrailingBlanks(buffer.view()), c.result);
    EXPECT_EQ(console->Tones() - tonesBefore, c.tones);
    EXPECT_TRUE(console->ScriptDone());
  }
  Entry().insertMode = true;
  Entry().startPosition = 0;
}

// Right stops on a text field's last position, which stays open there. A
// number field moved past it ends as if Enter had been pressed (the
// importance column moves on after its third digit).
TEST_F(EntryFieldTest, PastTheLastPositionOnlyANumberFieldEnds) {
  Text<5> buffer;
  Assign("abcde", buffer);
  Entry().startPosition = 4;
  console->Key(key::kRight, true)
      .Then([](const MemoryConsole& c) { EXPECT_EQ(c.CursorColumn(), 5); })
      .Key(key::kBackspace)
      .Key(key::kEsc);
  EXPECT_EQ(TextField(buffer, 5, 1, 1), key::kEsc);
  EXPECT_EQ(std::string(buffer.chars, 5), "abce ");
  EXPECT_EQ(Entry().endPosition, 3);

  Text<4> number;
  Entry().startPosition = 0;
  console->Text("123");
  EXPECT_EQ(NumberField(number, 3, 1, 2), key::kEnter);
  EXPECT_EQ(number.view(), "123");
  EXPECT_EQ(Entry().endPosition, 3);
}

// Inserting into a full number field refuses the digit with the tone instead
// of pushing the last digit off the end.
TEST_F(EntryFieldTest, AFullNumberFieldRefusesAnInsertedDigit) {
  Text<6> number;
  Entry().startPosition = 0;
  Entry().insertMode = true;
  const int tonesBefore = console->Tones();
  console->Text("123").Key(key::kHome, true).Text("98").Key(key::kEnter);
  EXPECT_EQ(NumberField(number, 4, 1, 2), key::kEnter);
  EXPECT_EQ(number.view(), "9123");
  EXPECT_EQ(console->Tones() - tonesBefore, 1);
}

// A paste fills the field as typed text, but never ends it: exit characters
// and control characters in it are skipped, and what does not fit is dropped.
TEST_F(EntryFieldTest, PasteFillsTheFieldAndNeverEndsIt) {
  Text<8> buffer;
  Assign("q", Entry().exitCharacters);
  console
      ->Paste(
          "ab\tq\x19"
          "cdefghijk")
      .Then([](const MemoryConsole& c) {
        EXPECT_EQ(c.TextAt(1, 1, 8), "abcdefgh");
        EXPECT_EQ(c.CursorColumn(), 9);  // behind the last position
        EXPECT_EQ(c.Tones(), 1);         // the rest did not fit
      })
      .Key(key::kEnter);
  EXPECT_EQ(TextField(buffer, 8, 1, 1), key::kEnter);
  EXPECT_EQ(std::string(buffer.chars, 8), "abcdefgh");
  EXPECT_FALSE(Input().pasted);

  // Into the middle of a number: the first entry replaces it.
  Assign("", Entry().exitCharacters);
  Assign("1.5", buffer);
  Entry().startPosition = 1;
  console->Paste("25").Key(key::kEnter);
  EXPECT_EQ(NumberField(buffer, 8, 1, 2), key::kEnter);
  EXPECT_EQ(buffer.view(), "25");
}

// A number field takes a paste up to where the number ends: what follows a
// character it cannot hold (a word, a sign it ends on) is dropped, never
// glued onto the digits before it, and the field stays open.
TEST_F(EntryFieldTest, PasteIntoANumberStopsWhereTheNumberEnds) {
  struct Case {
    const char* pasted;
    const char* exitCharacters;
    const char* number;
  };
  // A typed "-" would end the field when it is an exit character; a pasted one only ends the
  // number. A blank does not end it: "1 200" goes on to "1200", while "12.5 to 30" stops at the
  // "t".
  const Case cases[] = {
      {"12.5 to 30", "", "12.5"},
      {"50-60", "+-", "50"},  // the importance field ends on + and -
      {"7 kg", "", "7"},
      {"1 200", "", "1200"},
  };
  for (const Case& c : cases) {
    Text<10> buffer;
    Assign("99", buffer);
    Assign(c.exitCharacters, Entry().exitCharacters);
    console->Paste(c.pasted).Key(key::kEnter);
    EXPECT_EQ(NumberField(buffer, 10, 1, 1), key::kEnter) << c.pasted;
    EXPECT_EQ(buffer.view(), c.number) << c.pasted;
  }
  Assign("", Entry().exitCharacters);
}

TEST_F(EntryFieldTest, InsTogglesOverwritingForLaterFields) {
  Text<8> buffer;
  Assign("abcd", buffer);
  console->Text("X").Key(key::kEnter);
  TextField(buffer, 5, 1, 1);
  EXPECT_EQ(buffer.view(), "Xabcd");

  console->Key(key::kIns, true)
      .Then([](const MemoryConsole& c) {
        EXPECT_EQ(c.CursorStartLine(), 6);  // underline while overwriting
        EXPECT_TRUE(c.CursorVisible());
      })
      .Text("Y")
      .Key(key::kEnter);
  TextField(buffer, 5, 1, 1);
  EXPECT_EQ(buffer.view(), "Yabcd");
  EXPECT_FALSE(Entry().insertMode);

  console->Then([](const MemoryConsole& c) { EXPECT_EQ(c.CursorStartLine(), 6); })
      .Text("Z")
      .Key(key::kIns, true)
      .Then([](const MemoryConsole& c) {
        EXPECT_EQ(c.CursorStartLine(), 2);  // half block while inserting
        EXPECT_EQ(c.CursorEndLine(), 7);
      })
      .Key(key::kDel, true)
      .Text("W")
      .Key(key::kEnter);
  TextField(buffer, 5, 1, 1);
  EXPECT_EQ(buffer.view(), "ZWbcd");
  EXPECT_TRUE(Entry().insertMode);
}

// A text longer than the field (one from a file) is kept whole: moving
// through it and overwriting inside the field cut nothing.
TEST_F(EntryFieldTest, LongTextIsKeptWhole) {
  Text<12> buffer;
  Assign("0123456789", buffer);
  console->Key(key::kRight, true).Key(key::kEnter);
  TextField(buffer, 6, 1, 1);
  EXPECT_EQ(buffer.view(), "0123456789");
  Entry().insertMode = false;
  console->Text("x").Key(key::kEnter);
  TextField(buffer, 6, 1, 1);
  Entry().insertMode = true;
  EXPECT_EQ(buffer.view(), "x123456789");
}

TEST_F(EntryFieldTest, CursorDuringAndAfterTheField) {
  // A shape that the field does not use itself, so the last two checks show that it was restored.
  SetCursorShape(5, 6);
  Text<6> buffer;
  Assign("ab", buffer);
  console->Key(key::kRight, true)
      .Then([](const MemoryConsole& c) {
        EXPECT_TRUE(c.CursorVisible());
        EXPECT_EQ(c.CursorColumn(), 11);
        EXPECT_EQ(c.CursorRow(), 4);
        EXPECT_EQ(c.Attribute(10, 4), 0x0E);
      })
      .Key(key::kEsc);
  TextField(buffer, 6, 10, 4);
  EXPECT_FALSE(console->CursorVisible());
  EXPECT_EQ(console->CursorRow(), 25);
  EXPECT_EQ(console->CursorColumn(), 1);
  EXPECT_EQ(console->CursorStartLine(), 5);
  EXPECT_EQ(console->CursorEndLine(), 6);
}

TEST_F(EntryFieldTest, UppercaseModeAndExitTables) {
  Text<6> buffer;
  Entry().uppercase = true;
  console->Text("ab").Key(key::kEnter);
  TextField(buffer, 6, 1, 1);
  EXPECT_EQ(buffer.view(), "AB    ");
  Entry().uppercase = false;

  Assign("ab", buffer);
  // The table holds scan codes written as characters. With Left in it, the key ends the field
  // instead of moving the cursor.
  Assign("KM", Entry().exitScanCodes);  // 75 Left, 77 Right
  Assign("/", Entry().exitCharacters);
  console->Key(key::kLeft, true);
  EXPECT_EQ(TextField(buffer, 6, 1, 1), key::kLeft);
  console->Text("/");
  EXPECT_EQ(TextField(buffer, 6, 1, 1), '/');
  // An exit character is returned to the caller and not entered in the text.
  EXPECT_EQ(buffer.view(), "ab    ");
}

// What a caller sets comes back as it was however its scope ends; what Ins
// chose in a field, and where the field ended, stay.
TEST_F(EntryFieldTest, ScopedSettingsComeBackButInsertModeAndEndPositionStay) {
  Assign("K", Entry().exitScanCodes);
  Entry().startPosition = 1;
  Text<6> buffer;
  try {
    const ScopedEntrySettings settings;
    Entry().uppercase = true;
    Entry().startPosition = 0;
    Assign("", Entry().exitScanCodes);
    Assign("/", Entry().exitCharacters);
    console->Key(key::kIns, true).Text("ab").Key(key::kEnter);
    TextField(buffer, 6, 1, 1);
    EXPECT_EQ(buffer.view(), "AB    ");
    throw std::runtime_error("the screen ends");
  } catch (const std::runtime_error&) {}
  EXPECT_FALSE(Entry().uppercase);
  EXPECT_EQ(Entry().startPosition, 1);
  EXPECT_EQ(Entry().exitScanCodes.view(), "K");
  EXPECT_EQ(Entry().exitCharacters.view(), "");
  EXPECT_FALSE(Entry().insertMode);
  EXPECT_EQ(Entry().endPosition, 2);
}

// What was typed before the click stays in the buffer.
TEST_F(EntryFieldTest, MouseClickEndsTheField) {
  Text<6> buffer;
  console->Text("a").Click(40, 20);
  EXPECT_EQ(TextField(buffer, 6, 1, 1), key::kMouseClick);
  EXPECT_TRUE(Input().mouseClick);
  EXPECT_TRUE(Input().extended);
  EXPECT_EQ(buffer.view(), "a     ");
}

// A number field comes back without padding, unlike a text field. The first character entered
// replaces the old number wherever the cursor stands, and blanks are taken out.
TEST_F(EntryFieldTest, NumberFieldReplacesAndRemovesSpaces) {
  Text<10> buffer;
  Assign("150", buffer);
  console->Key(key::kRight, true)
      .Key(key::kRight, true)
      .Text("7")
      .Then([](const MemoryConsole& c) { EXPECT_EQ(c.TextAt(1, 2, 6), "7     "); })
      .Key(key::kEnter);
  EXPECT_EQ(NumberField(buffer, 6, 1, 2), key::kEnter);
  EXPECT_EQ(buffer.view(), "7");

  Assign("", buffer);
  console->Text(" 1 2").Key(key::kEnter);
  NumberField(buffer, 6, 1, 2);
  EXPECT_EQ(buffer.view(), "12");

  Assign("42", buffer);
  // A letter cannot be part of a number, so it ends the field and is returned, with the old number
  // kept.
  console->Text("Q");
  EXPECT_EQ(NumberField(buffer, 6, 1, 2), 'Q');
  EXPECT_FALSE(Input().extended);
  EXPECT_EQ(buffer.view(), "42");

  Assign("3", buffer);
  console->Key(key::kDel, true).Text("-1,5.").Key(key::kEnter);  // the first entry still replaces
  NumberField(buffer, 6, 1, 2);
  // The characters of a number are accepted in this order without a check that they form one.
  EXPECT_EQ(buffer.view(), "-1,5.");
}

TEST_F(EntryFieldTest, EnterNumberRefusesWhatCannotMakeANumberAndSaysWhy) {
  const std::string kLetter = "A number holds only digits, a sign and a point";
  const std::string kComma = "Use a point for decimals: 13.3, not 13,3";
  struct Case {
    const char* name;
    bool refuse;     // rules that refuse and say why
    bool atMostTen;  // a check that takes no number above 10
    std::function<void(MemoryConsole&)> script;
    std::string text;
    std::uint8_t code;
    bool read;
    std::vector<std::string> said;
  };
  const std::vector<Case> cases = {
      {"a letter refused",
       true,
       false,
       [](MemoryConsole& c) { c.Text("1a2").Key(key::kEnter); },
       "12",
       key::kEnter,
       true,
       {kLetter}},
      {"a comma refused",
       true,
       false,
       [](MemoryConsole& c) { c.Text("1,5").Key(key::kEnter); },
       "15",
       key::kEnter,
       true,
       {kComma}},
      {"a pasted comma keeps the field open",
       true,
       false,
       [](MemoryConsole& c) { c.Paste("1,5").Key(key::kEnter).Key(key::kEsc); },
       "1,5",
       key::kEsc,
       false,
       {kComma}},
      {"a number refused by the check is mended",
       true,
       true,
       [](MemoryConsole& c) {
         c.Text("50").Key(key::kEnter).Key(key::kBackspace).Key(key::kEnter);
       },
       "5",
       key::kEnter,
       true,
       {"above 10"}},
      {"Esc takes nothing",
       true,
       false,
       [](MemoryConsole& c) { c.Text("7").Key(key::kEsc); },
       "7",
       key::kEsc,
       false,
       {}},
      // Without rules a letter ends the field, as the factor list's S and F do.
      {"a letter ends it",
       false,
       false,
       [](MemoryConsole& c) { c.Text("1S"); },
       "1",
       'S',
       true,
       {}},
  };
  for (const Case& k : cases) {
    std::vector<std::string> said;
    NumberRules rules;
    if (k.refuse) rules.refused = [&](std::string_view why) { said.emplace_back(why); };
    if (k.atMostTen)
      rules.check = [](float value) { return std::string(value > 10 ? "above 10" : ""); };
    Text<10> buffer;
    Assign("3", buffer);
    k.script(*console);
    const NumberEntry entry = EnterNumber(buffer, 6, 1, 2, rules);
    EXPECT_EQ(buffer.view(), k.text) << k.name;
    EXPECT_EQ(entry.code, k.code) << k.name;
    EXPECT_EQ(entry.read, k.read) << k.name;
    EXPECT_EQ(said, k.said) << k.name;
  }
}

// Only the accent colours differ between the sets; the plain bar is black on light gray in both.
TEST(Colors, ColourAndMonochromeSets) {
  UseMonoSet();
  EXPECT_EQ(AccentColors().foreground, kBlack);
  EXPECT_EQ(AccentColors().background, kLightGray);
  EXPECT_EQ(PlainBarColors().foreground, kBlack);
  EXPECT_EQ(PlainBarColors().background, kLightGray);
  UseColorSet();
  EXPECT_EQ(AccentColors().foreground, kWhite);
  EXPECT_EQ(AccentColors().background, kRed);
  EXPECT_EQ(PlainBarColors().foreground, kBlack);
  EXPECT_EQ(PlainBarColors().background, kLightGray);
}

}  // namespace
}  // namespace pn
