// The ranking screen, its score bars and the two score breakdowns, on the
// in-memory console.
#include "evaluation/evaluation_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "evaluation/compare.h"
#include "platform/memory.h"
#include "platform/memory_console.h"
#include "shell/frame.h"
#include "shell/hot_keys.h"
#include "shell/menus.h"
#include "shell/screen_protocol.h"
#include "shell/shell.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "tests/advisor/advisor_fixture.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn::test {
namespace {

// The two shades are single bytes in the console's character set, so one char stands for one
// screen cell and a string index can be turned straight into a column.
constexpr char kSolid = '\xB1';
constexpr char kLight = '\xB0';

// Attributes as letters, so that a row's colours compare as one string.
char AttributeLetter(std::uint8_t attribute) {
  // The background sits in the high four bits and the foreground in the low four. Any pair not
  // listed becomes '?', which no expected string contains, so an unforeseen colour fails the
  // comparison instead of passing unnoticed.
  switch (attribute) {
    case kLightGray << 4 | kWhite: return 'w';     // list text
    case kGreen << 4 | kLightGreen: return 'g';    // bar
    case kLightGray << 4 | kDarkGray: return 'e';  // eliminated name and bar
    case kRed << 4 | kWhite: return 'a';           // accent
    case kLightGray << 4 | kYellow: return 'y';    // labels and names
    case kBlack << 4 | kWhite: return 'h';         // highlight
    case kBlue << 4 | kWhite: return 'b';          // subject code
    default: return '?';
  }
}

// Reads `count` cells to the right from `column`, one letter per cell, so letter i belongs to
// column + i. Columns and rows are counted from 1, as on the screen.
std::string Attributes(const MemoryConsole& screen, int column, int row, int count) {
  std::string letters;
  for (int i = 0; i < count; ++i) letters += AttributeLetter(screen.Attribute(column + i, row));
  return letters;
}

// `n` must not be negative: the cast would turn it into a huge length.
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Columns 41 to 76 of a row: solid up to `lowEnd`, light up to `highEnd`.
std::string Bar(int lowEnd, int highEnd) {
  std::string bar;
  // An end of 40, the column before the bar, means that shade is absent. Bar(62, 69) gives 22
  // solid cells (41 to 62), 7 light ones (63 to 69) and 7 blanks; Bar(40, 40) is 36 blanks. The
  // solid test comes first, so equal ends leave no light cell.
  for (int column = 41; column <= 76; ++column)
    bar += column <= lowEnd ? kSolid : column <= highEnd ? kLight : ' ';
  return bar;
}

// Columns 2 to 76 of a ranking or breakdown row.
std::string ScoreRow(std::string_view code, std::string_view name, std::string_view score,
                     const std::string& bar) {
  std::string row = std::string(code) + " " + std::string(name);
  // Code, space and padded name fill columns 2 to 36, which puts the three score characters at 37
  // to 39, a space at 40 and the bar at 41. That makes 35 + 3 + 1 + 36 = 75 characters, the width
  // the tests read from the screen. `score` must be given with its padding, such as " 88".
  row.resize(35, ' ');
  return row + std::string(score) + " " + bar;
}

// Colours of columns 2 to 76 of a row; `barEnd` is the last bar column.
std::string RowColors(bool eliminated, int barEnd) {
  const char name = eliminated ? 'e' : 'y';
  const char bar = eliminated ? 'e' : 'g';
  // Index 0 is column 2: three accent letters for the code, one for the gap, 31 for the name
  // (columns 6 to 36), four for score and gap, then the 36 bar columns. Solid and light cells
  // share one colour, so only the last bar column matters here.
  std::string colors = "aaay" + Repeat(name, 31) + "www" + "w";
  for (int column = 41; column <= 76; ++column) colors += column <= barEnd ? bar : 'w';
  return colors;
}

// Texts placed at their columns on a blank row, from column 1 to `last`.
std::string Placed(std::initializer_list<std::pair<int, std::string_view>> pieces, int last = 80) {
  std::string text(static_cast<std::size_t>(last), ' ');
  // Columns count from 1 and string positions from 0. A piece overwrites as many blanks as it has
  // bytes, so the text keeps its length as long as every piece ends by `last`; a piece running
  // past it would lengthen the text and break the comparison.
  for (auto [column, piece] : pieces) text.replace(column - 1, piece.size(), piece);
  return text;
}

std::string ShippedMenuFile() {
  // PONDERA_SOURCE_DIR has to be a string literal from the build, as it is joined to the path by
  // literal concatenation. Binary mode keeps the bytes of the file unchanged. A file that cannot
  // be opened gives an empty string, with no error at this point.
  std::ifstream in(PONDERA_SOURCE_DIR "/data/PNL.men", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each test first queues its whole script of keys, clicks and checks on `console`, and only then
// calls Run, which plays it against the real screen code. The expectations inside a Check
// therefore run during Run, between two inputs. What one Run leaves in the script is met by the
// next one in the same test, which is why many tests ask for ScriptDone afterwards.
class EvaluationScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pn::testing::StartScreenToolkit();
    UsePanelStyle(false, false);
    // The hot key state is global and would otherwise carry over from an earlier test.
    ResetHotKeys();
    drive.WriteFile("PNL.men", ShippedMenuFile());  // the sort pull-down's entries
    // The file has to be written before it is loaded. A fatal failure in SetUp makes the framework
    // skip the test body, so no test runs with a missing pull-down.
    ASSERT_TRUE(LoadMenuFile("PNL.men"));
    SetCurrentBar(menu_entries::kMenuBar);
  }
  void TearDown() override { FreeMenus(); }

  // Price LV 40 from the data (100 to 120), Quality S2 Hi best 40, Tow bar YN
  // 0 that eliminates a No; the total is 80, so every score is exact.
  //   A ESTATE     87.5 / 62.5          B HATCHBACK  25 / 25
  //   C VAN        100 / 100, no tow bar (eliminated)
  //   D COUPE      30 / 28.75 (a range narrower than one column)
  //   E PICKUP     37.5 / -12.5, Quality n/a (eliminated)
  //   F SCOOTER    0 / 0
  void BuildCars() {
    // Weights 40, 40 and 0 add up to 80, so Price and Quality are worth up to 50 points each. The
    // estate costs 100 to 110 on a scale of 100 to 120 where low is best, which gives 50 to 25
    // points; its Quality of 4 on the scale 1 to 5 gives 3/4 of 50 = 37.5. The sums are 87.5 and
    // 62.5.
    model.Unlimited("  a", "Price", FactorType::LV, 40);
    // The pickup's Quality of 0 lies one step below the scale, which gives -1/4 of 50 = -12.5
    // points. That is how its low score becomes negative while its high score is 50 - 12.5 = 37.5.
    model.Limited("  b", "Quality", FactorType::S2Hi, 40, 1, 5);
    // With both limits at 1 a value of 0 falls outside and eliminates the choice, while the weight
    // of 0 keeps the factor from changing any score. The van can thus score 100 and still be
    // eliminated.
    model.Limited("  c", "Tow bar", FactorType::YN, 0, 1, 1);
    struct Car {
      const char* code;
      const char* name;
      float priceHigh, priceLow, quality, tow;
    };
    // The two prices are given high first. For a factor where low is best the higher price makes
    // the lower score: the coupe's 118.5 earns 3.75 points and its 118 earns 5, and with 25 for
    // Quality the totals are 28.75 and 30.
    const Car cars[] = {{"  A", "ESTATE", 110, 100, 4, 1}, {"  B", "HATCHBACK", 120, 120, 3, 1},
                        {"  C", "VAN", 100, 100, 5, 0},    {"  D", "COUPE", 118.5f, 118, 3, 1},
                        {"  E", "PICKUP", 120, 100, 0, 1}, {"  F", "SCOOTER", 120, 120, 1, 1}};
    for (const Car& car : cars) {
      Choice& choice = model.AddChoice(car.code, car.name);
      model.Value(choice, "  a", car.priceHigh, car.priceLow);
      model.Value(choice, "  b", car.quality);
      model.Value(choice, "  c", car.tow);
    }
  }

  // The help index and the evaluation's page, which F1 opens.
  void InstallHelpPages() {
    // The pages go into the temporary drive under hlp/. Tests that press F1 or click the help area
    // need this call before Run.
    for (const char* page : {"000INDEX.DOC", "55000.DOC"}) {
      std::ifstream in(std::string(PONDERA_SOURCE_DIR "/data/hlp/") + page, std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      drive.WriteFile(std::string("hlp/") + page, bytes.str());
    }
  }

  // The frame and the screen, as the main loop runs them; the script must end
  // the screen.
  std::uint8_t Run(ScreenState state) {
    // Drawing the frame also puts the sort back to high scores, so every Run starts in that order
    // whatever the previous one in the same test left behind.
    showEvaluationFrame();
    try {
      // A screen that still wants input after the last scripted event gets ScriptExhausted instead
      // of waiting forever. It is turned into a test failure with a dump of the screen, which
      // shows where the program was stuck.
      return runEvaluation(static_cast<int>(state));
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "the screen was still running when the script ended\n" << console->Dump();
      return 255;
    }
  }

  // Runs the screen on `typed` and a click at (column, row); `effect` reads off
  // the screen what the click did, and `escapes` Esc keys must then end it.
  void ExpectClickEffect(ScreenState state, std::string_view typed, int column, int row,
                         const std::function<std::string(const MemoryConsole&)>& effect,
                         std::string_view expected, int escapes) {
    const std::string where = std::to_string(column) + "," + std::to_string(row);
    // Filled by the queued check while Run is active, so it must be a local of this function and
    // is compared only after Run has returned.
    std::string seen;
    console->Text(typed).Click(column, row);
    Check([&](const MemoryConsole& s) { seen = effect(s); });
    // The number of Esc keys is part of the expectation: one for the screen itself and one for
    // each window or view the click opened on top of it. Too few exhaust the script, and too many
    // leave keys behind, which the ScriptDone check reports.
    for (int i = 0; i < escapes; ++i) console->Key(key::kEsc);
    EXPECT_EQ(Run(state), key::kEsc) << where;
    EXPECT_EQ(seen, expected) << "a click at " << where;
    EXPECT_TRUE(console->ScriptDone()) << where;
  }

  // Queues a check of the screen for when the program next waits.
  void Check(std::function<void(const MemoryConsole&)> check) { console->Then(std::move(check)); }

  // Compares whole rows of 75 characters from column 2, so leftovers behind a shorter text are
  // caught too. It is static so that lambdas without captures can call it. Rows after the last one
  // given are not looked at; tests that care add a blank row to the list.
  static void ExpectRows(const MemoryConsole& screen, const std::vector<std::string>& rows,
                         int firstRow = 13) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int row = firstRow + static_cast<int>(i);
      EXPECT_EQ(screen.TextAt(2, row, 75), rows[i]) << "row " << row << "\n" << screen.Dump();
    }
  }

  pn::testing::TempDrive drive;
  ScopedMemoryConsole console;
  OpenModelBuilder model;
};

// --- The bar ---------------------------------------------------------------

TEST_F(EvaluationScreenTest, ScoreBarClipsAndAlwaysShowsARange) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float low, high;
    bool eliminated;
    const char* score;
    int lowEnd, highEnd;
  };
  // The ends follow 41 + score * 35 / 100, rounded down, after clipping to 0 to 100: 60 gives 62,
  // 80 gives 69 and 30 gives 51. A low score of 0 still paints column 41, but a high score of 0 or
  // less paints nothing, written as 40. 28.75 and 30 both reach 51, so the low end steps back to
  // 50 to leave one light column; equal scores, also after clipping, do not step back.
  const Case cases[] = {
      {"a range", 60, 80, false, " 80", 62, 69},
      {"a high score of 0 draws no bar", 0, 0, false, "  0", 40, 40},
      {"a high score below 0 draws no bar", -30, -5, false, " -5", 40, 40},
      {"a low score below 0 draws from column 41", -20, 30, false, " 30", 41, 51},
      {"a range narrower than a column shows one light column", 28.75f, 30, false, " 30", 50, 51},
      {"equal scores show no light column", 50, 50, false, " 50", 58, 58},
      {"scores above 100 count as 100", 120, 150, true, "150", 76, 76},
      {"a NaN high score draws no bar", 10, kNaN, false, "  ?", 40, 40},
      {"a NaN low score counts as 0", kNaN, 40, false, " 40", 41, 55},
      {"an infinite high score is clipped", 50, kInfinity, false, "  ?", 58, 76},
      {"a huge score is clipped and shown as ?", -1e30f, 1e30f, true, "  ?", 41, 76},
      {"a score wider than four columns is shown as ?", 50, 12345, false, "  ?", 58, 76},
  };
  const MemoryConsole& screen = *console;
  for (const Case& c : cases) {
    // An unusual pair of colours, so that the check below can tell whether drawScoreBar restores
    // what it found.
    SetColors(kBlue, kCyan);
    // All cases draw on the same row without clearing it, so each one also has to blank what a
    // longer bar before it left behind. The first case reaches column 69 and the second must empty
    // it again.
    drawScoreBar(37, 76, 20, c.eliminated, c.low, c.high);
    EXPECT_EQ(screen.TextAt(37, 20, 40), std::string(c.score) + " " + Bar(c.lowEnd, c.highEnd))
        << c.what;
    // Position 39 of the row colours is column 41, the start of the bar; the four letters in front
    // stand for the score and the gap at columns 37 to 40.
    EXPECT_EQ(Attributes(screen, 37, 20, 40),
              "wwww" + RowColors(c.eliminated, c.highEnd).substr(39))
        << c.what;
    std::uint8_t foreground = 0, background = 0;
    GetColors(foreground, background);
    EXPECT_EQ(foreground, kBlue) << c.what << ": the colours are given back";
    EXPECT_EQ(background, kCyan) << c.what;
  }
}

TEST_F(EvaluationScreenTest, ScoreBarShowsTheScoreOfTheSortMode) {
  const MemoryConsole& screen = *console;
  struct Case {
    SortMode mode;
    const char* score;
  };
  // The mode changes only the number. The average of 45 and 80.5 is 62.75, shown as 63, and 80.5
  // is shown as 80 because halves go to the even neighbour.
  for (const Case& c : {Case{SortMode::ByHigh, " 80"}, Case{SortMode::ByAverage, " 63"},
                        Case{SortMode::ByLow, " 45"}}) {
    currentSortMode() = c.mode;
    drawScoreBar(37, 76, 20, false, 45, 80.5f);
    EXPECT_EQ(screen.TextAt(37, 20, 3), c.score);
    EXPECT_EQ(screen.TextAt(41, 20, 36), Bar(56, 69)) << "the bar always draws both ends";
  }
  // The sort mode is global, and the tests that call drawScoreBar directly do not draw the frame
  // that would reset it.
  currentSortMode() = SortMode::ByHigh;
}

// --- The frame -------------------------------------------------------------

TEST_F(EvaluationScreenTest, FrameShowsButtonsAndTheLegend) {
  // Starts from a different mode, so that the check after the call proves that the frame resets
  // it.
  currentSortMode() = SortMode::ByLow;
  showEvaluationFrame();
  EXPECT_EQ(currentSortMode(), SortMode::ByHigh);
  const MemoryConsole& screen = *console;
  // Rows 4 to 11 as a whole, from column 1.
  auto line = [](std::initializer_list<std::pair<int, std::string_view>> pieces) {
    return Placed(pieces);
  };
  // The sample in the legend is a bar for 60 to 80 on the ranking's own scale: 22 solid and 7
  // light cells, the same as 62 - 40 and 69 - 62 in the bar test. Its number takes columns 10 to
  // 13, so the bar begins at 14.
  const std::string rows[] = {
      line({}),
      line({{1, "PND ADVISOR"}, {36, "Evaluate"}}),
      line({{15, " Sort Low "},
            {26, "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
            {39, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4"},
            {48, " Sort Avg. "}}),
      line({{35, "\x1F"}, {39, "\x1F"}}),
      line({{2, "Sample"},
            {10, " 80 " + Repeat(kSolid, 22) + Repeat(kLight, 7)},
            {44, "\x11" + Repeat('\xC4', 14)},
            {60, " Sort High "}}),
      line(
          {{17, "Uncertainty"}, {28, " \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xD9"}}),
      line({}),
      line({{2, "Choice"}, {38, "Score (out of 100)"}}),
  };
  for (int i = 0; i < 8; ++i) EXPECT_EQ(screen.RowText(4 + i), rows[i]) << "row " << 4 + i;
  EXPECT_EQ(Attributes(screen, 1, 4, 2), "hh") << "row 4 is cleared in white on black";
  EXPECT_EQ(Attributes(screen, 1, 5, 11), Repeat('a', 11));
  EXPECT_EQ(Attributes(screen, 15, 6, 10), Repeat('a', 10));
  EXPECT_EQ(Attributes(screen, 48, 6, 11), Repeat('a', 11));
  EXPECT_EQ(Attributes(screen, 60, 8, 11), Repeat('a', 11));
  // Columns 10 to 50: four for the number, 29 for the bar up to column 42, and eight that stay in
  // the list colour.
  EXPECT_EQ(Attributes(screen, 10, 8, 41), "wwww" + Repeat('g', 29) + Repeat('w', 8));
  EXPECT_EQ(Attributes(screen, 17, 9, 11), Repeat('y', 11));
  EXPECT_EQ(Attributes(screen, 2, 8, 6), Repeat('y', 6));
  EXPECT_EQ(Attributes(screen, 38, 11, 18), Repeat('y', 18));
  // The ranking's box with its scroll bar.
  EXPECT_EQ(screen.TextAt(1, 12, 1), "\xDA");
  EXPECT_EQ(screen.TextAt(78, 12, 1), "\xC2");
  EXPECT_EQ(screen.TextAt(80, 25, 1), "\xD9");
  EXPECT_EQ(AttributeLetter(screen.Attribute(1, 12)), 'w');
}

// --- The ranking -----------------------------------------------------------

TEST_F(EvaluationScreenTest, RankingFollowsEachSortAndKeepsEliminatedRowsInPlace) {
  BuildCars();
  // The bars are the same in every order.
  const std::string van = Bar(76, 76), estate = Bar(62, 71), pickup = Bar(41, 54),
                    coupe = Bar(50, 51), hatchback = Bar(49, 49), scooter = Bar(40, 40);
  // Shown scores are rounded with halves to the even neighbour: 87.5 becomes 88 and 37.5 becomes
  // 38. The order uses the score of the current mode, and elimination does not move a row: the van
  // stays first.
  const std::vector<std::string> byHigh = {ScoreRow("  C", "VAN", "100", van),
                                           ScoreRow("  A", "ESTATE", " 88", estate),
                                           ScoreRow("  E", "PICKUP", " 38", pickup),
                                           ScoreRow("  D", "COUPE", " 30", coupe),
                                           ScoreRow("  B", "HATCHBACK", " 25", hatchback),
                                           ScoreRow("  F", "SCOOTER", "  0", scooter)};
  // Low scores of 62.5, 28.75 and -12.5 are shown as 62, 29 and -12. The pickup drops from third
  // to last, because its range is the widest.
  const std::vector<std::string> byLow = {
      ScoreRow("  C", "VAN", "100", van),         ScoreRow("  A", "ESTATE", " 62", estate),
      ScoreRow("  D", "COUPE", " 29", coupe),     ScoreRow("  B", "HATCHBACK", " 25", hatchback),
      ScoreRow("  F", "SCOOTER", "  0", scooter), ScoreRow("  E", "PICKUP", "-12", pickup)};
  // The averages are 100, 75, 29.375, 25, 12.5 and 0, so the pickup lands between the hatchback
  // and the scooter.
  const std::vector<std::string> byAverage = {
      ScoreRow("  C", "VAN", "100", van),       ScoreRow("  A", "ESTATE", " 75", estate),
      ScoreRow("  D", "COUPE", " 29", coupe),   ScoreRow("  B", "HATCHBACK", " 25", hatchback),
      ScoreRow("  E", "PICKUP", " 12", pickup), ScoreRow("  F", "SCOOTER", "  0", scooter)};
  // Reads the three cells next to the Sort Low, Sort Avg. and Sort High buttons, in that order.
  // The expected string has the mark in one place and blanks in the other two, so a mark that is
  // not erased after a change of sort also fails.
  auto marks = [](const MemoryConsole& s) {
    return s.TextAt(14, 6, 1) + s.TextAt(59, 6, 1) + s.TextAt(71, 8, 1);
  };

  // The checks capture by reference and run only inside Run at the end of the test, so the row
  // lists and `marks` have to stay alive until then.
  Check([&](const MemoryConsole& s) {
    ExpectRows(s, byHigh);
    EXPECT_EQ(marks(s), "  \xFB");
    EXPECT_EQ(s.TextAt(2, 19, 75), std::string(75, ' ')) << "rows below the last are clear";
    EXPECT_EQ(s.TextAt(73, 5, 8), "COMPLETE");
    // Colours of whole rows: the eliminated van and pickup in dark grey; the
    // cursor row's name highlighted.
    EXPECT_EQ(Attributes(s, 2, 13, 75), RowColors(true, 76).replace(4, 25, Repeat('h', 25)));
    EXPECT_EQ(Attributes(s, 2, 14, 75), RowColors(false, 71));
    EXPECT_EQ(Attributes(s, 2, 15, 75), RowColors(true, 54));
    EXPECT_EQ(Attributes(s, 2, 18, 75), RowColors(false, 40));
  });
  console->Text("l");
  Check([&](const MemoryConsole& s) {
    ExpectRows(s, byLow);
    EXPECT_EQ(marks(s), "\xFB  ");
    EXPECT_EQ(Attributes(s, 2, 18, 75), RowColors(true, 54)) << "the pickup moved, still grey";
  });
  console->Text("a");
  Check([&](const MemoryConsole& s) {
    ExpectRows(s, byAverage);
    EXPECT_EQ(marks(s), " \xFB ");
  });
  console->Key(key::kF7, true);  // F7 is A
  Check([&](const MemoryConsole& s) { ExpectRows(s, byAverage); });
  // A capital letter here and small ones before, so both cases of the sort keys are covered.
  console->Text("H");
  Check([&](const MemoryConsole& s) { ExpectRows(s, byHigh); });
  // The sort buttons.
  console->Click(20, 6);
  Check([&](const MemoryConsole& s) { ExpectRows(s, byLow); });
  console->Click(50, 6);
  Check([&](const MemoryConsole& s) { ExpectRows(s, byAverage); });
  console->Click(65, 8);
  Check([&](const MemoryConsole& s) { ExpectRows(s, byHigh); });
  console->Key(key::kEsc);
  EXPECT_EQ(Run(ScreenState::Evaluate), key::kEsc);
  EXPECT_EQ(scoreList(), nullptr) << "the score list is freed on exit";
  EXPECT_EQ(console->TextAt(73, 5, 8), "        ") << "the COMPLETE button is erased";
}

TEST_F(EvaluationScreenTest, SortPullDownOpensAtColumn51AndKeepsTheSortOnEsc) {
  BuildCars();
  console->Text("c");
  Check([](const MemoryConsole& s) {
    EXPECT_EQ(s.TextAt(52, 4, 13), "by High score");
    EXPECT_EQ(s.TextAt(52, 6, 12), "by Low score");
  });
  // With the pull-down open this letter picks an item. In the order by low score the pickup is
  // last of six, on row 18, which shows that the list was sorted again and not only the mark
  // moved.
  console->Text("l");
  Check([](const MemoryConsole& s) {
    EXPECT_EQ(s.TextAt(14, 6, 1), "\xFB");
    EXPECT_EQ(s.TextAt(2, 18, 10), "  E PICKUP");
    EXPECT_EQ(s.TextAt(52, 4, 13), std::string(13, ' ')) << "the pull-down is gone";
  });
  console->Key(key::kF9, true).Key(key::kEsc);  // F9 is C; Esc keeps the order
  Check([](const MemoryConsole& s) { EXPECT_EQ(s.TextAt(14, 6, 1), "\xFB"); });
  console->Text("c").Key(key::kF7, true);  // F7 has the code of A, but is no item
  Check([](const MemoryConsole& s) { EXPECT_EQ(s.TextAt(14, 6, 1), "\xFB"); });
  console->Key(key::kF10, true);
  EXPECT_EQ(Run(ScreenState::Evaluate), screen_result::kComplete);
}

TEST_F(EvaluationScreenTest, KeysAndClicksThatEndTheScreen) {
  // The model is built once for all cases; a call inside the loop would add the same cars again.
  BuildCars();
  struct Case {
    const char* what;
    std::function<void(MemoryConsole&)> script;
    std::uint8_t result;
  };
  const Case cases[] = {
      {"Esc", [](MemoryConsole& c) { c.Key(key::kEsc); }, key::kEsc},
      {"F3", [](MemoryConsole& c) { c.Key(key::kF3, true); }, key::kF3},
      {"F10 is Complete", [](MemoryConsole& c) { c.Key(key::kF10, true); },
       screen_result::kComplete},
      {"D is Complete", [](MemoryConsole& c) { c.Text("d"); }, screen_result::kComplete},
      {"the COMPLETE button", [](MemoryConsole& c) { c.Click(75, 5); }, screen_result::kComplete},
      {"the menu bar", [](MemoryConsole& c) { c.Click(40, 3); }, screen_result::kMenuBarClick},
      {"a menu hot key", [](MemoryConsole& c) { c.Key(AltScanCode('E'), true); }, AltScanCode('E')},
      {"clicks elsewhere and other keys do nothing",
       [](MemoryConsole& c) { c.Click(40, 10).Click(30, 14).Text("xe").Key(key::kEsc); },
       key::kEsc},
  };
  for (const Case& c : cases) {
    // Clears the last menu key, so that the check for 'E' below sees what this case recorded.
    ResetHotKeys();
    c.script(*console);
    EXPECT_EQ(Run(ScreenState::Evaluate), c.result) << c.what;
    EXPECT_TRUE(console->ScriptDone()) << c.what;
    if (c.result == AltScanCode('E')) { EXPECT_EQ(HotKeys().lastMenuKey, 'E'); }
  }
}

// The first and last column of every mouse area of the ranking, and the
// cells just outside it.
TEST_F(EvaluationScreenTest, RankingMouseAreasEndWhereTheyShould) {
  BuildCars();
  InstallHelpPages();
  // What a click did, read off the screen: a window it opened, else the sort
  // mark's place.
  auto effect = [](const MemoryConsole& s) -> std::string {
    // Windows are looked for before the sort marks, so a mark still on the screen cannot answer
    // for a window that opened on top.
    if (s.TextAt(33, 5, 13) == " PND ADVISOR ") return "advisor";
    if (s.TextAt(3, 2, 10) == "F1  : Help") return "help";
    if (s.TextAt(27, 5, 25) == "Evaluate Scores by Choice") return "breakdown";
    if (s.TextAt(14, 6, 1) == "\xFB") return "low";
    if (s.TextAt(59, 6, 1) == "\xFB") return "average";
    if (s.TextAt(71, 8, 1) == "\xFB") return "high";
    return "?";
  };
  // The cases go in pairs at each edge: columns 15 and 24 of row 6 belong to Sort Low while 14 and
  // 25 do not. Clicks near Sort High start from the low sort, as a hit would change nothing
  // visible from the high one. The code area is columns 2 to 4 and reaches down to row 24,
  // although the six cars end at row 18.
  struct Case {
    int column, row;
    char startSort;  // a sort the click must leave alone when it misses
    const char* effect;
  };
  // clang-format off
  const Case cases[] = {
      {14, 6, 'h', "high"},    {15, 6, 'h', "low"},     {24, 6, 'h', "low"},     {25, 6, 'h', "high"},
      {47, 6, 'h', "high"},    {48, 6, 'h', "average"}, {58, 6, 'h', "average"}, {59, 6, 'h', "high"},
      {59, 8, 'l', "low"},     {60, 8, 'l', "high"},    {70, 8, 'l', "high"},    {71, 8, 'l', "low"},
      {1, 5, 'h', "advisor"},  {71, 5, 'h', "advisor"}, {71, 3, 'h', "help"},    {80, 3, 'h', "help"},
      {2, 13, 'h', "breakdown"}, {4, 24, 'h', "breakdown"},
      {5, 13, 'h', "high"},    {3, 12, 'h', "high"},    {3, 25, 'h', "high"},    {40, 7, 'h', "high"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The comparison goes through string_view because `==` on two char pointers would compare
    // addresses and not text.
    const bool opensAWindow = std::string_view(c.effect) == "advisor" ||
                              std::string_view(c.effect) == "help" ||
                              std::string_view(c.effect) == "breakdown";
    ExpectClickEffect(ScreenState::Evaluate, std::string(1, c.startSort), c.column, c.row, effect,
                      c.effect, opensAWindow ? 2 : 1);
  }
  struct Exit {
    int column, row;
    std::uint8_t result;
  };
  // Row 3 is divided at column 70: up to there a click ends the screen for the menu bar, and from
  // 71 on it opens help. On row 5 the advisor's button ends at 71 and COMPLETE starts at 72.
  for (const Exit& e :
       {Exit{70, 3, screen_result::kMenuBarClick}, Exit{1, 3, screen_result::kMenuBarClick},
        Exit{72, 5, screen_result::kComplete}, Exit{80, 5, screen_result::kComplete}}) {
    console->Click(e.column, e.row);
    EXPECT_EQ(Run(ScreenState::Evaluate), e.result) << e.column << "," << e.row;
  }
}

TEST_F(EvaluationScreenTest, HelpOnF1AndOnTheRightEndOfTheMenuBar) {
  BuildCars();
  InstallHelpPages();
  auto helpShown = [](const MemoryConsole& s) {
    EXPECT_EQ(s.TextAt(3, 2, 10), "F1  : Help");
    EXPECT_NE(s.Dump().find("EVALUATION AND SCORE BREAKDOWNS"), std::string::npos) << s.Dump();
  };
  // `open` only queues the input, so the same steps can be scripted once for the key and once for
  // the click, and used twice in each round: from the ranking and from a breakdown.
  for (auto open : {std::function<void()>([&] { console->Key(key::kF1, true); }),
                    std::function<void()>([&] { console->Click(75, 3); })}) {
    open();
    Check(helpShown);
    console->Key(key::kEsc);
    Check([](const MemoryConsole& s) { EXPECT_EQ(s.TextAt(2, 13, 10), "  C VAN   "); });
    // In a breakdown, help closes back onto the same view.
    console->Key(key::kEnter);
    open();
    Check(helpShown);
    console->Key(key::kEsc);
    Check([](const MemoryConsole& s) {
      EXPECT_EQ(s.TextAt(27, 5, 25), "Evaluate Scores by Choice");
      EXPECT_EQ(s.TextAt(21, 8, 7), "  C VAN");
    });
    // The first Esc leaves the breakdown for the ranking and the second ends the screen.
    console->Key(key::kEsc).Key(key::kEsc);
    EXPECT_EQ(Run(ScreenState::Evaluate), key::kEsc);
    EXPECT_TRUE(console->ScriptDone());
  }
}

// --- The advisor -----------------------------------------------------------

TEST_F(EvaluationScreenTest, AdvisorRunsFromVItsButtonAndStateThirteenAndTheRankingComesBack) {
  BuildCars();
  auto advisorShown = [](const MemoryConsole& s) {
    EXPECT_EQ(s.TextAt(33, 5, 13), " PND ADVISOR ");
    // The advisor names the van although the tow bar eliminates it, because it has the highest
    // score.
    EXPECT_EQ(s.TextAt(2, 7, 23), "VAN scores highest yet ");
  };
  auto rankingBack = [](const MemoryConsole& s) {
    EXPECT_EQ(s.TextAt(2, 13, 10), "  C VAN   ");
    // Compares columns 2 to 40 of the last row, up to the gap before the bar. Looking at both the
    // first and the last row shows that the whole list was redrawn after the window closed.
    EXPECT_EQ(s.TextAt(2, 18, 39), ScoreRow("  F", "SCOOTER", "  0", "").substr(0, 39));
    EXPECT_EQ(s.TextAt(1, 5, 11), "PND ADVISOR");
  };
  // State 13: the advisor first.
  Check(advisorShown);
  console->Key(key::kEsc);
  Check(rankingBack);
  console->Text("v");
  Check(advisorShown);
  console->Key(key::kEsc);
  Check(rankingBack);
  console->Click(5, 5);  // the advisor button
  Check(advisorShown);
  console->Click(40, 2);  // a click above the advice closes it
  Check(rankingBack);
  console->Key(key::kEsc);
  EXPECT_EQ(Run(ScreenState::Advisor), key::kEsc);
}

// --- The breakdowns --------------------------------------------------------

TEST_F(EvaluationScreenTest, BreakdownByChoiceShowsEachFactorsPointsInTheSortMode) {
  BuildCars();
  // The van, first in the ranking: its heading score of 100 touches "out of 100".
  console->Key(key::kEnter);
  Check([](const MemoryConsole& s) {
    EXPECT_EQ(s.TextAt(27, 5, 25), "Evaluate Scores by Choice");
    EXPECT_EQ(s.TextAt(1, 5, 11), std::string(11, ' '));
    EXPECT_EQ(s.TextAt(7, 8, 64),
              Placed({{7, "\xB3\x11 PREV"}, {21, "  C"}, {25, "VAN"}, {64, "NEXT \x10\xB3"}}, 70)
                  .substr(6));
    EXPECT_EQ(Attributes(s, 21, 8, 3), "bbb");
    EXPECT_EQ(Attributes(s, 25, 8, 3), "yyy");
    EXPECT_EQ(s.TextAt(2, 11, 6), "Factor");
    EXPECT_EQ(s.TextAt(38, 11, 19), "Score 100out of 100");
    ExpectRows(s, {ScoreRow("  a", "Price", " 50", Bar(58, 58)),
                   ScoreRow("  b", "Quality", " 50", Bar(58, 58)),
                   ScoreRow("  c", "Tow bar", "  0", Bar(40, 40)), std::string(75, ' ')});
    // The tow bar alone eliminates the van: that row is grey.
    EXPECT_EQ(Attributes(s, 2, 14, 75), RowColors(false, 58));
    EXPECT_EQ(Attributes(s, 2, 15, 75), RowColors(true, 40));
  });
  // The estate in the order by low score: Price 50 to 25.
  console->Key(key::kEsc).Text("l").Key(key::kDown, true).Key(key::kEnter);
  Check([](const MemoryConsole& s) {
    // One step down from the top reaches the estate, which is second in the order by low score.
    // The same keys reach it again below in the order by average, so the cursor must be on the
    // first row again once the list has been sorted anew.
    EXPECT_EQ(s.TextAt(21, 8, 10), "  A ESTATE");
    EXPECT_EQ(s.TextAt(38, 11, 19), "Score 88 out of 100") << "the heading is the high score";
    // The number follows the sort mode but the bar keeps both ends: Price shows 25 with a bar from
    // 49 to 58. Quality has one value, so its 37.5 is shown as 38 in every mode and has no light
    // part.
    ExpectRows(s, {ScoreRow("  a", "Price", " 25", Bar(49, 58)),
                   ScoreRow("  b", "Quality", " 38", Bar(54, 54))});
  });
  console->Key(key::kEsc).Text("a").Key(key::kDown, true).Key(key::kEnter);
  Check([](const MemoryConsole& s) {
    EXPECT_EQ(s.TextAt(21, 8, 10), "  A ESTATE");
    ExpectRows(s, {ScoreRow("  a", "Price", " 38", Bar(49, 58))});
  });
  console->Key(key::kEsc);
  Check([](const MemoryConsole& s) {
    EXPECT_EQ(s.TextAt(1, 5, 11), "PND ADVISOR") << "the ranking screen is back";
    EXPECT_EQ(s.TextAt(2, 14, 10), "  A ESTATE");
  });
  // A click on a row's code breaks that row down.
  console->Click(3, 15);
  // Row 15 holds the coupe only in the orders by average and by low score; by high score it would
  // be the pickup. The check thus also shows that the sort outlives a visit to a breakdown.
  Check([](const MemoryConsole& s) { EXPECT_EQ(s.TextAt(21, 8, 9), "  D COUPE"); });
  console->Key(key::kEsc).Key(key::kEsc);
  EXPECT_EQ(Run(ScreenState::Evaluate), key::kEsc);
}

TEST_F(EvaluationScreenTest, BreakdownByFactorListsEveryChoiceWithData) {
  BuildCars();
  // Queued before any key, so it sees the first screen of this state, which opens on the first
  // factor.
  Check([](const MemoryConsole& s) {
    EXPECT_EQ(s.TextAt(27, 5, 25), "Evaluate Scores by Factor");
    EXPECT_EQ(s.TextAt(21, 8, 9), "  a Price");
    EXPECT_EQ(s.TextAt(2, 11, 6), "Choice");
    // Unlike the view by choice, this heading has no total and no "out of 100", so the columns
    // behind "Score" must be blank.
    EXPECT_EQ(s.TextAt(38, 11, 19), "Score              ");
    // Model order, not the ranking's.
    ExpectRows(s, {ScoreRow("  A", "ESTATE", " 50", Bar(49, 58)),
                   ScoreRow("  B", "HATCHBACK", "  0", Bar(40, 40)),
                   ScoreRow("  C", "VAN", " 50", Bar(58, 58)),
                   ScoreRow("  D", "COUPE", "  5", Bar(41, 42)),
                   ScoreRow("  E", "PICKUP", " 50", Bar(41, 58)),
                   ScoreRow("  F", "SCOOTER", "  0", Bar(40, 40)), std::string(75, ' ')});
  });
  console->Key(key::kEsc).Key(key::kEsc);
  EXPECT_EQ(Run(ScreenState::ScoresByFactor), key::kEsc);
}

TEST_F(EvaluationScreenTest, EnterSwitchesBetweenTheViewsOnTheSelectedRow) {
  BuildCars();
  // The returned check copies the two views, not the text behind them, so the arguments must
  // outlive Run; the string literals passed here do. Only as many columns are compared as `code`
  // has characters.
  auto subject = [](std::string_view title, std::string_view code) {
    return [=](const MemoryConsole& s) {
      EXPECT_EQ(s.TextAt(27, 5, 25), title);
      EXPECT_EQ(s.TextAt(21, 8, static_cast<int>(code.size())), code);
    };
  };
  // State 11 opens on the first choice of the model.
  Check(subject("Evaluate Scores by Choice", "  A ESTATE"));
  // The rows of a view by choice are factors and those of a view by factor are choices, so Enter
  // on the second row leads to factor b. From there two steps down reach the third choice, the
  // van.
  console->Key(key::kDown, true).Key(key::kEnter);
  Check(subject("Evaluate Scores by Factor", "  b Quality"));
  console->Key(key::kDown, true).Key(key::kDown, true).Key(key::kF5, true);  // F5 acts as Enter
  Check(subject("Evaluate Scores by Choice", "  C VAN"));
  console->Click(4, 13);  // a click on a row's code
  Check(subject("Evaluate Scores by Factor", "  a Price"));
  console->Key(key::kEsc).Key(key::kEsc);
  EXPECT_EQ(Run(ScreenState::ScoresByChoice), key::kEsc);
}

TEST_F(EvaluationScreenTest, PrevAndNextStopAtTheFirstAndTheLast) {
  BuildCars();
  auto at = [](std::string_view code) {
    return [=](const MemoryConsole& s) { EXPECT_EQ(s.TextAt(21, 8, 3), code) << s.Dump(); };
  };
  // By factor, from the first factor: every key and button for previous and next.
  for (std::uint8_t previous : {std::uint8_t{'p'}, std::uint8_t{'a'}, std::uint8_t{'k'}}) {
    console->Text(std::string(1, static_cast<char>(previous)));
    Check(at("  a"));
  }
  console->Key(key::kLeft, true).Key(key::kF7, true).Click(10, 8);
  Check(at("  a"));
  console->Text("n");
  Check(at("  b"));
  console->Key(key::kRight, true);
  Check(at("  c"));
  // Three letters, F8 and the NEXT button, all at the last factor: none may move past it or wrap
  // to the first.
  console->Text("nbm").Key(key::kF8, true).Click(66, 8);
  Check(at("  c"));
  console->Click(9, 8);
  Check(at("  b"));
  // Back to the ranking and in again: the view by factor is the one left.
  console->Key(key::kEsc).Key(key::kEnter);
  Check(at("  b"));
  // By choice, from the first choice of the model to the last and back.
  console->Key(key::kEnter);
  Check(at("  A"));
  console->Text("p");
  Check(at("  A"));
  // Seven steps for six choices, where five are enough, so the extra ones press against the end.
  // The way back below does the same at the start.
  console->Text("nnnnnnn");
  Check(at("  F"));
  console->Text("ppppppp");
  Check(at("  A"));
  console->Key(key::kEsc).Key(key::kEsc);
  EXPECT_EQ(Run(ScreenState::ScoresByFactor), key::kEsc);
}

TEST_F(EvaluationScreenTest, BreakdownKeysThatLeaveTheViews) {
  BuildCars();
  struct Case {
    const char* what;
    std::function<void(MemoryConsole&)> leave;
    std::uint8_t result;
  };
  // Leaving a breakdown by Esc, F3, F10 or COMPLETE only returns to the ranking, hence the second
  // Esc; F3 and F10 would end the screen if pressed in the ranking itself. The menu bar and a menu
  // hot key leave at once from inside the breakdown.
  const Case cases[] = {
      // Back to the ranking, which then ends on Esc.
      {"Esc", [](MemoryConsole& c) { c.Key(key::kEsc).Key(key::kEsc); }, key::kEsc},
      {"F3", [](MemoryConsole& c) { c.Key(key::kF3, true).Key(key::kEsc); }, key::kEsc},
      {"F10", [](MemoryConsole& c) { c.Key(key::kF10, true).Key(key::kEsc); }, key::kEsc},
      {"the COMPLETE button", [](MemoryConsole& c) { c.Click(76, 5).Key(key::kEsc); }, key::kEsc},
      // Out of the evaluation screen.
      {"the menu bar", [](MemoryConsole& c) { c.Click(20, 3); }, screen_result::kMenuBarClick},
      {"a menu hot key", [](MemoryConsole& c) { c.Key(AltScanCode('F'), true); }, 0},
  };
  for (const Case& c : cases) {
    ResetHotKeys();
    c.leave(*console);
    EXPECT_EQ(Run(ScreenState::ScoresByChoice), c.result) << c.what;
    EXPECT_TRUE(console->ScriptDone()) << c.what;
  }
  // A hot key in a breakdown gives the result 0, where the ranking returns the scan code, so the
  // key can be learned only from the hot key state. This works because the hot key is the last
  // case: each round of the loop resets that state first.
  EXPECT_EQ(HotKeys().lastMenuKey, 'F');
  EXPECT_TRUE(HotKeys().lastKeyWasMenuHotKey);
}

// The same for a breakdown, on the view by factor of the second factor.
TEST_F(EvaluationScreenTest, BreakdownMouseAreasEndWhereTheyShould) {
  BuildCars();
  InstallHelpPages();
  // A factor's code is the answer for a click that changed no view, so a miss shows "  b", the
  // starting point, and a hit on PREV or NEXT shows "  a" or "  c".
  auto effect = [](const MemoryConsole& s) -> std::string {
    if (s.TextAt(3, 2, 10) == "F1  : Help") return "help";
    if (s.TextAt(1, 5, 11) == "PND ADVISOR") return "ranking";
    if (s.TextAt(27, 5, 25) == "Evaluate Scores by Choice") return "by choice";
    return s.TextAt(21, 8, 3);  // the factor shown
  };
  // Several areas differ from the ranking's by one cell: codes are clickable in columns 3 to 5
  // from row 12 on, against 2 to 4 from row 13, and COMPLETE starts at column 73, against 72. Esc
  // counts run from 1 for the ranking to 3 for help, which lies over a breakdown over the ranking.
  struct Case {
    int column, row;
    const char* effect;
    int escapes;  // to end the screen afterwards
  };
  // clang-format off
  const Case cases[] = {
      {7, 8, "  b", 2},  {8, 8, "  a", 2},  {13, 8, "  a", 2}, {14, 8, "  b", 2},
      {63, 8, "  b", 2}, {64, 8, "  c", 2}, {69, 8, "  c", 2}, {70, 8, "  b", 2},
      {72, 5, "  b", 2}, {73, 5, "ranking", 1}, {80, 5, "ranking", 1},
      {71, 3, "help", 3}, {80, 3, "help", 3},
      {3, 12, "by choice", 2}, {5, 24, "by choice", 2},
      {2, 13, "  b", 2}, {6, 13, "  b", 2}, {3, 25, "  b", 2}, {40, 10, "  b", 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The typed "n" moves to the middle one of three factors, where PREV and NEXT both have a
    // visible effect.
    ExpectClickEffect(ScreenState::ScoresByFactor, "n", c.column, c.row, effect, c.effect,
                      c.escapes);
  }
  for (int column : {1, 70}) {
    console->Text("n").Click(column, 3);
    EXPECT_EQ(Run(ScreenState::ScoresByFactor), screen_result::kMenuBarClick) << column;
  }
}

// --- Models with nothing to break down --------------------------------------

TEST_F(EvaluationScreenTest, EmptyModelReadsKeysAndNeverLoops) {
  // No model is built here. Every entry state has to end up in a ranking that waits for keys; the
  // views by factor and by choice have nothing to show and must not reopen in turn.
  for (ScreenState entry : {ScreenState::Evaluate, ScreenState::ScoresByFactor,
                            ScreenState::ScoresByChoice, ScreenState::Advisor}) {
    // This entry shows the advisor before the ranking, so its window takes one more Esc before the
    // common script fits.
    if (entry == ScreenState::Advisor) console->Key(key::kEsc);  // the advisor's window
    // Enter and F5 find nothing to break down; the advisor has its message.
    console->Key(key::kEnter).Key(key::kF5, true).Click(3, 13).Text("v");
    Check([](const MemoryConsole& s) {
      EXPECT_EQ(s.TextAt(2, 7, 30), "All Choices have been eliminat");
    });
    // The sort keys still work without rows: the mark moves and the list stays blank.
    console->Key(key::kEsc).Text("l");
    Check([](const MemoryConsole& s) {
      EXPECT_EQ(s.TextAt(14, 6, 1), "\xFB");
      EXPECT_EQ(s.TextAt(2, 13, 75), std::string(75, ' '));
    });
    console->Key(key::kF10, true);
    EXPECT_EQ(Run(entry), screen_result::kComplete) << "entry " << static_cast<int>(entry);
    EXPECT_TRUE(console->ScriptDone()) << "entry " << static_cast<int>(entry);
  }
}

TEST_F(EvaluationScreenTest, ModelWithoutFactorsShowsItsChoicesAndNeverLoops) {
  model.AddChoice("  A", "FIRST");
  model.AddChoice("  B", "SECOND");
  // Without factors both scores are 0, and of the two equal choices the one added last is expected
  // on top. The breakdown opened from the top row below is therefore that of SECOND.
  auto ranking = [](const MemoryConsole& s) {
    ExpectRows(s, {ScoreRow("  B", "SECOND", "  0", Bar(40, 40)),
                   ScoreRow("  A", "FIRST", "  0", Bar(40, 40))});
  };
  // Straight into the view by factor: nothing to show, so the ranking.
  Check(ranking);
  console->Key(key::kEsc);
  EXPECT_EQ(Run(ScreenState::ScoresByFactor), key::kEsc);
  // The breakdown of a choice without data is empty; Enter there goes to a
  // factor view with no factor, which leaves the views.
  console->Key(key::kEnter);
  Check([](const MemoryConsole& s) {
    EXPECT_EQ(s.TextAt(21, 8, 10), "  B SECOND");
    EXPECT_EQ(s.TextAt(2, 13, 75), std::string(75, ' '));
  });
  console->Key(key::kEnter);
  Check(ranking);
  Check([](const MemoryConsole& s) { EXPECT_EQ(s.TextAt(1, 5, 11), "PND ADVISOR"); });
  console->Key(key::kEsc);
  EXPECT_EQ(Run(ScreenState::Evaluate), key::kEsc);
}

TEST_F(EvaluationScreenTest, WithoutMemoryTheRankingIsEmptyAndTheScreenStillRuns) {
  BuildCars();
  // The budget drops to 0 only after the cars are built, so the blank rows below come from the
  // lack of memory and not from an empty model.
  ScopedMemoryBudget noMemory(0);
  console->Key(key::kEnter).Text("h");
  Check([](const MemoryConsole& s) {
    EXPECT_EQ(s.TextAt(2, 13, 75), std::string(75, ' '));
    EXPECT_EQ(s.TextAt(71, 8, 1), "\xFB");
  });
  console->Key(key::kEsc);
  EXPECT_EQ(Run(ScreenState::Evaluate), key::kEsc);
}

// --- A damaged file ----------------------------------------------------------

TEST_F(EvaluationScreenTest, NaNAndInfiniteScoresStillShowTheirRows) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // The only factor, so it carries the whole score: a value of 5 on the scale 0 to 10 gives 50.
  model.Limited("  a", "Speed", FactorType::HV, 50, 0, 10);
  model.Value(model.AddChoice("  A", "NOT A NUMBER"), "  a", kNaN);
  model.Value(model.AddChoice("  B", "ENDLESS"), "  a", kInfinity);
  // Finite, but close to the largest float of about 3.4e38. Its score does not fit the number
  // field, so it appears as "?" with a full bar, as the infinite one does.
  model.Value(model.AddChoice("  C", "HUGE"), "  a", 3e38f);
  model.Value(model.AddChoice("  D", "PLAIN"), "  a", 5);
  Check([](const MemoryConsole& s) {
    // Infinite and huge scores are eliminated (above the limit) and fill the
    // bar; NaN ranks nowhere in particular but shows without a bar.
    std::vector<std::string> rows;
    for (int row = 13; row <= 16; ++row) rows.push_back(s.TextAt(2, row, 75));
    // Comparisons with NaN are false, which leaves the place of that row open. Sorting the texts,
    // which begin with the choice's code, makes the check independent of the ranking's order.
    std::sort(rows.begin(), rows.end());
    // The extra parentheses keep the commas of the braced list from being read as separate macro
    // arguments.
    EXPECT_EQ(rows, (std::vector<std::string>{ScoreRow("  A", "NOT A NUMBER", "  ?", Bar(40, 40)),
                                              ScoreRow("  B", "ENDLESS", "  ?", Bar(76, 76)),
                                              ScoreRow("  C", "HUGE", "  ?", Bar(76, 76)),
                                              ScoreRow("  D", "PLAIN", " 50", Bar(58, 58))}));
  });
  // The breakdown of each choice, whatever its score.
  console->Key(key::kEnter).Text("nnn");
  // Three steps forward reach the last of four choices from any starting row, since the view stops
  // at the end. Three back then reach the first, so the test needs no knowledge of which choice
  // ranked on top.
  Check([](const MemoryConsole& s) { EXPECT_EQ(s.TextAt(21, 8, 3), "  D"); });
  console->Text("ppp");
  Check([](const MemoryConsole& s) {
    EXPECT_EQ(s.TextAt(21, 8, 3), "  A");
    EXPECT_EQ(s.TextAt(38, 11, 19), "Score  ? out of 100");
    EXPECT_EQ(s.TextAt(2, 13, 75), ScoreRow("  a", "Speed", "  ?", Bar(40, 40)));
  });
  // Sorts by average and by low score with NaN and infinite scores in the list, then ends; the
  // test passes only if both sorts finish.
  console->Key(key::kEsc).Text("al").Key(key::kEsc);
  EXPECT_EQ(Run(ScreenState::Evaluate), key::kEsc);
}

}  // namespace
}  // namespace pn::test
