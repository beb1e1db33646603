// The two data views and their value routines on the in-memory console.
#include "editing/data.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editing/data2.h"
#include "editing/factor.h"
#include "editing_fixture.h"
#include "shell/screen_protocol.h"
#include "ui/colors.h"

namespace pn {
namespace {

constexpr std::string_view kNotLimited = "--- NOT LIMITED  ---";
const std::string kDim = "8/3", kNormal = "14/3";

// A text right-aligned in a value column.
std::string Right(std::string_view text, std::size_t width = 20) {
  return std::string(width - text.size(), ' ') + std::string(text);
}
// A whole data row from column 4: code and name, value, limits.
std::string RowText(std::string_view label, std::string_view value, std::string_view limits) {
  std::string row(label);
  row.resize(30, ' ');
  return row + std::string(value) + std::string(20 - value.size(), ' ') + " " + std::string(limits);
}

class DataScreenTest : public testing::EditingTest {
 protected:
  // A car model: a limited number, a scale of each kind and a yes/no factor
  // whose rule eliminates a No.
  void BuildCarModel() {
    AddFactor("  a", "PRICE", FactorType::HV, 20.0f, 10.0f, 1);
    AddFactor("  b", "COMFORT", FactorType::S1Hi, 3.0f, 1.0f, 1);
    AddFactor("  c", "LOOKS", FactorType::S2Hi, 5.0f, 1.0f, 1);
    AddFactor("  d", "SUNROOF", FactorType::YN, 1.0f, 1.0f, 1);
    car = &AddChoice("  A", "CAR");
    van = &AddChoice("  B", "VAN");
  }
  std::uint8_t RunByChoices() {
    DrawDataByChoicesFrame();
    return DataByChoicesScreen(jumpCode, jump);
  }
  std::uint8_t RunByFactors() {
    DrawDataByFactorsFrame();
    return DataByFactorsScreen(jumpCode, jump);
  }
  // The row a factor is on in Data (by Choices) of the car model.
  static int RowOf(char factorLetter) { return 11 + (factorLetter - 'a'); }
  static std::string Cell(const Choice& choice, std::string_view factorCode) {
    const DataCell* cell = FindCell(choice, factorCode);
    if (cell == nullptr) return "none";
    return std::to_string(cell->low) + ".." + std::to_string(cell->high);
  }
  // The line of a list highlighted in black on light grey at a column, or 0.
  static int HighlightedLine(const MemoryConsole& c, int column, int from, int to) {
    for (int y = from; y <= to; ++y)
      if (c.Background(column, y) == kLightGray && c.Foreground(column, y) == kBlack) return y;
    return 0;
  }

  Choice* car = nullptr;
  Choice* van = nullptr;
  Code jumpCode;
  bool jump = false;
};

// Colours of the data screens as letters.
const MemoryConsole::Legend kDataColours = {
    {0x3B, 'f'},  // level 1's frame colour (light cyan on cyan)
    {0x3E, 'y'},  // yellow on cyan: titles, headings, names, limits
    {0x3F, 'w'},  // white on cyan: values, the list frame
    {0x38, 'd'},  // dark grey on cyan: the name of a row out of limits
    {0x30, 'k'},  // black on cyan: the item box
    {0x4F, 'a'},  // white on red: accent, row codes, scroll bar
    {0x1F, 'b'},  // white on blue: the item's code
    {0x70, 'h'},  // black on light grey: the highlighted value
};

TEST_F(DataScreenTest, ByChoicesShowsTheChoiceAndARowPerFactorWithItsLimits) {
  BuildCarModel();
  AddCell(*car, "  a", 15.0f, 15.0f);
  AddCell(*car, "  d", 0.0f, 0.0f);  // No, which the rule eliminates
  console->Key(key::kEsc);
  EXPECT_EQ(RunByChoices(), key::kEsc);
  EXPECT_EQ(console->Region(3, 5, 78, 16),
            "                             Data (by Choices)                              \n"
            "      ┌──────────────────────────────────────────────────────────────┐      \n"
            "      │◄ PREV         A CAR                                    NEXT ►│      \n"
            "      └──────────────────────────────────────────────────────────────┘      \n"
            " Factors                               Value                Limits          \n"
            "┌────────────────────────────────────────────────────────────────────────┬─┐\n"
            "│  a PRICE                                   15.000    10.000 -   20.000 │▲│\n"
            "│  b COMFORT                                              Low -     High │▒│\n"
            "│  c LOOKS                                           Vry Poor - Vry Good │░│\n"
            "│  d SUNROOF                                     No                  Yes │░│\n"
            "│                                                                        │░│\n"
            "│                                                                        │░│");
  // The COMPLETE button (columns 71 to 78 of row 5) is gone with the screen.
  EXPECT_EQ(console->AttributeMap(3, 5, 78, 16, kDataColours),
            "fffffffffffffffffffffffffffffyyyyyyyyyyyyyyyyyffffffffffffffffffffffwwwwwwww\n"
            "ffffffkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkffffff\n"
            "ffffffkaaaaaafffffffbbbfyyyyyyyyyyyyyyyyyyyyyyyyyffffffffffffffaaaaaakffffff\n"
            "ffffffkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkffffff\n"
            "fyyyyyyyfffffffffffffffffffffffffffffffyyyyyffffffffffffffffyyyyyyffffffffff\n"
            "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww\n"
            "waaayyyyyyyyyyyyyyyyyyyyyyyyyyyhhhhhhhhhhhhhhhhhhhhfyyyyyyyyyyyyyyyyyyyyfwaw\n"
            "waaayyyyyyyyyyyyyyyyyyyyyyyyyyywwwwwwwwwwwwwwwwwwwwwyyyyyyyyyyyyyyyyyyyyfwaw\n"
            "waaayyyyyyyyyyyyyyyyyyyyyyyyyyywwwwwwwwwwwwwwwwwwwwwyyyyyyyyyyyyyyyyyyyyfwaw\n"
            "waaadddddddddddddddddddddddddddwwwwwwwwwwwwwwwwwwwwfyyyyyyyyyyyyyyyyyyyyfwaw\n"
            "wffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffwaw\n"
            "wffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffwaw");
}

TEST_F(DataScreenTest, NumbersAreEnteredAsLowAndHighAndShownAsOneNumberOrARange) {
  struct Case {
    const char* low;
    const char* high;  // nullptr: Enter keeps what the High field offers
    std::string stored, shown;
  };
  const std::vector<Case> cases = {
      {"5", nullptr, "5.000000..5.000000", Right("5.000")},
      {"5", "5", "5.000000..5.000000", Right("5.000")},
      {"8", "2", "2.000000..8.000000", "    2.000 -    8.000"},
      {"1.5", "3", "1.500000..3.000000", "    1.500 -    3.000"},
  };
  for (const Case& k : cases) {
    ResetOpenModel("NEW");
    BuildCarModel();
    std::string highField;
    int cursorAfter = 0;
    console->Key(key::kEnter).Text(k.low).Key(key::kEnter).Then([&](const MemoryConsole& c) {
      highField = c.TextAt(34, 11, 20);
    });
    if (k.high != nullptr) console->Text(k.high);
    console->Key(key::kEnter)
        .Then([&](const MemoryConsole& c) { cursorAfter = HighlightedLine(c, 40, 11, 14); })
        .Key(key::kEsc);
    RunByChoices();
    EXPECT_EQ(Trimmed(highField), "High :     " + std::string(k.low)) << k.low;
    EXPECT_EQ(Cell(*car, "  a"), k.stored);
    EXPECT_EQ(console->TextAt(34, 11, 20), k.shown);
    EXPECT_EQ(cursorAfter, 12) << "the cursor moves down after an edit";
  }
}

TEST_F(DataScreenTest, ATypedDigitOpensTheLowFieldWithIt) {
  BuildCarModel();
  AddCell(*car, "  a", 150.0f, 150.0f);
  std::string field;
  console->Key('7')
      .Then([&](const MemoryConsole& c) { field = c.TextAt(34, 11, 20); })
      .Key(key::kEnter)
      .Key(key::kEnter)
      .Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(field, "Low  :     7        ");
  EXPECT_EQ(Cell(*car, "  a"), "7.000000..7.000000");

  // A sign opens it too, so a negative number keeps its sign.
  console->Key(key::kF8, true).Text("-12").Key(key::kEnter).Key(key::kEnter).Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(Cell(*van, "  a"), "-12.000000..-12.000000");
}

TEST_F(DataScreenTest, EscInTheNumberFieldsKeepsWhatTheyOffered) {
  struct Case {
    const char* name;
    std::optional<std::pair<float, float>> before;
    const char* low;  // typed into Low; nullptr: Enter keeps what it offers
    bool toHigh;      // Enter, then Esc in High; otherwise Esc in Low
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"Esc in Low keeps both", std::pair{2.0f, 8.0f}, "9", false, "2.000000..8.000000"},
      {"Esc in High keeps the old high", std::pair{2.0f, 8.0f}, nullptr, true,
       "2.000000..8.000000"},
      {"a new low with the old high, ordered", std::pair{2.0f, 8.0f}, "9", true,
       "8.000000..9.000000"},
      // High offered the low just typed: a value that was single, or none, stays single.
      {"a row without a value", std::nullopt, "20000", true, "20000.000000..20000.000000"},
      {"a single value", std::pair{5.0f, 5.0f}, "7", true, "7.000000..7.000000"},
  };
  for (const Case& k : cases) {
    ResetOpenModel("NEW");
    BuildCarModel();
    if (k.before) AddCell(*car, "  a", k.before->first, k.before->second);
    console->Key(key::kEnter);
    if (k.low != nullptr) console->Text(k.low);
    if (k.toHigh) console->Key(key::kEnter);
    console->Key(key::kEsc).Key(key::kEsc);
    RunByChoices();
    EXPECT_EQ(Cell(*car, "  a"), k.stored) << k.name;
  }
  EXPECT_EQ(console->TextAt(34, 11, 20), Right("7.000"));
}

TEST_F(DataScreenTest, ACharacterThatIsNoPartOfANumberIsRefusedAndSaysWhy) {
  BuildCarModel();
  std::string lowField, lowPrompt, highField, commaPrompt, promptAfter;
  console->Key(key::kEnter)
      .Text("12a")
      .Then([&](const MemoryConsole& c) {
        lowField = c.TextAt(34, 11, 20);
        lowPrompt = Trimmed(c.TextAt(2, 2, 78));
      })
      .Text("3")
      .Key(key::kEnter)
      .Text("b")
      .Then([&](const MemoryConsole& c) { highField = c.TextAt(34, 11, 20); })
      .Key(key::kEnter)
      .Then([&](const MemoryConsole& c) { promptAfter = c.TextAt(1, 2, 80); })
      // A comma decimal: refused with the hint, then mended with a point.
      .Key(key::kF8, true)
      .Key(key::kEnter)
      .Text("13,")
      .Then([&](const MemoryConsole& c) { commaPrompt = Trimmed(c.TextAt(2, 2, 78)); })
      .Text(".25")
      .Key(key::kEnter)
      .Key(key::kEnter)
      .Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(lowField, "Low  :     12       ");
  EXPECT_EQ(lowPrompt, "A number holds only digits, a sign and a point");
  EXPECT_EQ(highField, "High :     123      ");
  EXPECT_EQ(promptAfter, std::string(80, ' ')) << "the prompt line is back as it was";
  EXPECT_EQ(Cell(*car, "  a"), "123.000000..123.000000");
  EXPECT_EQ(commaPrompt, "Use a point for decimals: 13.3, not 13,3");
  EXPECT_EQ(Cell(*car, "  b"), "none") << "nothing typed went on to another row";
  EXPECT_EQ(Cell(*van, "  a"), "13.250000..13.250000");
}

TEST_F(DataScreenTest, AClickAwayFromANumberFieldKeepsTheValue) {
  BuildCarModel();
  AddCell(*car, "  a", 2.0f, 8.0f);
  console->Key(key::kEnter).Text("5").Click(10, 20).Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(Cell(*car, "  a"), "2.000000..8.000000");
  console->Key(key::kEnter).Key(key::kEnter).Text("9").Click(10, 20).Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(Cell(*car, "  a"), "2.000000..8.000000");
}

TEST_F(DataScreenTest, ATextThatIsNoNumberKeepsTheFieldOpenUntilMendedOrLeft) {
  BuildCarModel();
  AddCell(*van, "  a", 2.0f, 8.0f);
  std::string field;
  // "2-8" would be stored as 0: Enter leaves it in the Low field to be mended.
  console->Key(key::kEnter)
      .Text("2-8")
      .Key(key::kEnter)
      .Then([&](const MemoryConsole& c) { field = c.TextAt(34, 11, 20); })
      .Key(key::kBackspace)
      .Key(key::kBackspace)
      .Text("8")
      .Key(key::kEnter)
      .Key(key::kEnter)
      .Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(field, "Low  :     2-8      ");
  EXPECT_EQ(Cell(*car, "  a"), "28.000000..28.000000");
  // Esc from such a text keeps the value as it was.
  console->Key(key::kF8, true)
      .Key(key::kEnter)
      .Text("1.5.")
      .Key(key::kEnter)
      .Key(key::kEsc)
      .Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(Cell(*van, "  a"), "2.000000..8.000000");
}

TEST_F(DataScreenTest, ANewValueLeftWithEscIsNoValue) {
  BuildCarModel();
  // Price (a number), then Comfort (a rating): Enter and Esc on each.
  console->Key(key::kEnter).Key(key::kEsc);
  console->Key(key::kEnter).Key(key::kEsc).Key(key::kEsc);
  console->Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(Cell(*car, "  a"), "none");
  EXPECT_EQ(Cell(*car, "  b"), "none");
  EXPECT_EQ(car->cells, nullptr);
}

TEST_F(DataScreenTest, YAndNSetAYesNoValueOnlyOnceItHasOne) {
  BuildCarModel();
  std::string picker, dimmedName;
  const int row = RowOf('d');
  console->Key(key::kDown, true)
      .Key(key::kDown, true)
      .Key(key::kDown, true)
      .Key('y')  // no value yet: nothing
      .Key(key::kEnter)
      .Then([&](const MemoryConsole& c) {
        picker = c.TextAt(34, row + 1, 11) + "|" + c.TextAt(35, row + 2, 9) + "|" +
                 c.TextAt(35, row + 3, 9);
      })
      .Key(key::kUp, true)
      .Key(key::kEnter)  // picks No; the pushed Down stays on the last row
      .Then([&](const MemoryConsole& c) { dimmedName = ColorsAt(c, 8, row); })
      .Key('y')
      .Key(key::kEsc);
  RunByChoices();
  // The rule eliminates a No, so the picker starts on Yes.
  EXPECT_EQ(picker, "\xC9[ Yes/No ]|       No|      Yes");
  EXPECT_EQ(dimmedName, kDim);
  EXPECT_EQ(Cell(*car, "  d"), "1.000000..1.000000");
  EXPECT_EQ(console->TextAt(34, row, 20), Right("Yes"));
  EXPECT_EQ(ColorsAt(*console, 8, row), kNormal);
}

TEST_F(DataScreenTest, ScalePickersTakeALowAndAHighRating) {
  BuildCarModel();
  const int row = RowOf('c');
  std::string lowWindow, highWindow;
  int lowStart = 0;
  console->Key(key::kDown, true)
      .Key(key::kDown, true)
      .Key(key::kEnter)
      .Then([&](const MemoryConsole& c) {
        lowWindow = c.TextAt(34, row + 1, 11);
        lowStart = HighlightedLine(c, 36, row + 2, row + 7);
      })
      .Key(key::kDown, true)
      .Key(key::kEnter)  // Poor
      .Then([&](const MemoryConsole& c) { highWindow = c.TextAt(45, row + 1, 11); });
  for (int i = 0; i < 4; ++i) console->Key(key::kDown, true);
  console->Key(key::kEnter).Key(key::kEsc);  // Very Good
  RunByChoices();
  EXPECT_EQ(lowWindow, "\xC9[ Low ]\xCD\xCD\xBB");
  EXPECT_EQ(lowStart, row + 3) << "an empty value starts at the scale's lowest rating";
  EXPECT_EQ(highWindow, "\xC9[ High ]\xCD\xBB");
  EXPECT_EQ(Cell(*car, "  c"), "2.000000..5.000000");
  EXPECT_EQ(console->TextAt(34, row, 20), "     Poor - Vry Good");
}

TEST_F(DataScreenTest, EnterInTheHighWindowKeepsTheOneRatingPickedAsLow) {
  struct Case {
    const char* name;
    char factor;
    std::optional<std::pair<float, float>> before;
    int lowDowns, highDowns;  // moves in the Low and the High window before Enter
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"S2 empty: Poor", 'c', std::nullopt, 1, 0, "2.000000..2.000000"},
      {"S1 empty: High", 'b', std::nullopt, 2, 0, "3.000000..3.000000"},
      {"a range below the new low", 'c', std::pair{2.0f, 3.0f}, 2, 0, "4.000000..4.000000"},
      {"a range above it keeps its high", 'c', std::pair{2.0f, 4.0f}, 0, 0, "2.000000..4.000000"},
      {"moving in High makes a range", 'c', std::nullopt, 1, 2, "2.000000..4.000000"},
  };
  for (const Case& k : cases) {
    ResetOpenModel("NEW");
    BuildCarModel();
    if (k.before) AddCell(*car, std::string("  ") + k.factor, k.before->first, k.before->second);
    for (char f = 'a'; f < k.factor; ++f) console->Key(key::kDown, true);
    console->Key(key::kEnter);
    for (int i = 0; i < k.lowDowns; ++i) console->Key(key::kDown, true);
    console->Key(key::kEnter);
    for (int i = 0; i < k.highDowns; ++i) console->Key(key::kDown, true);
    console->Key(key::kEnter).Key(key::kEsc);
    RunByChoices();
    EXPECT_EQ(Cell(*car, std::string("  ") + k.factor), k.stored) << k.name;
  }
}

TEST_F(DataScreenTest, EscInAPickerKeepsWhatWasStored) {
  struct Case {
    const char* name;
    char factor;
    std::optional<std::pair<float, float>> before;
    std::function<void(MemoryConsole&)> keys;  // in the picker
    std::string stored;
  };
  const auto esc = [](MemoryConsole& c) { c.Key(key::kEsc).Key(key::kEsc); };
  const std::vector<Case> cases = {
      // The rule eliminates a No; the picker starts on Yes, but Esc keeps the No.
      {"a No out of limits", 'd', std::pair{0.0f, 0.0f}, [](MemoryConsole& c) { c.Key(key::kEsc); },
       "0.000000..0.000000"},
      {"an n/a", 'b', std::pair{0.0f, 0.0f}, esc, "0.000000..0.000000"},
      {"a range", 'c', std::pair{2.0f, 3.0f}, esc, "2.000000..3.000000"},
      // Low picked, Esc in High: the High window offered the low.
      {"low picked on an n/a", 'b', std::pair{0.0f, 0.0f},
       [](MemoryConsole& c) { c.Key(key::kDown, true).Key(key::kEnter).Key(key::kEsc); },
       "2.000000..2.000000"},
      {"low picked on a new value", 'c', std::nullopt,
       [](MemoryConsole& c) { c.Key(key::kDown, true).Key(key::kEnter).Key(key::kEsc); },
       "2.000000..2.000000"},
      // Esc in Low, High picked: a new value is the one rating picked.
      {"high picked on a new value", 'c', std::nullopt,
       [](MemoryConsole& c) {
         c.Key(key::kEsc).Key(key::kDown, true).Key(key::kDown, true).Key(key::kEnter);
       },
       "3.000000..3.000000"},
  };
  for (const Case& k : cases) {
    ResetOpenModel("NEW");
    BuildCarModel();
    const std::string code = std::string("  ") + k.factor;
    if (k.before) AddCell(*car, code, k.before->first, k.before->second);
    for (char f = 'a'; f < k.factor; ++f) console->Key(key::kDown, true);
    console->Key(key::kEnter);
    k.keys(*console);
    console->Key(key::kEsc);
    RunByChoices();
    EXPECT_EQ(Cell(*car, code), k.stored) << k.name;
  }
}

TEST_F(DataScreenTest, TheYesNoPickerTakesATypedYOrN) {
  struct Case {
    float before;
    bool moveUp;  // the cursor to No first
    char typed;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {1.0f, false, 'n', "0.000000..0.000000"},  // the cursor on Yes
      {1.0f, true, 'y', "1.000000..1.000000"},   // the cursor on No
      {0.0f, false, 'N', "0.000000..0.000000"},
      {0.0f, false, 'Y', "1.000000..1.000000"},
  };
  for (const Case& k : cases) {
    ResetOpenModel("NEW");
    BuildCarModel();
    AddCell(*car, "  d", k.before, k.before);
    for (int i = 0; i < 3; ++i) console->Key(key::kDown, true);
    console->Key(key::kEnter);
    if (k.moveUp) console->Key(key::kUp, true);
    console->Key(static_cast<std::uint8_t>(k.typed)).Key(key::kEsc);
    RunByChoices();
    EXPECT_EQ(Cell(*car, "  d"), k.stored) << k.typed << " from " << k.before;
  }
  // Another letter picks nothing: the picker stays open for an answer.
  ResetOpenModel("NEW");
  BuildCarModel();
  AddCell(*car, "  d", 0.0f, 0.0f);
  std::string stillOpen;
  for (int i = 0; i < 3; ++i) console->Key(key::kDown, true);
  console->Key(key::kEnter)
      .Key('x')
      .Then([&](const MemoryConsole& c) { stillOpen = c.TextAt(34, RowOf('d') + 1, 11); })
      .Key(key::kEsc)
      .Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(stillOpen, "\xC9[ Yes/No ]");
  EXPECT_EQ(Cell(*car, "  d"), "0.000000..0.000000");
}

TEST_F(DataScreenTest, AnNaRatingIsDimmedAndItsPickerStartsAtLow) {
  BuildCarModel();
  AddCell(*car, "  b", 0.0f, 0.0f);
  const int row = RowOf('b');
  std::string shown, name;
  int start = 0;
  console
      ->Then([&](const MemoryConsole& c) {
        shown = c.TextAt(34, row, 20);
        name = ColorsAt(c, 8, row);
      })
      .Key(key::kDown, true)
      .Key(key::kEnter)
      .Then([&](const MemoryConsole& c) { start = HighlightedLine(c, 36, row + 2, row + 5); })
      .Key(key::kEsc)
      .Key(key::kEsc)
      .Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(shown, Right("n/a"));
  EXPECT_EQ(name, kDim);
  EXPECT_EQ(start, row + 3);  // Low
  EXPECT_EQ(Cell(*car, "  b"), "0.000000..0.000000") << "Esc keeps the n/a";
}

TEST_F(DataScreenTest, ANumberKeptWhenTheFactorTurnsIntoAScaleIsDimmedAndPickedFromTheTop) {
  BuildCarModel();
  Factor& price = *OpenModel().factors;
  AddCell(*car, "  a", 250.0f, 250.0f);
  price.type = FactorType::S1Hi;
  ApplyTypeDefaults(price);
  std::string shown, name;
  int start = 0;
  console
      ->Then([&](const MemoryConsole& c) {
        shown = c.TextAt(34, 11, 20);
        name = ColorsAt(c, 8, 11);
      })
      .Key(key::kEnter)
      .Then([&](const MemoryConsole& c) { start = HighlightedLine(c, 36, 13, 16); })
      .Key(key::kEsc)
      .Key(key::kEsc)
      .Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(shown, std::string(20, ' '));
  EXPECT_EQ(name, kDim);
  EXPECT_EQ(start, 16);  // High
  EXPECT_EQ(Cell(*car, "  a"), "250.000000..250.000000") << "Esc keeps the number";
}

TEST_F(DataScreenTest, ShowValueWritesRatingsByTheirIntegerPart) {
  struct Case {
    FactorType type;
    float low, high;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {FactorType::S1Lo, 2.0f, 2.9f, "   Medium -   Medium"},
      {FactorType::S1Hi, 2.5f, 2.5f, Right("Medium")},
      {FactorType::S2Lo, 1.0f, 4.0f, " Vry Poor -     Good"},
      {FactorType::NY, 0.0f, 0.0f, Right("No")},
      {FactorType::S1Hi, 4.0f, 4.0f, std::string(20, ' ')},    // beyond the scale
      {FactorType::S2Hi, 1e12f, 1e12f, std::string(20, ' ')},  // a number kept from HV
      {FactorType::HV, -2.5f, 1000.0f, "   -2.500 - 1000.000"},
  };
  for (const Case& k : cases) {
    DataCell cell;
    cell.low = k.low;
    cell.high = k.high;
    SetColors(kWhite, kBlack);
    ClearRegion(1, 20, 80, 20);
    ShowValue(34, 20, &cell, true, k.type);
    EXPECT_EQ(Trimmed(console->TextAt(34, 20, 22)), Trimmed(k.shown)) << k.low << " " << k.high;
  }
}

TEST_F(DataScreenTest, NumbersTooWideForTheColumnGiveUpDecimalsNotDigits) {
  struct Case {
    float low, high;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {21500.0f, 999999936.0f, "21500.000 -999999936"},
      {123456.5f, 200000.0f, "123456.50 -200000.00"},
      {36028797018963968.0f, 36028797018963968.0f, "36028797018963968.00"},  // 2^55
      {1.5f, 2147483648.0f, "    1.500 -        ?"},  // no room for the digits
  };
  for (const Case& k : cases) {
    DataCell cell;
    cell.low = k.low;
    cell.high = k.high;
    SetColors(kWhite, kBlack);
    ClearRegion(1, 20, 80, 20);
    ShowValue(34, 20, &cell, true, FactorType::HV);
    // Column 54, between the Value and Limits columns, stays blank.
    EXPECT_EQ(console->TextAt(34, 20, 21), k.shown + " ") << k.low << " " << k.high;
  }
}

TEST_F(DataScreenTest, PickersOpenAboveRowsInTheLowerPartOfTheScreen) {
  AddFactor("  a", "COMFORT", FactorType::S1Hi, 3.0f, 1.0f, 1);
  for (char letter = 'A'; letter <= 'H'; ++letter) AddChoice(std::string("  ") + letter, "X");
  std::string above;
  for (int i = 0; i < 6; ++i) console->Key(key::kDown, true);
  console
      ->Key(key::kEnter)  // on row 17
      .Then([&](const MemoryConsole& c) { above = c.TextAt(34, 9, 8); })
      .Key(key::kEsc)
      .Key(key::kEsc)
      .Key(key::kEsc);
  RunByFactors();
  EXPECT_EQ(above, "\xC9[ Low ]");
}

TEST_F(DataScreenTest, ByFactorsListsEveryChoiceAndDimsThoseOutOfLimits) {
  AddFactor("  a", "LENGTH", FactorType::OV, 20.0f, 10.0f, 1);
  AddCell(AddChoice("  A", "CAR"), "  a", 15.0f, 15.0f);
  AddCell(AddChoice("  B", "VAN"), "  a", 9.5f, 9.5f);
  AddCell(AddChoice("  C", "BUS"), "  a", 15.0f, 25.0f);
  AddChoice("  D", "JEEP");
  console->Key(key::kEsc);
  RunByFactors();
  const MemoryConsole& c = *console;
  EXPECT_EQ(c.TextAt(32, 5, 17), "Data (by Factors)");
  EXPECT_EQ(c.TextAt(4, 9, 7), "Choices");
  EXPECT_EQ(c.TextAt(23, 7, 10), "  a LENGTH");
  EXPECT_EQ(c.TextAt(60, 7, 3), "OV ");
  EXPECT_EQ(ColorsAt(c, 60, 7), "15/3");
  const std::vector<std::pair<std::string, std::string>> rows = {
      {RowText("  A CAR", Right("15.000"), ""), kNormal},
      {RowText("  B VAN", Right("9.500"), ""), kDim},
      {RowText("  C BUS", "   15.000 -   25.000", ""), kDim},
      {RowText("  D JEEP", "", ""), kNormal},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int y = 11 + static_cast<int>(i);
    EXPECT_EQ(c.TextAt(4, y, 51), rows[i].first) << i;
    EXPECT_EQ(ColorsAt(c, 8, y), rows[i].second) << i;
    EXPECT_EQ(c.TextAt(55, y, 20), "   10.000 -   20.000") << i;
  }
}

TEST_F(DataScreenTest, LimitsColumnOfUnlimitedAndYesNoFactors) {
  AddFactor("  a", "PRICE", FactorType::HV);
  AddFactor("  b", "ESTATE", FactorType::YN, 1.0f, 0.0f, 1);
  AddFactor("  c", "DIESEL", FactorType::NY, 0.0f, 0.0f, 1);
  AddFactor("  d", "SEATS", FactorType::LV, 5.0f, 5.0f, 1);
  AddChoice("  A", "CAR");
  console->Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(console->TextAt(55, 11, 20), kNotLimited);
  EXPECT_EQ(ColorsAt(*console, 60, 11), "15/3");
  EXPECT_EQ(console->TextAt(55, 12, 20), "       No -      Yes");
  EXPECT_EQ(console->TextAt(55, 13, 20), Right("No"));
  EXPECT_EQ(console->TextAt(55, 14, 20), Right("5.000"));
}

TEST_F(DataScreenTest, OnAYesNoPageYSetsEveryChoiceThatHasAValue) {
  AddFactor("  a", "SUNROOF", FactorType::YN, 1.0f, 0.0f, 1);
  Choice& car = AddChoice("  A", "CAR");
  AddChoice("  B", "VAN");
  Choice& bus = AddChoice("  C", "BUS");
  AddCell(car, "  a", 0.0f, 0.0f);
  AddCell(bus, "  a", 0.0f, 0.0f);
  console->Key('Y').Key(key::kDown, true).Key('Y').Key(key::kDown, true).Key('Y').Key(key::kEsc);
  RunByFactors();
  EXPECT_EQ(Cell(car, "  a"), "1.000000..1.000000");
  EXPECT_EQ(Cell(*car.next, "  a"), "none");
  EXPECT_EQ(Cell(bus, "  a"), "1.000000..1.000000");
  EXPECT_EQ(console->TextAt(34, 13, 20), Right("Yes"));
}

TEST_F(DataScreenTest, F5SwitchesViewsOnTheItemUnderTheCursor) {
  BuildCarModel();
  console->Key(key::kDown, true).Key(key::kF5, true);
  EXPECT_EQ(RunByChoices(), screen_result::kOtherDataView);
  EXPECT_TRUE(jump);
  EXPECT_EQ(CodeText(jumpCode), "  b");

  console->Key(key::kDown, true).Key(key::kF5, true);
  EXPECT_EQ(RunByFactors(), screen_result::kOtherDataView);
  EXPECT_EQ(console->TextAt(23, 7, 11), "  b COMFORT");
  EXPECT_EQ(CodeText(jumpCode), "  B");

  console->Key(key::kEsc);
  RunByChoices();
  EXPECT_FALSE(jump);
  EXPECT_EQ(console->TextAt(23, 7, 7), "  B VAN");

  // A code that names no factor opens the first one.
  jump = true;
  jumpCode = MakeCode(" zz");
  console->Key(key::kEsc);
  RunByFactors();
  EXPECT_EQ(console->TextAt(23, 7, 9), "  a PRICE");
}

TEST_F(DataScreenTest, PrevAndNextStopAtTheEnds) {
  BuildCarModel();
  struct Step {
    std::uint8_t key;
    int clickColumn;  // 0: the key, else a click on row 7 there
    std::string header;
  };
  const std::vector<Step> steps = {
      {key::kF7, 0, "  A CAR"},   {key::kF8, 0, "  B VAN"}, {key::kF8, 0, "  B VAN"},
      {key::kLeft, 0, "  A CAR"}, {0, 67, "  B VAN"},       {0, 12, "  A CAR"},
      {0, 66, "  B VAN"},  // the N of NEXT
  };
  std::vector<std::string> headers;
  for (const Step& s : steps) {
    if (s.clickColumn != 0) {
      console->Click(s.clickColumn, 7);
    } else {
      console->Key(s.key, true);
    }
    console->Then([&](const MemoryConsole& c) { headers.push_back(c.TextAt(23, 7, 7)); });
  }
  console->Key(key::kEsc);
  RunByChoices();
  ASSERT_EQ(headers.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(headers[i], steps[i].header) << i;

  // The factor view: NEXT on the last factor stays on it.
  console->Key(key::kF8, true)
      .Key(key::kF8, true)
      .Key(key::kF8, true)
      .Key(key::kF8, true)
      .Key(key::kEsc);
  RunByFactors();
  EXPECT_EQ(console->TextAt(23, 7, 11), "  d SUNROOF");
}

TEST_F(DataScreenTest, TheFirstClickOnAValueSelectsTheSecondOpensTheEditor) {
  BuildCarModel();
  int selected = 0;
  std::string afterFirst, afterSecond;
  console->Click(40, 12)
      .Then([&](const MemoryConsole& c) {
        selected = HighlightedLine(c, 40, 11, 14);
        afterFirst = c.TextAt(34, 12, 7);
      })
      .Click(40, 12)
      .Then([&](const MemoryConsole& c) { afterSecond = c.TextAt(34, 13, 8); })
      .Key(key::kEsc)
      .Key(key::kEsc)
      .Key(key::kEsc);
  RunByChoices();
  EXPECT_EQ(selected, 12);
  EXPECT_EQ(afterFirst, "       ");
  EXPECT_EQ(afterSecond, "\xC9[ Low ]");  // the COMFORT picker below row 12
}

TEST_F(DataScreenTest, ClicksOnCodesCompleteAndTheMenuBar) {
  BuildCarModel();
  console->Click(5, 13);
  EXPECT_EQ(RunByChoices(), screen_result::kOtherDataView);
  EXPECT_EQ(CodeText(jumpCode), "  c");
  console->Click(75, 5);
  EXPECT_EQ(RunByFactors(), screen_result::kComplete);
  console->Click(30, 3);
  EXPECT_EQ(RunByChoices(), screen_result::kMenuBarClick);
  console->Key(key::kF10, true);
  EXPECT_EQ(RunByChoices(), screen_result::kComplete);
  console->Key('D');  // a letter is no function key
  console->Key(key::kF3, true);
  EXPECT_EQ(RunByChoices(), key::kF3);
}

TEST_F(DataScreenTest, WithoutMemoryForACellNothingChangesAndTheCursorStays) {
  BuildCarModel();
  std::optional<ScopedMemoryBudget> budget;
  int cursor = 0;
  console->Then([&](const MemoryConsole&) { budget.emplace(0); })
      .Key(key::kEnter)
      .Then([&](const MemoryConsole& c) { cursor = HighlightedLine(c, 40, 11, 14); })
      .Key(key::kEsc);
  RunByChoices();
  budget.reset();
  EXPECT_EQ(car->cells, nullptr);
  EXPECT_EQ(cursor, 11);
}

TEST_F(DataScreenTest, WithNoFactorOrNoChoiceOnlyTheFrameKeysAct) {
  console->Key(key::kF8, true).Key(key::kEsc);
  EXPECT_EQ(RunByChoices(), key::kEsc);
  EXPECT_EQ(console->TextAt(36, 7, 10), "  Choices ");
  console->Key(key::kF10, true);
  EXPECT_EQ(RunByFactors(), screen_result::kComplete);
  EXPECT_EQ(console->TextAt(36, 7, 10), "  Factors ");

  AddChoice("  A", "CAR");
  console->Key(key::kEnter).Key('7').Key(key::kF5, true).Key(key::kEsc);
  EXPECT_EQ(RunByChoices(), key::kEsc);
  EXPECT_EQ(OpenChoices().choices->cells, nullptr);
}

}  // namespace
}  // namespace pn
