// The factor list screen on the in-memory console: rows, keys, clicks and
// the factor records they change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/factor.h"
#include "editing/factor_fixture.h"
#include "platform/memory.h"
#include "platform/memory_console.h"
#include "shell/hot_keys.h"
#include "shell/screen_protocol.h"
#include "support/temp_drive.h"
#include "ui/input.h"

namespace pn {
namespace {

using testing::AttributeLetters;

constexpr std::uint8_t kEsc = key::kEsc;

class FactorListTest : public testing::FactorScreenTest {
 protected:
  // The shell's way in: the panel, then the screen.
  std::uint8_t RunList(bool openDetails = false) {
    DrawFactorScreenFrame();
    return FactorListScreen(openDetails);
  }
  MemoryConsole& Script() { return *console; }
  static Factor* Nth(int index) {
    Factor* factor = OpenModel().factors;
    while (factor != nullptr && index-- > 0) factor = factor->next;
    return factor;
  }
  static std::string Code(const Factor* factor) { return std::string(factor->code.chars, 3); }
};

TEST_F(FactorListTest, FrameHeadingsAndMarks) {
  DrawFactorScreenFrame();
  const MemoryConsole& c = *console;
  EXPECT_EQ(c.TextAt(37, 6, 7), "Factors");
  EXPECT_EQ(c.Foreground(37, 6), kYellow);
  EXPECT_EQ(c.TextAt(58, 7, 4), "Sort");
  EXPECT_EQ(c.TextAt(64, 8, 7), "Details");
  EXPECT_EQ(AttributeLetters(c, 58, 7, 4), "aaaa");
  EXPECT_EQ(AttributeLetters(c, 64, 8, 7), "aaaaaaa");
  EXPECT_EQ(c.TextAt(56, 7, 2), "\xDA\xC4");
  EXPECT_EQ(c.TextAt(56, 8, 1), "\xB3");
  EXPECT_EQ(c.TextAt(71, 8, 2), "\xC4\xBF");
  EXPECT_EQ(c.Foreground(56, 8), kWhite);
  EXPECT_EQ(c.Background(56, 8), kGreen);
  // The list frame with its scroll bar, from (5, 9) to (74, 23).
  EXPECT_EQ(c.TextAt(5, 9, 1), "\xDA");
  EXPECT_EQ(c.TextAt(74, 9, 3), "\xC2\xC4\xBF");
  EXPECT_EQ(c.TextAt(75, 10, 1), "\x1E");
  EXPECT_EQ(c.TextAt(5, 23, 1), "\xC0");
  for (auto [column, row, text] : {std::tuple{7, 7, "List important"},
                                   {7, 8, "judgement factors"},
                                   {37, 7, "Set relative"},
                                   {37, 8, "importance (1-100)"}}) {
    EXPECT_EQ(c.TextAt(column, row, static_cast<int>(std::string(text).size())), text);
    EXPECT_EQ(c.Foreground(column, row), kYellow);
    EXPECT_EQ(c.Background(column, row), kGreen);
  }
}

TEST_F(FactorListTest, RowShowsCodeNameImportanceBarAndType) {
  AddFactor("  a", "Price", 100.0f);
  AddFactor("  b", "Speed", 50.0f, FactorType::S2Lo);
  AddFactor("  c", "Size", 3.0f);  // below 100/26: one cell
  AddFactor("  d", "Colour", 0.0f, FactorType::NY);
  std::vector<std::string> texts, shown;
  Script()
      .Then([&](const MemoryConsole& c) {
        for (int row = 11; row <= 13; ++row) {
          texts.push_back(c.TextAt(7, row, 67));
          shown.push_back(AttributeLetters(c, 7, row, 67));
        }
      })
      .Key(kEsc);
  RunList();
  // Columns 7 to 73: code, blank, name (25), a blank of the panel, number (3),
  // a blank, "-", 27 bar cells, "+", a blank, type code.
  auto row = [](std::string code, std::string name, std::string number, int cells,
                std::string type) {
    name.resize(25, ' ');
    return code + " " + name + " " + number + " -" + std::string(cells, '\xB0') +
           std::string(27 - cells, ' ') + "+ " + type;
  };
  auto colours = [](int cells) {
    return "aaa" + std::string(26, 't') + "fttt" + "fa" + std::string(cells, 'b') +
           std::string(27 - cells, 't') + "afttt";
  };
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], row("  b", "Speed", " 50", 14, "S2\x19"));
  EXPECT_EQ(shown[0], colours(14));
  EXPECT_EQ(texts[1], row("  c", "Size", "  3", 1, "HV "));
  EXPECT_EQ(shown[1], colours(1));
  // Importance 0: no bar at all.
  EXPECT_EQ(texts[2], row("  d", "Colour", "  0", 0, "NY "));
  EXPECT_EQ(shown[2], colours(0));
}

TEST_F(FactorListTest, TypingIntoAnEmptyModelAppendsFactorsUntilAnEmptyName) {
  std::string cursorRow;
  Script()
      .Text("Price")
      .Key(key::kEnter)
      .Text("Speed")
      .Key(key::kEnter)
      .Then([&](const MemoryConsole& c) { cursorRow = c.TextAt(7, 12, 4); })
      .Key(key::kEnter)  // an empty name: no third factor, the screen stays
      .Key(kEsc);
  EXPECT_EQ(RunList(), kEsc);
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"Price", "Speed"}));
  EXPECT_EQ(Code(Nth(0)), "  a");
  EXPECT_EQ(Code(Nth(1)), "  b");
  EXPECT_EQ(cursorRow, "  c ");  // the third one's code stood ready
  EXPECT_EQ(Nth(1)->type, FactorType::HV);
  EXPECT_EQ(Nth(1)->importance, 100.0f);
  EXPECT_EQ(Nth(1)->maxLimit, 100.0f);
  EXPECT_EQ(Nth(1)->limited, 0);
}

// A name typed past its 25 characters stays one factor.
TEST_F(FactorListTest, ANameTooLongStaysOneFactor) {
  Script().Text(std::string(52, 'x')).Key(key::kEnter).Key(key::kEnter).Key(kEsc);
  EXPECT_EQ(RunList(), kEsc);
  EXPECT_EQ(FactorNames(), std::vector<std::string>{std::string(25, 'x')});
  EXPECT_EQ(console->Tones(), 27);
}

TEST_F(FactorListTest, EscInANewNameDiscardsItAndEndsTheScreen) {
  AddFactor("  a", "Price", 100.0f);
  Script().Key(key::kF4, true).Text("Spe").Key(kEsc);
  EXPECT_EQ(RunList(), kEsc);
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"Price"}));
}

TEST_F(FactorListTest, PlusOrMinusInANameEndsItAndAdjustsThatFactor) {
  Factor* existing = AddFactor("  a", "", 50.0f);
  Script().Text("Pri+").Key(key::kF4, true).Text("Cost-").Key(kEsc);
  RunList();
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"Pri", "Cost"}));
  EXPECT_EQ(existing->importance, 51.0f);
  EXPECT_EQ(Nth(1)->importance, 99.0f);  // the new factor's own importance
}

TEST_F(FactorListTest, UpAfterANewNameMovesToTheFactorAbove) {
  AddFactor("  a", "Price", 100.0f);
  AddFactor("  b", "Speed", 90.0f);
  std::vector<std::string> highlight;
  Script()
      .Key(key::kF4, true)
      .Text("Cost")
      .Key(key::kUp, true)
      .Then([&](const MemoryConsole& c) {
        for (int row = 10; row <= 12; ++row) highlight.push_back(AttributeLetters(c, 11, row, 25));
      })
      .Key(key::kF6, true)
      .Key(kEsc);
  RunList();
  const std::string plain(25, 't'), marked(25, 'h');
  EXPECT_EQ(highlight, (std::vector<std::string>{plain, marked, plain}));
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"Price", "Cost"}));
}

TEST_F(FactorListTest, F4AfterANewNameStartsAnotherOne) {
  AddFactor("  a", "Price", 100.0f);
  Script()
      .Key(key::kF4, true)
      .Text("Cost")
      .Key(key::kF4, true)
      .Text("Size")
      .Key(key::kEnter)
      .Key(key::kEnter)  // an empty name ends the appending
      .Key(kEsc);
  RunList();
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"Price", "Cost", "Size"}));
}

TEST_F(FactorListTest, ImportanceColumnTakesThreeDigitsAndClampsThem) {
  AddFactor("  a", "Price", 100.0f);
  AddFactor("  b", "Speed", 100.0f);
  std::string newRowCode;
  Script()
      .Key(key::kTab)  // to the importance column
      .Text("250")     // full: on to the next factor
      .Text("040")     // the last: a new factor starts below
      .Then([&](const MemoryConsole& c) { newRowCode = c.TextAt(7, 12, 3); })
      .Key(kEsc);
  RunList();
  EXPECT_EQ(Nth(0)->importance, 100.0f);
  EXPECT_EQ(Nth(1)->importance, 40.0f);
  EXPECT_EQ(newRowCode, "  c");
  EXPECT_EQ(FactorNames().size(), 2u);
}

TEST_F(FactorListTest, AnImportanceThatIsNoNumberStaysInTheColumnUntilMendedOrLeft) {
  AddFactor("  a", "Price", 70.0f);
  AddFactor("  b", "Speed", 70.0f);
  Script()
      .Key(key::kTab)
      .Text("5,0")  // full, but no number: the field stays
      .Key(key::kBackspace)
      .Key(key::kBackspace)
      .Key(key::kEnter)
      .Text("1,")
      .Key(kEsc);  // leaves the text, and the importance as it was
  RunList();
  EXPECT_EQ(Nth(0)->importance, 5.0f);
  EXPECT_EQ(Nth(1)->importance, 70.0f);
  EXPECT_EQ(Script().TextAt(37, 11, 3), " 70") << "the column shows the stored importance";
}

TEST_F(FactorListTest, PlusAndMinusStopAtTheEndsOfTheScale) {
  struct Case {
    float importance;
    std::string keys;
    float want;
  };
  const std::vector<Case> cases = {
      {100.0f, "+", 100.0f}, {0.0f, "-", 0.0f}, {99.5f, "++", 100.0f}, {40.0f, "--+", 39.0f}};
  for (const Case& c : cases) {
    ResetOpenModel("NEW");
    Factor* factor = AddFactor("  a", "Price", c.importance);
    // In the importance column the field's text goes back as it was shown.
    Script().Key(key::kTab).Text(c.keys).Key(kEsc);
    RunList();
    EXPECT_EQ(factor->importance, c.want) << c.importance << " " << c.keys;
  }
}

TEST_F(FactorListTest, ClickOnTheBarSetsImportanceByColumn) {
  Factor* factor = AddFactor("  a", "Price", 50.0f);
  std::string bar;
  Script().Click(43, 10).Then([&](const MemoryConsole& c) { bar = c.TextAt(37, 10, 6); }).Key(kEsc);
  RunList();
  EXPECT_FLOAT_EQ(factor->importance, 100.0f / 26.0f);
  EXPECT_EQ(bar, "  4 -\xB0");

  Script().Click(67, 10).Key(kEsc);
  RunList();
  EXPECT_FLOAT_EQ(factor->importance, 25.0f * 100.0f / 26.0f);
  // Beside the bar (the number's first column, the cell next to "+"): nothing.
  Script().Click(42, 10).Click(68, 10).Click(37, 10).Key(kEsc);
  RunList();
  EXPECT_FLOAT_EQ(factor->importance, 25.0f * 100.0f / 26.0f);
}

TEST_F(FactorListTest, ClickOnTheBarFillsItUpToTheClickedCell) {
  Factor* factor = AddFactor("  a", "Price", 50.0f);
  for (int column = 43; column <= 67; ++column) {
    std::string bar;
    Script()
        .Click(column, 10)
        .Then([&](const MemoryConsole& c) { bar = c.TextAt(42, 10, 27); })
        .Key(kEsc);
    RunList();
    SCOPED_TRACE(column);
    EXPECT_EQ(bar, std::string(column - 41, '\xB0') + std::string(68 - column, ' '));
  }
  EXPECT_FLOAT_EQ(factor->importance, 25.0f * 100.0f / 26.0f);
}

TEST_F(FactorListTest, ClicksOnMinusPlusTypeAndColumns) {
  Factor* factor = AddFactor("  a", "Price", 50.0f);
  Script()
      .Click(41, 10)
      .Click(41, 10)
      .Click(69, 10)
      .Click(72, 10)  // type column: HV to LV
      .Click(38, 10)  // importance column
      .Text("7")
      .Key(key::kEnter)  // on the last factor: a new one starts
      .Key(kEsc);
  RunList();
  EXPECT_EQ(factor->importance, 7.0f);
  EXPECT_EQ(factor->type, FactorType::LV);
  EXPECT_EQ(FactorNames().size(), 1u);
}

TEST_F(FactorListTest, SortOrdersByImportanceOnF9SAndTheSortButton) {
  for (const auto& sort : std::vector<std::function<void(MemoryConsole&)>>{
           [](MemoryConsole& c) { c.Key(key::kF9, true); }, [](MemoryConsole& c) { c.Key('s'); },
           [](MemoryConsole& c) { c.Click(59, 7); }}) {
    ResetOpenModel("NEW");
    AddFactor("  a", "fifty", 50.0f);
    AddFactor("  b", "eighty one", 80.0f);
    AddFactor("  c", "eighty two", 80.0f);
    AddFactor("  d", "twenty", 20.0f);
    std::vector<std::string> shown;
    auto firstRows = [&](const MemoryConsole& c) {
      for (int row = 10; row <= 13; ++row) shown.push_back(c.TextAt(11, row, 10));
    };
    // Sorted on entry; the first one lowered to 10 keeps its row until the sort.
    Script().Then(firstRows).Key(key::kTab).Text("010").Then(firstRows);
    sort(Script());
    Script().Then(firstRows).Key(kEsc);
    RunList();
    EXPECT_EQ(shown,
              (std::vector<std::string>{"eighty one", "eighty two", "fifty     ", "twenty    ",
                                        "eighty one", "eighty two", "fifty     ", "twenty    ",
                                        "eighty two", "fifty     ", "twenty    ", "eighty one"}));
  }
}

TEST_F(FactorListTest, OneThumbAfterARebuild) {
  for (const char* name : {"a", "b", "c", "d"}) AddFactor("", name, 50.0f);
  int thumbs = 0, thumbRow = 0;
  Script()
      .Key(key::kDown, true)
      .Key(key::kDown, true)
      .Key(key::kDown, true)
      .Key(key::kF9, true)
      .Then([&](const MemoryConsole& c) {
        for (int row = 11; row <= 21; ++row)
          if (c.TextAt(75, row, 1) == "\xB1") ++thumbs, thumbRow = row;
      })
      .Key(kEsc);
  RunList();
  EXPECT_EQ(thumbs, 1);
  EXPECT_EQ(thumbRow, 11);
}

TEST_F(FactorListTest, DeleteRemovesTheFactorAndItsValuesAndTheNextCodeStillGrows) {
  AddFactor("  a", "Price", 90.0f);
  AddFactor("  b", "Speed", 80.0f);
  AddFactor("  c", "Size", 70.0f);
  Choice* choice = AddChoice("  A", {"  a", "  b", "  c"});
  Script()
      .Key(key::kDown, true)
      .Key(key::kF6, true)
      .Key(key::kF4, true)
      .Text("Colour")
      .Key(key::kEnter)
      .Key(kEsc);
  RunList();
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"Price", "Size", "Colour"}));
  EXPECT_EQ(Code(Nth(2)), "  d");
  int cells = 0;
  for (const DataCell* cell = choice->cells; cell != nullptr; cell = cell->next) {
    EXPECT_NE(std::string(cell->factorCode.chars, 3), "  b");
    ++cells;
  }
  EXPECT_EQ(cells, 2);

  // Deleting the greatest code lets it come back: no greater one exists.
  Script()
      .Key(key::kF6, true)
      .Key(key::kF4, true)
      .Text("Weight")
      .Key(key::kEnter)
      .Key(kEsc);  // d is first now
  RunList();
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"Price", "Size", "Weight"}));
  EXPECT_EQ(Code(Nth(2)), "  d");
}

TEST_F(FactorListTest, TypeCycleOnTheLetterF) {
  Factor* factor = AddFactor("  a", "Price", 50.0f, FactorType::NY);
  factor->limited = 1;
  Script().Key(key::kTab).Key('f').Key('F').Key(kEsc);
  RunList();
  EXPECT_EQ(factor->type, FactorType::LV);
  EXPECT_EQ(factor->limited, 0);
  // In the name column F is a letter of the name.
  Script().Key('F').Key(kEsc);
  RunList();
  EXPECT_EQ(factor->type, FactorType::LV);
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"FPrice"}));
}

TEST_F(FactorListTest, NoNewFactorWithoutMemoryOrAfterZzz) {
  {
    ScopedMemoryBudget budget(sizeof(Factor) - 1);
    Script().Text("Price").Key(key::kEnter).Key(kEsc);
    RunList();
  }
  EXPECT_TRUE(FactorNames().empty());

  AddFactor("zzz", "Last", 50.0f);
  Script().Key(key::kF4, true).Text("x").Key(kEsc);
  RunList();
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"xLast"}));  // the x went to the row
}

TEST_F(FactorListTest, BlankNamesArePurgedOnTheWayOut) {
  AddFactor("  a", "   ", 50.0f);
  AddFactor("  b", "Price", 40.0f);
  Script()
      .Key(key::kF4, true)
      .Key(key::kDown, true)
      .Key(kEsc);  // a new factor left blank with Down
  RunList();
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"Price"}));
}

TEST_F(FactorListTest, WithoutFactorsTheFactorKeysDoNothing) {
  Script()
      .Key(key::kEnter)  // the first new row left empty
      .Key(key::kF6, true)
      .Key('+')
      .Key('-')
      .Key(key::kF2, true)
      .Click(20, 12)
      .Click(9, 10)
      .Click(60, 10)
      .Key(kEsc);
  EXPECT_EQ(RunList(), kEsc);
  EXPECT_TRUE(FactorNames().empty());
}

TEST_F(FactorListTest, KeysAndClicksThatEndTheScreen) {
  struct Case {
    const char* name;
    std::function<void(MemoryConsole&)> key;
    std::uint8_t result;
  };
  const std::vector<Case> cases = {
      {"F10", [](MemoryConsole& c) { c.Key(key::kF10, true); }, screen_result::kComplete},
      {"F3", [](MemoryConsole& c) { c.Key(key::kF3, true); }, key::kF3},
      {"F5", [](MemoryConsole& c) { c.Key(key::kF5, true); }, key::kF5},
      {"COMPLETE", [](MemoryConsole& c) { c.Click(72, 6); }, screen_result::kComplete},
      {"menu bar", [](MemoryConsole& c) { c.Click(12, 3); }, screen_result::kMenuBarClick},
      {"Alt+F", [](MemoryConsole& c) { c.Key(AltScanCode('F'), true); }, AltScanCode('F')},
  };
  for (const Case& k : cases) {
    ResetOpenModel("NEW");
    AddFactor("  a", "Price", 50.0f);
    AddFactor("  b", "", 50.0f);
    k.key(Script());
    EXPECT_EQ(RunList(), k.result) << k.name;
    EXPECT_EQ(FactorNames(), (std::vector<std::string>{"Price"})) << k.name;
    EXPECT_EQ(console->TextAt(69, 6, 8), "        ") << k.name;  // COMPLETE erased
  }
  EXPECT_EQ(HotKeys().lastMenuKey, 'F');
}

TEST_F(FactorListTest, DetailsOpenFromF2TheCodeTheButtonAndTheShell) {
  AddFactor("  a", "Price", 90.0f);
  AddFactor("  b", "Speed", 80.0f);
  std::vector<std::string> names;
  auto seen = [&](const MemoryConsole& c) { names.push_back(c.TextAt(27, 8, 5)); };
  Script()
      .Key(key::kDown, true)
      .Key(key::kF2, true)
      .Then(seen)
      .Key(kEsc)
      .Click(8, 10)
      .Then(seen)
      .Key(kEsc)
      .Click(66, 8)
      .Then(seen)
      .Key(kEsc)
      .Key(kEsc);
  RunList();
  Script().Then(seen).Key(kEsc).Key(kEsc);
  RunList(true);
  EXPECT_EQ(names, (std::vector<std::string>{"Speed", "Price", "Price", "Price"}));
}

TEST_F(FactorListTest, F1ShowsTheListsHelpAndTheDialogsOwn) {
  testing::TempDrive drive;
  drive.WriteFile("hlp/000INDEX.DOC", "The index\r\n");
  drive.WriteFile("hlp/53000.DOC", "About the list\r\n");
  drive.WriteFile("hlp/53300.DOC", "About the details\r\n");
  AddFactor("  a", "Price", 90.0f);
  std::vector<std::string> pages;
  auto page = [&](const MemoryConsole& c) { pages.push_back(c.TextAt(20, 12, 17)); };
  Script()
      .Key(key::kF1, true)
      .Then(page)
      .Key(kEsc)
      .Click(75, 3)  // the right end of the menu bar is help too
      .Then(page)
      .Key(kEsc)
      .Key(key::kF2, true)
      .Key(key::kF1, true)
      .Then(page)
      .Key(kEsc)
      .Then([&](const MemoryConsole& c) { pages.push_back(c.TextAt(30, 6, 14)); })
      .Key(kEsc)
      .Key(kEsc);
  EXPECT_EQ(RunList(), kEsc);
  EXPECT_EQ(pages, (std::vector<std::string>{"About the list   ", "About the list   ",
                                             "About the details", "Factor Details"}));

  // From a name being typed, help comes back to it where the cursor was.
  Script()
      .Key(key::kF4, true)
      .Text("Spe")
      .Key(key::kF1, true)
      .Then(page)
      .Key(kEsc)
      .Text("ed")
      .Key(key::kEnter)
      .Key(key::kEnter)
      .Key(kEsc);
  EXPECT_EQ(RunList(), kEsc);
  EXPECT_EQ(pages.back(), "About the list   ");
  EXPECT_EQ(FactorNames(), (std::vector<std::string>{"Price", "Speed"}));
}

TEST_F(FactorListTest, AMenuBarClickInTheDetailsEndsTheList) {
  AddFactor("  a", "Price", 90.0f);
  Script().Key(key::kF2, true).Click(20, 3);
  EXPECT_EQ(RunList(), screen_result::kMenuBarClick);
}

}  // namespace
}  // namespace pn
