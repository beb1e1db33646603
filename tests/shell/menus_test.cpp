#include "shell/menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "platform/memory_console.h"
#include "shell/hot_keys.h"
#include "shell/screen_protocol.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn {
namespace {

using testing::Crlf;

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::StartScreenToolkit();
    UseMenuColors(false);
  }
  void TearDown() override { FreeMenus(); }

  void Load(std::string_view lines) {
    drive.WriteFile("TEST.MEN", Crlf(lines));
    ASSERT_TRUE(LoadMenuFile("TEST.MEN"));
  }
  std::vector<int> Numbers() const {
    std::vector<int> numbers;
    for (const MenuEntry* e = FirstMenuEntry(); e != nullptr; e = e->next)
      numbers.push_back(e->number);
    return numbers;
  }

  testing::TempDrive drive;
  ScopedMemoryConsole console;
};

// Four 8-wide bar titles at columns 2, 12, 22, 32; a pull-down of three items.
constexpr std::string_view kSmallMenu =
    "#1,File    ,file things\n"
    "#2,Goal    ,goal things\n"
    "#3,Choices ,choice things\n"
    "#4,fActors ,factor things\n"
    "#10,New,start anew\n"
    "#11,Open,open one, or another\n"
    "#12,Delete it,delete one\n";

TEST_F(MenusTest, MissingFileIsReported) { EXPECT_FALSE(LoadMenuFile("NONE.MEN")); }

TEST_F(MenusTest, ParsesEntriesAndAttachesLines) {
  Load(
      "comment before any entry\n"
      "#7,Title,Description, with a comma\n"
      "first attached\n"
      "second attached\n"
      "#x9,Bad number,still kept\n"
      "#5,A title longer than twenty-five,d\n"
      "#6,only a title\n");
  const MenuEntry* seven = FindMenuEntry(7);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->title.view(), "Title");
  EXPECT_EQ(seven->description.view(), "Description, with a comma");
  ASSERT_NE(seven->lines, nullptr);
  EXPECT_EQ(seven->lines->text.view(), "first attached");
  ASSERT_NE(seven->lines->next, nullptr);
  EXPECT_EQ(seven->lines->next->text.view(), "second attached");
  EXPECT_EQ(seven->lines->next->next, nullptr);

  ASSERT_NE(FindMenuEntry(0), nullptr);
  EXPECT_EQ(FindMenuEntry(0)->title.view(), "Bad number");
  EXPECT_EQ(FindMenuEntry(5)->title.view(), "A title longer than twent");
  EXPECT_EQ(FindMenuEntry(6)->title.view(), "only a title");
  EXPECT_EQ(FindMenuEntry(6)->description.view(), "");
  EXPECT_EQ(Numbers(), (std::vector<int>{0, 5, 6, 7}));
}

TEST_F(MenusTest, LineWithoutCommaLeavesABlankEntry) {
  Load("#3\n#4,\n#2,t,d\n");
  // Blank bytes all through: the number reads 0x2020 and sorts last.
  EXPECT_EQ(Numbers(), (std::vector<int>{2, 0x2020, 0x2020}));
  const MenuEntry* blank = FindMenuEntry(0x2020);
  EXPECT_EQ(blank->title.view(), std::string(25, ' '));
  EXPECT_EQ(blank->description.view(), std::string(80, ' '));
}

TEST_F(MenusTest, EqualNumbersGoBeforeTheEarlierOneExceptAtTheHead) {
  Load(
      "#5,first five,\n#8,first eight,\n#5,second five,\n#8,second eight,\n#1,one,\n#1,other "
      "one,\n");
  std::vector<std::string> titles;
  for (const MenuEntry* e = FirstMenuEntry(); e != nullptr; e = e->next)
    titles.emplace_back(e->title.view());
  EXPECT_EQ(titles, (std::vector<std::string>{"one", "other one", "first five", "second five",
                                              "second eight", "first eight"}));
}

TEST_F(MenusTest, EntryWithoutMemoryIsSkippedWithItsLines) {
  drive.WriteFile("TEST.MEN", Crlf("#1,a,b\nline of one\n#2,c,d\nline of two\n"));
  {
    ScopedMemoryBudget budget(sizeof(MenuEntry) + sizeof(MenuLine));
    ASSERT_TRUE(LoadMenuFile("TEST.MEN"));
  }
  EXPECT_EQ(Numbers(), (std::vector<int>{1}));
  ASSERT_NE(FindMenuEntry(1)->lines, nullptr);
  EXPECT_EQ(FindMenuEntry(1)->lines->next, nullptr);
}

TEST_F(MenusTest, HotKeyIsTheFirstCharacterThatIsNeitherBlankNorLowerCase) {
  struct Case {
    std::string_view title;
    std::uint8_t hot;
  };
  for (const Case& c : {Case{"File    ", 'F'}, Case{"fActors ", 'A'}, Case{"by High score", 'H'},
                        Case{"  XYZ", 'X'}, Case{"all lower", 0}, Case{"", 0}, Case{"a?b", '?'}})
    EXPECT_EQ(TitleHotKey(c.title), c.hot) << c.title;
}

TEST_F(MenusTest, BuildMenuSkipsBadPiecesAndReadsThreeCharactersPerNumber) {
  Load(kSmallMenu);
  Menu menu = BuildMenu("2,x,99,10,0011,4");
  ASSERT_EQ(menu.count, 4);
  EXPECT_EQ(menu.items[0].entry->number, 2);
  EXPECT_EQ(menu.items[1].entry->number, 10);
  EXPECT_EQ(menu.items[2].entry->number, 1);  // "0011" is read as "001"
  EXPECT_EQ(menu.items[3].entry->number, 4);
  EXPECT_EQ(menu.items[1].position, 10);
  EXPECT_EQ(menu.items[2].position, 15);
  EXPECT_EQ(menu.widest, 8);
  EXPECT_EQ(BuildMenu("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1").count, kMaxMenuItems);
}

TEST_F(MenusTest, PromptShowsTheDescriptionAndTheEscapeHint) {
  Load(kSmallMenu);
  ShowPrompt(11);
  EXPECT_EQ(console->TextAt(1, 2, 22), " open one, or another ");
  EXPECT_EQ(console->TextAt(70, 2, 10), "ESC : Menu");
  EXPECT_EQ(console->Foreground(2, 2), kYellow);
  EXPECT_EQ(console->Background(79, 2), kBrown);
  ShowPrompt(12);
  EXPECT_EQ(console->TextAt(2, 2, 12), "delete one  ");
  // An entry the file lacks changes nothing.
  ShowPrompt(99);
  EXPECT_EQ(console->TextAt(2, 2, 12), "delete one  ");
}

TEST_F(MenusTest, BarTitlesAreDrawnWithHotLettersAndLevelColours) {
  Load(std::string(kSmallMenu) + "#5,Data    ,\n#6,EVAL,\n#7,x,\n");
  DrawMenuBar("1,2,3,4,5,6,7");
  EXPECT_EQ(console->TextAt(1, 3, 50), " File      Goal      Choices   fActors   Data     ");
  EXPECT_EQ(console->Foreground(2, 3), kLightRed);     // F
  EXPECT_EQ(console->Foreground(3, 3), kBlack);        // i
  EXPECT_EQ(console->Foreground(23, 3), kLightBlue);   // Choices: h
  EXPECT_EQ(console->Foreground(32, 3), kLightGreen);  // fActors: f
  EXPECT_EQ(console->Foreground(33, 3), kLightRed);    // A
  EXPECT_EQ(console->Foreground(43, 3), kLightCyan);   // Data: a
  // A title without lower-case letters is all hot-letter colour.
  for (int column = 52; column < 56; ++column) EXPECT_EQ(console->Foreground(column, 3), kLightRed);
  EXPECT_EQ(console->Background(79, 3), kLightGray);
}

// Titles of a menu file that run past the menu area stop at column 79, also
// when highlighted: column 80 belongs to the frame.
TEST_F(MenusTest, LongBarTitlesStopAtTheMenuAreasEnd) {
  const std::string title(25, 'T');
  Load("#1," + title + ",a\n#2," + title + ",b\n#3," + title + ",c\n#4," + title + ",d\n");
  SetColors(kWhite, kBlue);
  ClearRegion(1, 1, 80, 25);
  DrawMenuBar("1,2,3,4");
  EXPECT_EQ(console->TextAt(2, 3, 78), title + "  " + title + "  " + title.substr(0, 24));
  EXPECT_EQ(console->TextAt(80, 3, 1), " ");
  EXPECT_EQ(console->Background(80, 3), kBlue);
  console->Key(key::kRight, true).Key(key::kRight, true).Then([](const MemoryConsole& screen) {
    EXPECT_EQ(screen.Background(79, 3), kRed);  // the third title, highlighted
    EXPECT_EQ(screen.Background(80, 3), kBlue);
  });
  console->Key(key::kEsc);
  RunMenuBar("1,2,3,4");
  EXPECT_TRUE(console->ScriptDone());
}

TEST_F(MenusTest, MenuBarKeys) {
  Load(kSmallMenu);
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint8_t, bool>> keys;
    std::uint8_t result;
    bool extended;
  };
  const std::vector<Case> cases = {
      {"Esc", {{key::kEsc, false}}, key::kEsc, false},
      {"Enter on the first", {{key::kEnter, false}}, 'F', false},
      {"Left wraps to the last", {{key::kLeft, true}, {key::kEnter, false}}, 'A', false},
      // a hot key is a character
      {"Right then Down", {{key::kRight, true}, {key::kDown, true}}, 'G', false},
      {"a letter", {{'c', false}}, 'c', false},
      {"F10", {{key::kF10, true}}, key::kF10, true},
      {"Alt+C", {{AltScanCode('C'), true}}, AltScanCode('C'), true},
  };
  for (const Case& c : cases) {
    for (auto [code, extended] : c.keys) console->Key(code, extended);
    EXPECT_EQ(RunMenuBar("1,2,3,4"), c.result) << c.name;
    EXPECT_EQ(Input().extended, c.extended) << c.name;
    EXPECT_TRUE(console->ScriptDone()) << c.name;
  }
}

TEST_F(MenusTest, MenuBarHighlightsTheCurrentTitleAndRestoresTheScreen) {
  Load(kSmallMenu);
  SetColors(kWhite, kBlue);
  ClearRegion(1, 1, 80, 25);
  console->Key(key::kRight, true).Then([](const MemoryConsole& screen) {
    EXPECT_EQ(screen.Background(12, 3), kRed);
    EXPECT_EQ(screen.Foreground(12, 3), kWhite);
    EXPECT_EQ(screen.Background(19, 3), kRed);  // the whole 8-wide title
    EXPECT_EQ(screen.Background(20, 3), kLightGray);
    EXPECT_EQ(screen.Background(2, 3), kLightGray);
    EXPECT_EQ(screen.TextAt(2, 2, 11), "goal things");
  });
  console->Key(key::kEsc);
  RunMenuBar("1,2,3,4");
  EXPECT_EQ(console->TextAt(1, 3, 20), std::string(20, ' '));
  EXPECT_EQ(console->Background(12, 3), kBlue);
  EXPECT_EQ(console->CursorRow(), 25);
}

TEST_F(MenusTest, APromptMessageStaysOnTheNextMenuBarUntilAKey) {
  Load(kSmallMenu);
  ShowPromptMessage("CAR.PNM backed up");
  EXPECT_EQ(console->TextAt(1, 2, 19), " CAR.PNM backed up ");
  EXPECT_EQ(console->Attribute(2, 2), kBrown * 16 + kYellow);
  std::vector<std::string> prompts;
  auto prompt = [&prompts](const MemoryConsole& c) { prompts.push_back(c.TextAt(2, 2, 20)); };
  console->Then(prompt).Key(key::kRight, true).Then(prompt).Key(key::kEsc);
  RunMenuBar("1,2,3,4");
  console->Then(prompt).Key(key::kEsc);
  RunMenuBar("1,2,3,4");
  EXPECT_EQ(prompts, (std::vector<std::string>{"CAR.PNM backed up   ", "goal things         ",
                                               "file things         "}));
}

TEST_F(MenusTest, MenuBarClicksGiveTheTitleUnderTheMouse) {
  Load(kSmallMenu);
  // The pull-down's box starts one column left of the title taken, so that
  // its items stand under the title.
  struct Case {
    int column, row;
    std::uint8_t result;
    int pullDownColumn;
  };
  for (const Case& c : {Case{2, 3, 'F', 1}, Case{11, 3, 'F', 1}, Case{12, 3, 'G', 11},
                        Case{75, 3, 'A', 31}, Case{12, 5, 0, -1}}) {
    SetPullDownPosition(-2);
    console->Click(c.column, c.row);
    EXPECT_EQ(RunMenuBar("1,2,3,4"), c.result) << c.column << "," << c.row;
    EXPECT_EQ(PullDownPosition() + 1, c.pullDownColumn) << c.column << "," << c.row;
  }
}

TEST_F(MenusTest, TitleUnderMouseColumnGivesTheNextTitleOneColumnEarly) {
  Load(kSmallMenu);
  struct Case {
    int column;
    std::uint8_t hot;
    int position;
  };
  for (const Case& c : {Case{1, 'F', 0}, Case{10, 'F', 0}, Case{11, 'G', 10}, Case{20, 'G', 10},
                        Case{21, 'C', 20}, Case{31, 'A', 30}, Case{80, 'A', 30}}) {
    EXPECT_EQ(TitleUnderMouseColumn(c.column, "1,2,3,4"), c.hot) << c.column;
    EXPECT_EQ(PullDownPosition(), c.position) << c.column;
  }
}

// The shipped file: every entry the program uses, with the hot keys it reacts
// to, and bar titles 8 wide so the Alt pull-downs fall under their titles.
TEST_F(MenusTest, ShippedMenuFileHasEveryEntryAndHotKey) {
  ASSERT_TRUE(LoadMenuFile(PONDERA_SOURCE_DIR "/data/PNL.men"));
  struct Menu_ {
    std::string_view entries;
    std::string_view hotKeys;
  };
  const Menu_ menus[] = {{"31,30,2,3,4,5,50,6", "FGCADEPX"},
                         {"8,9,10,12,36,72,48,49,7", "NOSDAEBRX"},
                         {menu_entries::kSavingFilePullDown, "NOSDAUEBRX"},
                         {menu_entries::kSavingMenuBar, "FGCADEPX"},
                         {menu_entries::kSavingPrintPullDown, "QETDACF"},
                         {menu_entries::kExportPullDown, "TCJW"},
                         {"32,33,54", "LPD"},
                         {menu_entries::kSavingFactorsPullDown, "LPD"},
                         {"35,34", "FC"},
                         {"44,46,47,68", "SFCA"},
                         {"51,52,53,67,69,70,71", "QETDACF"},
                         {"37,38,39", "HAL"}};
  for (const Menu_& m : menus) {
    Menu menu = BuildMenu(m.entries);
    std::string hot;
    for (int i = 0; i < menu.count; ++i) hot += static_cast<char>(menu.items[i].hotKey);
    std::string sorted = hot, expected(m.hotKeys);
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << m.entries;
  }
  for (std::string_view list : {menu_entries::kMenuBar, menu_entries::kSavingMenuBar}) {
    Menu bar = BuildMenu(list);
    for (int i = 0; i < bar.count; ++i) {
      EXPECT_EQ(bar.items[i].width, 8) << i;
      EXPECT_EQ(bar.items[i].hotKey, static_cast<std::uint8_t>("FGCADEPX"[i])) << i;
    }
  }
  for (int prompt : {0, 8, 9, 12, 30, 55, 56, 57, 58, 59, 60, 62, 63, 64, 65, 66,
                     prompt::kPairwiseQuestions, prompt::kPairwiseWeights}) {
    const MenuEntry* entry = FindMenuEntry(prompt);
    ASSERT_NE(entry, nullptr) << prompt;
    // Room for "ESC : Menu" at column 70.
    EXPECT_LE(entry->description.view().size(), 67u) << prompt;
    EXPECT_FALSE(entry->description.view().empty()) << prompt;
  }
}

// Every entry of a menu file, with its attached lines, as text.
std::vector<std::string> EntryTexts() {
  std::vector<std::string> texts;
  for (const MenuEntry* e = FirstMenuEntry(); e != nullptr; e = e->next) {
    std::string text = std::to_string(e->number) + "|" + std::string(e->title.view()) + "|" +
                       std::string(e->description.view());
    for (const MenuLine* line = e->lines; line != nullptr; line = line->next)
      text += "|" + std::string(line->text.view());
    texts.push_back(text);
  }
  return texts;
}

TEST_F(MenusTest, ShippedMenuFileReadsAlikeWithLinuxLineEnds) {
  ASSERT_TRUE(LoadMenuFile(PONDERA_SOURCE_DIR "/data/PNL.men"));
  const std::vector<std::string> asShipped = EntryTexts();
  FreeMenus();
  std::ifstream in(PONDERA_SOURCE_DIR "/data/PNL.men", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(bytes.find("\r\n"), std::string::npos);
  std::erase(bytes, '\r');
  drive.WriteFile("LF.MEN", bytes);
  ASSERT_TRUE(LoadMenuFile("LF.MEN"));
  EXPECT_EQ(EntryTexts(), asShipped);
  EXPECT_GT(asShipped.size(), 40u);
  // The reader drops what follows the 81st character of a line.
  std::istringstream lines(bytes);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 81u) << line;
}

TEST_F(MenusTest, PullDownOpensUnderTheTakenTitleWithItsShadow) {
  Load(kSmallMenu);
  SetCurrentBar("1,2,3,4");
  SetPullDownPosition(11);  // as Alt+G leaves it: the box starts at "Goal" (column 12)
  console->Then([](const MemoryConsole& screen) {
    // Box from column 12 to 23 (widest item 9, items at column 13).
    EXPECT_EQ(screen.TextAt(12, 4, 12), " New        ");
    EXPECT_EQ(screen.TextAt(12, 5, 12), " Open       ");
    EXPECT_EQ(screen.TextAt(12, 6, 12), " Delete it  ");
    EXPECT_EQ(screen.Background(12, 4), kLightGray);
    EXPECT_EQ(screen.Background(23, 6), kLightGray);
    // Highlight: the widest item's width from the item column.
    EXPECT_EQ(screen.Background(13, 4), kRed);
    EXPECT_EQ(screen.Background(21, 4), kRed);
    EXPECT_EQ(screen.Background(22, 4), kLightGray);
    EXPECT_EQ(screen.Foreground(13, 5), kLightRed);  // O
    EXPECT_EQ(screen.Foreground(14, 5), kBlack);
    // Shadow: one column right of the box's left edge to three right of the
    // widest item, one row below the top to one below the last item.
    EXPECT_EQ(screen.TextAt(24, 5, 1), "\xB0");
    EXPECT_EQ(screen.TextAt(13, 7, 12), std::string(12, '\xB0'));
    EXPECT_EQ(screen.Foreground(24, 7), kDarkGray);
    EXPECT_EQ(screen.TextAt(24, 4, 2), "  ");
    EXPECT_EQ(screen.TextAt(25, 5, 1), " ");
    EXPECT_EQ(screen.TextAt(12, 7, 1), " ");
    EXPECT_EQ(screen.TextAt(2, 2, 10), "start anew");
    EXPECT_EQ(screen.TextAt(2, 3, 4), "File");  // the bar is redrawn
  });
  console->Key(key::kDown, true).Then([](const MemoryConsole& screen) {
    EXPECT_EQ(screen.Background(13, 5), kRed);
    EXPECT_EQ(screen.Background(13, 4), kLightGray);
    EXPECT_EQ(screen.TextAt(2, 2, 20), "open one, or another");
  });
  console->Key(key::kDown, true)
      .Key(key::kDown, true)
      .Key(key::kEnter);  // the last item wraps to the first
  EXPECT_EQ(RunPullDown("10,11,12"), 'N');
  EXPECT_EQ(console->TextAt(12, 4, 13), std::string(13, ' '));
  EXPECT_EQ(console->TextAt(13, 7, 12), std::string(12, ' '));
}

TEST_F(MenusTest, PullDownKeysAndClicks) {
  Load(kSmallMenu);
  SetCurrentBar("1,2,3,4");
  SetPullDownPosition(1);  // box from column 2, items at column 3, 9 wide, rows 4 to 6
  struct Case {
    const char* name;
    std::function<void(MemoryConsole&)> script;
    std::uint8_t result;
  };
  const std::vector<Case> cases = {
      {"Up wraps to the last", [](MemoryConsole& c) { c.Key(key::kUp, true).Key(key::kEnter); },
       'D'},
      {"Esc", [](MemoryConsole& c) { c.Key(key::kEsc); }, key::kEsc},
      {"a letter as typed", [](MemoryConsole& c) { c.Key('o'); }, 'o'},
      {"Right leaves", [](MemoryConsole& c) { c.Key(key::kRight, true); }, key::kRight},
      {"click on an item", [](MemoryConsole& c) { c.Click(4, 5); }, 'O'},
      {"click on the box edge", [](MemoryConsole& c) { c.Click(13, 6); }, 'D'},
      {"click beside the box", [](MemoryConsole& c) { c.Click(14, 5); }, 0},
      {"click on the bar", [](MemoryConsole& c) { c.Click(12, 3); }, 0},
  };
  for (const Case& c : cases) {
    c.script(*console);
    EXPECT_EQ(RunPullDown("10,11,12"), c.result) << c.name;
  }
}

TEST_F(MenusTest, MonochromeHighlightIsWhiteOnBlack) {
  Load(kSmallMenu);
  UseMenuColors(true);
  console->Then([](const MemoryConsole& screen) {
    EXPECT_EQ(screen.Background(2, 3), kBlack);
    EXPECT_EQ(screen.Foreground(2, 3), kWhite);
  });
  console->Key(key::kEsc);
  RunMenuBar("1,2");
}

TEST_F(MenusTest, AltMenuKeysAreMappedOnlyWhenExtended) {
  struct Case {
    std::uint8_t code;
    bool extended;
    bool passes;
    std::uint8_t letter;
    int position;
  };
  const Case cases[] = {{33, true, false, 'F', 1},  {34, true, false, 'G', 11},
                        {46, true, false, 'C', 21}, {30, true, false, 'A', 31},
                        {32, true, false, 'D', 41}, {18, true, false, 'E', 51},
                        {25, true, false, 'P', 61}, {45, true, false, 'X', 1},
                        {33, false, true, 0, 0},    {35, true, true, 0, 0}};
  for (const Case& c : cases) {
    ResetHotKeys();
    SetPullDownPosition(0);
    PushKey(c.code, c.extended);
    ReadKey();
    EXPECT_EQ(MapMenuHotKey(c.code), c.passes) << int(c.code);
    EXPECT_EQ(HotKeys().lastKeyWasMenuHotKey, !c.passes) << int(c.code);
    EXPECT_EQ(HotKeys().lastMenuKey, c.passes ? ' ' : c.letter) << int(c.code);
    EXPECT_EQ(PullDownPosition(), c.position) << int(c.code);
  }
  // Any other key clears the mark.
  HotKeys().lastKeyWasMenuHotKey = true;
  EXPECT_TRUE(MapMenuHotKey('q'));
  EXPECT_FALSE(HotKeys().lastKeyWasMenuHotKey);
}

}  // namespace
}  // namespace pn
