#include "ui/list_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/memory_console.h"
#include "support/screen_toolkit.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn {
namespace {

std::string TextOfRow(const Row* row) {
  if (row == nullptr) return "<none>";
  auto* chars = reinterpret_cast<const char*>(row->data);
  return std::string(chars, row->data ? strnlen(chars, row->length) : 0);
}

// A box on columns 10..30, rows 5..9 (five lines); its scroll-bar column is 32.
class ListBoxTest : public ::testing::Test {
 protected:
  static constexpr int kX1 = 10, kY1 = 5, kX2 = 30, kY2 = 9, kBar = kX2 + 2;

  void SetUp() override { testing::StartScreenToolkit(); }
  void TearDown() override { FreeList(box.rows); }  // the values share the rows

  // Rows "row 0", "row 1", ... whose values are the rows themselves.
  void Build(int count, int y2 = kY2) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(AddTextRow(box.rows, "row " + std::to_string(i)));
    box.values = box.rows;
    InitListBox(box, kX1, kY1, kX2, y2);
  }

  std::uint8_t Run() {
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    std::uint8_t code = RunListBox(box, buffer, sizeof buffer);
    value = std::string(buffer, strnlen(buffer, sizeof buffer));
    return code;
  }

  ScopedMemoryConsole console;
  ListBox box;
  std::string value;  // what the last run handed back
};

struct MoveCase {
  const char* name;
  int count, top, cursor;
  std::vector<std::uint8_t> keys;  // extended
  int expectedTop, expectedCursor;
};

// Failures name the case, not its bytes.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class ListBoxMoves : public ListBoxTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ListBoxMoves, MoveTheCursorAndThePage) {
  const MoveCase& c = GetParam();
  Build(c.count);
  box.top = c.top;
  box.cursor = c.cursor;
  for (std::uint8_t code : c.keys) console->Key(code, true);
  console->Key(key::kEsc);
  EXPECT_EQ(Run(), key::kEsc);
  EXPECT_EQ(box.top, c.expectedTop);
  EXPECT_EQ(box.cursor, c.expectedCursor);
  EXPECT_EQ(value, "row " + std::to_string(c.expectedTop + c.expectedCursor));
  EXPECT_EQ(Input().mouseRow, kY1 + c.expectedCursor);  // the selected row's line after Esc
  EXPECT_TRUE(console->ScriptDone());
}

using key::kDown, key::kUp, key::kPgDn, key::kPgUp;
INSTANTIATE_TEST_SUITE_P(
    Keys, ListBoxMoves,
    ::testing::Values(MoveCase{"DownMovesTheCursor", 10, 0, 0, {kDown, kDown}, 0, 2},
                      MoveCase{"DownOnTheLastRowDoesNothing", 3, 0, 2, {kDown}, 0, 2},
                      MoveCase{"DownOnTheLastLineScrolls", 10, 0, 4, {kDown, kDown}, 2, 4},
                      MoveCase{"DownAtTheEndOfTheLastPage", 10, 5, 4, {kDown}, 5, 4},
                      MoveCase{"UpMovesTheCursor", 10, 2, 3, {kUp}, 2, 2},
                      MoveCase{"UpOnTheFirstLineScrolls", 10, 3, 0, {kUp}, 2, 0},
                      MoveCase{"UpAtTheTopStays", 10, 0, 0, {kUp}, 0, 0},
                      MoveCase{"PgDnTurnsThePage", 12, 0, 3, {kPgDn, kPgDn}, 10, 0},
                      MoveCase{"PgDnOnTheLastPageKeepsIt", 12, 10, 1, {kPgDn}, 10, 0},
                      MoveCase{"PgDnWhenTheLastPageIsFull", 10, 5, 2, {kPgDn}, 5, 0},
                      MoveCase{"PgDnOnAShortList", 3, 0, 2, {kPgDn}, 0, 0},
                      MoveCase{"PgUpTurnsBack", 12, 7, 1, {kPgUp}, 2, 0},
                      MoveCase{"PgUpStopsAtTheTop", 12, 3, 2, {kPgUp}, 0, 0},
                      MoveCase{"TopBeyondTheListIsPulledBack", 4, 9, 3, {}, 3, 0},
                      MoveCase{"CursorBeyondTheListIsPulledBack", 4, 1, 4, {}, 1, 2},
                      MoveCase{"NegativeTopBecomesZero", 4, -2, 1, {}, 0, 1}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST_F(ListBoxTest, EveryOtherKeyEndsTheRunWithTheSelectedValue) {
  struct Ending {
    std::uint8_t code;
    bool extended;
  };
  const Ending endings[] = {{key::kEnter, false}, {'a', false},      {'H', false},
                            {key::kHome, true},   {key::kEnd, true}, {key::kF1, true},
                            {key::kIns, true},    {key::kF4, true},  {key::kDel, true}};
  Build(10);
  box.top = 2;
  box.cursor = 1;
  for (const Ending& ending : endings) {
    SCOPED_TRACE(::testing::Message() << int(ending.code) << (ending.extended ? " ext" : ""));
    Input().mouseRow = 1;
    console->Key(ending.code, ending.extended);
    EXPECT_EQ(Run(), ending.code);
    EXPECT_EQ(Input().extended, ending.extended);
    EXPECT_EQ(value, "row 3");
    // Only a character leaves the selected row's line in the mouse row.
    EXPECT_EQ(Input().mouseRow, ending.extended ? 1 : kY1 + 1);
  }
}

TEST_F(ListBoxTest, HandsBackTheValueRowAndNothingForAnEmptyList) {
  const char* names[] = {"Apple", "Pear", "Plum"};
  const std::uint32_t codes[] = {101, 202, 303};
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(AddPair(box, names[i], static_cast<std::uint16_t>(std::strlen(names[i]) + 1),
                        &codes[i], sizeof codes[i]));
  InitListBox(box, kX1, kY1, kX2, kY2);
  EXPECT_EQ(box.count, 3);
  console->Key(kDown, true).Key(key::kEnter);
  std::uint32_t chosen = 0;
  EXPECT_EQ(RunListBox(box, &chosen, sizeof chosen), key::kEnter);
  EXPECT_EQ(chosen, 202u);
  EXPECT_EQ(console->TextAt(kX1, kY1 + 1, 5), "Pear ");
  FreeListBox(box);

  InitListBox(box, kX1, kY1, kX2, kY2);  // empty
  console->Key(key::kEsc);
  EXPECT_EQ(Run(), key::kEsc);
  EXPECT_EQ(value, "");
  EXPECT_EQ(box.top, -1);
  EXPECT_EQ(box.cursor, 0);
}

// Typed values: a record whose rows the box hands back whole, and a default
// record (not a record with only its first byte cleared) for no row.
TEST_F(ListBoxTest, TypedValuesComeBackWholeAndEmptyWithoutARow) {
  struct Picked {
    const char* name;
    float weight;
    std::int32_t code;
  };
  const Picked picks[] = {{"Apple", 1.5f, 101}, {"Pear", 2.5f, 202}};
  for (const Picked& pick : picks) {
    ASSERT_TRUE(AddTextRow(box.rows, pick.name));
    ASSERT_TRUE(AddValueRow(box.values, pick));
  }
  InitListBox(box, kX1, kY1, kX2, kY2);
  console->Key(kDown, true).Key(key::kEnter);
  Picked chosen{"stale", 9.0f, 999};
  EXPECT_EQ(RunListBoxFor(box, chosen), key::kEnter);
  EXPECT_STREQ(chosen.name, "Pear");
  EXPECT_EQ(chosen.weight, 2.5f);
  EXPECT_EQ(chosen.code, 202);
  FreeListBox(box);

  InitListBox(box, kX1, kY1, kX2, kY2);  // empty
  console->Key(key::kEsc);
  chosen = {"stale", 9.0f, 999};
  EXPECT_EQ(RunListBoxFor(box, chosen), key::kEsc);
  EXPECT_EQ(chosen.name, nullptr);
  EXPECT_EQ(chosen.weight, 0.0f);
  EXPECT_EQ(chosen.code, 0);
}

TEST_F(ListBoxTest, ClickedRowNamesTheRowUnderTheClickAndNoneBesideOrBelow) {
  Build(7);
  box.top = 3;  // rows 3 to 6 on lines 5 to 8, line 9 below the last
  struct Case {
    int column, row, index;
  };
  for (const Case& c : {Case{kX1, kY1, 3}, Case{kX2, kY1 + 3, 6}, Case{kX1, kY1 + 4, -1},
                        Case{kX1 - 1, kY1, -1}, Case{kBar, kY1 + 1, -1}, Case{kX1, kY1 - 1, -1}}) {
    Input().mouseColumn = c.column;
    Input().mouseRow = c.row;
    EXPECT_EQ(ClickedRow(box), c.index) << c.column << "," << c.row;
  }
  FreeList(box.rows);
  box.values = box.rows;
  InitListBox(box, kX1, kY1, kX2, kY2);
  box.top = -1;  // as a run leaves an empty list
  Input().mouseColumn = kX1;
  Input().mouseRow = kY1;
  EXPECT_EQ(ClickedRow(box), -1);
}

TEST_F(ListBoxTest, DrawsRowsCutAndClearedInTheNormalColours) {
  ASSERT_TRUE(AddTextRow(box.rows, "short"));
  ASSERT_TRUE(AddTextRow(box.rows, std::string(30, 'L')));
  box.values = box.rows;
  InitListBox(box, kX1, kY1, kX2, kY2);
  SetListColors(box, kYellow, kBlue, kWhite, kRed);
  SetColors(kGreen, kBlack);
  for (int y = kY1; y <= kY2; ++y) WriteAt(1, y, std::string(40, 'X'));

  console->Key(key::kEsc);
  Run();
  EXPECT_EQ(console->TextAt(kX1 - 1, kY1, 23), "Xshort" + std::string(16, ' ') + "X");
  EXPECT_EQ(console->TextAt(kX1 - 1, kY1 + 1, 23), "X" + std::string(21, 'L') + "X");
  for (int y = kY1 + 2; y <= kY2; ++y)
    EXPECT_EQ(console->TextAt(kX1 - 1, y, 23), "X" + std::string(21, ' ') + "X") << y;
  // The cursor line in the highlight colours, the others in the normal ones.
  EXPECT_EQ(console->Attribute(kX1, kY1), kRed << 4 | kWhite);
  EXPECT_EQ(console->Attribute(kX2, kY1), kRed << 4 | kWhite);
  EXPECT_EQ(console->Attribute(kX1, kY1 + 1), kBlue << 4 | kYellow);
  EXPECT_EQ(console->Attribute(kX2, kY2), kBlue << 4 | kYellow);
  EXPECT_EQ(console->Attribute(kX2 + 1, kY1), kBlack << 4 | kGreen);
}

TEST_F(ListBoxTest, HighlightsOnlyTheTwoSpans) {
  Build(3);
  SetHighlightSpans(box, 12, 3, 20, 2);
  box.cursor = 1;
  console->Key(key::kEsc);
  Run();
  const int line = kY1 + 1;
  const std::uint8_t normal = kBlack << 4 | kWhite, lit = kLightGray << 4 | kBlack;
  for (int x = kX1; x <= kX2; ++x) {
    bool inSpan = (x >= 12 && x < 15) || (x >= 20 && x < 22);
    EXPECT_EQ(console->Attribute(x, line), inSpan ? lit : normal) << x;
    EXPECT_EQ(console->Attribute(x, kY1), normal) << x;
  }
}

TEST_F(ListBoxTest, ProceduresGetThePageAndTheCursorLine) {
  Build(8);
  box.top = 3;
  box.cursor = 2;
  std::vector<std::string> drawnFrom;
  std::vector<int> keyRows;
  SetListProcs(
      box,
      [&](RowList& rows, int x1, int y1, int x2, int y2) {
        drawnFrom.push_back(TextOfRow(rows.current));
        DefaultDrawRows(rows, x1, y1, x2, y2);
      },
      [&](ListBox& b, int column, int row) -> std::uint8_t {
        EXPECT_EQ(column, kX1);
        keyRows.push_back(row);
        return DefaultReadKey(b, column, row);
      },
      box.edit);
  console->Key(kUp, true).Key(key::kEsc);
  EXPECT_EQ(Run(), key::kEsc);
  EXPECT_EQ(drawnFrom, (std::vector<std::string>{"row 3", "row 3"}));
  EXPECT_EQ(keyRows, (std::vector<int>{kY1 + 2, kY1 + 1}));
}

TEST_F(ListBoxTest, TheThumbFollowsTheSelectedRow) {
  Build(20, 15);  // rows 5 to 15
  box.showThumb = true;
  console->Key(key::kEsc);
  Run();
  EXPECT_EQ(console->TextAt(kBar, 6, 1), "\xB1");
  EXPECT_EQ(console->Attribute(kBar, 6), kRed << 4 | kWhite);

  box.top = 9;
  box.cursor = 10;  // the last row: 5 + 1 + trunc(9 * 19 / 20) = 14
  console->Key(key::kEsc);
  Run();
  EXPECT_EQ(console->TextAt(kBar, 14, 1), "\xB1");
  EXPECT_EQ(console->TextAt(kBar, 6, 1), "\xB0");  // the old one erased
  EXPECT_EQ(console->Attribute(kBar, 6), kRed << 4 | kWhite);
  EXPECT_FLOAT_EQ(box.scrollPosition, 0.95f);

  box.showThumb = false;
  box.top = 0;
  box.cursor = 0;
  console->Key(key::kEsc);
  Run();
  EXPECT_EQ(console->TextAt(kBar, 14, 1), "\xB1");  // no thumb kept
  EXPECT_EQ(box.scrollPosition, 0.0f);
}

TEST_F(ListBoxTest, AClickOnARowSelectsItAndEndsTheRun) {
  Build(10);
  box.top = 2;
  console->Click(15, 7);
  EXPECT_EQ(Run(), key::kMouseClick);
  EXPECT_FALSE(Input().extended);
  EXPECT_TRUE(Input().mouseClick);
  EXPECT_EQ(Input().mouseRow, 7);  // the click's row, not rewritten
  EXPECT_EQ(box.cursor, 2);
  EXPECT_EQ(value, "row 4");

  console->Click(kX2 + 1, 8);  // beside the box: nothing moves
  EXPECT_EQ(Run(), key::kMouseClick);
  EXPECT_EQ(box.cursor, 2);
  console->Click(15, kY2 + 1);  // below the box
  EXPECT_EQ(Run(), key::kMouseClick);
  EXPECT_EQ(box.cursor, 2);
}

TEST_F(ListBoxTest, AClickBelowTheLastRowSelectsTheLastRow) {
  Build(3);
  console->Click(kX2, kY2);
  EXPECT_EQ(Run(), key::kMouseClick);
  EXPECT_EQ(box.cursor, 2);
  EXPECT_EQ(value, "row 2");
}

TEST_F(ListBoxTest, TheScrollBarArrowsActAsUpAndDown) {
  Build(10);
  box.top = 3;
  console->Click(kBar, kY1).Click(kBar, kY2).Click(kBar, kY2).Key(key::kEsc);
  EXPECT_EQ(Run(), key::kEsc);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.cursor, 2);
  EXPECT_EQ(value, "row 4");
}

TEST_F(ListBoxTest, AClickOnTheTrackJumpsAndEndsTheRunWithKeyOne) {
  Build(100, 15);  // rows 5 to 15
  box.cursor = 4;
  console->Click(kBar, 10);
  EXPECT_EQ(Run(), 1);
  EXPECT_FALSE(Input().extended);
  EXPECT_EQ(box.top, 50);  // (100 * 5) div 10
  EXPECT_EQ(box.cursor, 0);
  EXPECT_EQ(value, "row 50");

  console->Click(kBar, 14);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(box.top, 90);
}

// An edit procedure that appends the rows it is given, one per call, and
// records where it was asked to edit.
struct Editor {
  struct Call {
    int row;
    bool newRow;
    std::string current;  // the values' current row when it was called
  };
  std::vector<Call> calls;
  std::vector<std::pair<std::uint8_t, bool>> results;  // key and extended flag per call
  std::vector<std::string> checks;                     // what the new row's line showed per call

  EditProc Proc(const MemoryConsole& console) {
    return [this, &console](ListBox& box, int column, int row, int x2, int, bool newRow,
                            const DrawProc& draw) -> std::uint8_t {
      EXPECT_EQ(column, box.x1);
      EXPECT_EQ(x2, box.x2);
      EXPECT_TRUE(static_cast<bool>(draw));
      calls.push_back({row, newRow, TextOfRow(box.values.current)});
      checks.push_back(console.TextAt(box.x1, row, 5));
      auto [code, extended] = results.at(calls.size() - 1);
      if (newRow && code == key::kEnter) {
        AddTextRow(box.rows, "new " + std::to_string(calls.size()));
        box.values = box.rows;
      }
      Input().extended = extended;
      return code;
    };
  }
};

TEST_F(ListBoxTest, InsertWhenEmptyAppendsFromTheFirstLine) {
  Build(0);
  box.editable = true;
  box.insertWhenEmpty = true;
  Editor editor;
  editor.results = {{key::kEnter, false}, {key::kEnter, false}, {key::kEsc, false}};
  box.edit = editor.Proc(*console);
  EXPECT_EQ(Run(), key::kEsc);
  ASSERT_EQ(editor.calls.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(editor.calls[i].row, kY1 + i);
    EXPECT_TRUE(editor.calls[i].newRow);
  }
  EXPECT_FALSE(box.insertWhenEmpty);
  EXPECT_EQ(box.count, 2);
  EXPECT_EQ(console->TextAt(kX1, kY1 + 1, 5), "new 2");
  EXPECT_EQ(value, "new 1");
}

TEST_F(ListBoxTest, InsertWhenEmptyWithoutEditingEndsAtOnceWithIns) {
  Build(0);
  box.insertWhenEmpty = true;
  Input().mouseClick = true;
  EXPECT_EQ(Run(), key::kIns);  // no key read: the script is empty
  EXPECT_TRUE(Input().extended);
  EXPECT_FALSE(Input().mouseClick);
  EXPECT_FALSE(box.insertWhenEmpty);
}

TEST_F(ListBoxTest, AppendModeShowsTheLastPageWithAFreeLine) {
  Build(7);
  box.editable = true;
  Editor editor;
  editor.results = {{key::kEnter, false}, {kUp, true}};
  box.edit = editor.Proc(*console);
  console->Key(key::kIns, true);
  EXPECT_EQ(Run(), kUp);  // an extended key ends append mode and the run
  EXPECT_TRUE(Input().extended);
  ASSERT_EQ(editor.calls.size(), 2u);
  EXPECT_EQ(editor.calls[0].row, kY2);  // top 3: rows 3..6, then the free line
  EXPECT_EQ(editor.checks[0], "     ");
  EXPECT_EQ(editor.calls[1].row, kY2);
  EXPECT_EQ(box.top, 4);
  EXPECT_EQ(box.cursor, 0);
  EXPECT_EQ(console->TextAt(kX1, kY2 - 1, 5), "new 1");
}

TEST_F(ListBoxTest, AppendModeEndingWithACharacterGoesBackToTheList) {
  Build(2);
  box.editable = true;
  Editor editor;
  editor.results = {{'x', false}};
  box.edit = editor.Proc(*console);
  console->Key(key::kF4, true).Key(kDown, true).Key(key::kEsc);
  EXPECT_EQ(Run(), key::kEsc);
  ASSERT_EQ(editor.calls.size(), 1u);
  EXPECT_EQ(editor.calls[0].row, kY1 + 2);
  EXPECT_EQ(box.cursor, 1);  // Down still worked after the edit
}

TEST_F(ListBoxTest, EnterEditsTheSelectedRowWhenEditable) {
  Build(6);
  box.editable = true;
  box.top = 1;
  box.cursor = 2;
  Editor editor;
  editor.results = {{key::kEsc, false}};
  box.edit = editor.Proc(*console);
  console->Key(key::kEnter).Key('q');
  EXPECT_EQ(Run(), 'q');
  ASSERT_EQ(editor.calls.size(), 1u);
  EXPECT_EQ(editor.calls[0].row, kY1 + 2);
  EXPECT_FALSE(editor.calls[0].newRow);
  EXPECT_EQ(editor.calls[0].current, "row 3");
}

TEST_F(ListBoxTest, TheDefaultEditEndsAtOnceWithEsc) {
  Build(2);
  box.editable = true;
  console->Key(key::kIns, true);
  EXPECT_EQ(Run(), key::kEsc);
  EXPECT_FALSE(Input().extended);
}

TEST_F(ListBoxTest, ShowTextListViewsTheRowsAndRestoresTheScreen) {
  SetColors(kLightGray, kBlack);
  WriteAt(1, 3, "underneath");
  RowList rows;
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(AddTextRow(rows, "line " + std::to_string(i)));
  console->Then([](const MemoryConsole& c) {
    EXPECT_EQ(c.TextAt(1, 3, 1), "\xC9");
    EXPECT_EQ(c.TextAt(2, 3, 10), "[ README ]");
    EXPECT_EQ(c.TextAt(80, 25, 1), "\xBC");
    EXPECT_EQ(c.TextAt(2, 4, 7), "line 0 ");
    EXPECT_EQ(c.Attribute(79, 4), kLightGray << 4 | kBlack);  // the highlighted first row
    EXPECT_EQ(c.TextAt(2, 5, 6), "line 1");
    EXPECT_EQ(c.Attribute(2, 5), kBlue << 4 | kYellow);
    EXPECT_EQ(c.TextAt(2, 24, 7), "line 20");
  });
  console->Key(kPgDn, true).Then([](const MemoryConsole& c) {
    EXPECT_EQ(c.TextAt(2, 4, 7), "line 21");
    EXPECT_EQ(c.TextAt(2, 14, 7), "       ");
  });
  console->Key(key::kEsc);
  ShowTextList("README", rows);
  EXPECT_TRUE(console->ScriptDone());
  EXPECT_EQ(console->TextAt(1, 3, 10), "underneath");
  EXPECT_EQ(CountRows(rows), 30);
  FreeList(rows);
}

}  // namespace
}  // namespace pn
