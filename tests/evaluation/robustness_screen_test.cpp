// The robustness screen on the in-memory console.
#include "evaluation/robustness_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "evaluation/robustness.h"
#include "platform/memory_console.h"
#include "shell/frame.h"
#include "shell/hot_keys.h"
#include "shell/menus.h"
#include "shell/screen_protocol.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "tests/advisor/advisor_fixture.h"
#include "tools/model_writer.h"
#include "ui/colors.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/strings.h"

namespace pn::test {
namespace {

std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(PONDERA_SOURCE_DIR "/") + path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A count of 10,000 draws as the screen shows it: percent, one decimal, in
// five columns.
std::string Shown(std::uint32_t count) {
  Text<16> text;
  RealToText(count / 100.0L, 1, 5, text);
  return std::string(text.view());
}

class RobustnessScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pn::testing::StartScreenToolkit();
    UsePanelStyle(false, false);
    ResetHotKeys();
    drive.WriteFile("PNL.men", SourceFile("data/PNL.men"));
    ASSERT_TRUE(LoadMenuFile("PNL.men"));
    SetCurrentBar(menu_entries::kMenuBar);
  }
  void TearDown() override { FreeMenus(); }

  // Price LV 90 limited to 15000..28000, Comfort S2 Hi 50, Tow bar YN 40
  // that eliminates a No: the HATCHBACK, cheapest, has no tow bar and the
  // ESTATE leads; `carrierPrice` is the CARRIER's price (high, low).
  void BuildCars(float carrierHigh, float carrierLow) {
    model.Limited("  a", "Price", FactorType::LV, 90, 15000, 28000);
    model.Limited("  b", "Comfort", FactorType::S2Hi, 50, 1, 5);
    model.Limited("  c", "Tow bar", FactorType::YN, 40, 1, 1);
    struct Car {
      const char* code;
      const char* name;
      float priceHigh, priceLow, comfort, tow;
    };
    const Car cars[] = {{"  A", "ESTATE", 21500, 21500, 4, 1},
                        {"  B", "CARRIER", carrierHigh, carrierLow, 5, 1},
                        {"  C", "HATCHBACK", 16500, 16500, 3, 0}};
    for (const Car& car : cars) {
      Choice& choice = model.AddChoice(car.code, car.name);
      model.Value(choice, "  a", car.priceHigh, car.priceLow);
      model.Value(choice, "  b", car.comfort);
      model.Value(choice, "  c", car.tow);
    }
  }

  std::uint8_t Run() {
    showRobustnessFrame();
    try {
      return runRobustnessScreen();
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "the screen was still running when the script ended\n" << console->Dump();
      return 255;
    }
  }
  void Check(std::function<void(const MemoryConsole&)> check) { console->Then(std::move(check)); }

  pn::testing::TempDrive drive;
  ScopedMemoryConsole console;
  OpenModelBuilder model;
};

// Without ranges every draw is the ranking itself: the whole screen, exact.
TEST_F(RobustnessScreenTest, WithoutRangesTheLeaderTakesEveryDraw) {
  BuildCars(26000, 26000);
  std::string region, colors;
  Check([&](const MemoryConsole& s) {
    region = s.Region(1, 5, 80, 16);
    colors = s.AttributeMap(1, 13, 80, 15,
                            {{kLightGray << 4 | kWhite, 'w'},
                             {kGreen << 4 | kLightGreen, 'g'},
                             {kLightGray << 4 | kDarkGray, 'e'},
                             {kRed << 4 | kWhite, 'a'},
                             {kLightGray << 4 | kYellow, 'y'},
                             {kBlack << 4 | kWhite, 'h'}});
  });
  console->Key(key::kEsc);
  EXPECT_EQ(Run(), key::kEsc);
  EXPECT_EQ(region,
            "                                  Robustness                            COMPLETE\n"
            " Draws 10,000   Seed 1   Importance spread ±0 points                  Spread    \n"
            " No ranges and no spread: every draw ranks as the evaluation does.              \n"
            " Runner-up CARRIER ranks above ESTATE in 0.0 % of draws                         \n"
            " HATCHBACK: eliminated in every draw                                            \n"
            "                                                    Share of draws, %           \n"
            " Choice                        First place            1st   2nd   3rd Elim.     \n"
            "┌────────────────────────────────────────────────────────────────────────────┬─┐\n"
            "│  C HATCHBACK                                        0.0   0.0   0.0 100.0  │▲│\n"
            "│  A ESTATE                    ▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒ 100.0   0.0   0.0   0.0  │▒│\n"
            "│  B CARRIER                                          0.0 100.0   0.0   0.0  │░│\n"
            "│                                                                            │░│");
  // Codes in the accent colours, names in yellow (grey when eliminated in
  // every draw, highlighted on the first row), the bar in green.
  EXPECT_EQ(colors,
            "waaayhhhhhhhhhhhhhhhhhhhhhhhhhewwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwaw\n"
            "waaayyyyyyyyyyyyyyyyyyyyyyyyyyyggggggggggggggggggggwwwwwwwwwwwwwwwwwwwwwwwwwwwaw\n"
            "waaayyyyyyyyyyyyyyyyyyyyyyyyyyywwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwaw")
      << region;
}

// With ranges the rows show the analysis's shares: the CARRIER's price lies
// above the budget in three draws out of four.
TEST_F(RobustnessScreenTest, RowsShowTheSharesOfTheDraws) {
  BuildCars(29500, 27500);
  RobustnessResult expected;
  ASSERT_TRUE(runRobustness({}, expected));
  ASSERT_TRUE(SameCode(expected.choices[2].choice->code, "  B"));
  const ChoiceRobustness& carrier = expected.choices[2];
  EXPECT_NEAR(carrier.eliminatedCount, 7500, 200);

  std::string status, carrierRow;
  Check([&](const MemoryConsole& s) {
    status = s.TextAt(2, 7, 40);
    carrierRow = s.TextAt(2, 15, 76);
  });
  console->Key(key::kEsc);
  EXPECT_EQ(Run(), key::kEsc);
  EXPECT_EQ(status, "Shares of 10,000 draws.                 ");
  const std::string shares = Shown(carrier.rankCounts[0]) + " " + Shown(carrier.rankCounts[1]) +
                             " " + Shown(carrier.rankCounts[2]) + " " +
                             Shown(carrier.eliminatedCount);
  EXPECT_EQ(carrierRow.substr(0, 30), "  B CARRIER                   ");
  EXPECT_EQ(carrierRow.substr(50), " " + shares + "  ") << carrierRow;
}

// Esc while the draws go on stops them; the screen says how many it shows.
TEST_F(RobustnessScreenTest, EscDuringTheDrawsKeepsTheSharesSoFar) {
  GenerateModel(OpenModel(), OpenChoices(), 300, 200);
  for (Choice* c = OpenChoices().choices; c != nullptr; c = c->next)
    for (DataCell* cell = c->cells; cell != nullptr; cell = cell->next)
      if (cell->high == cell->low) cell->high = cell->low + 1;
  // Typed while the first draws are made: Down is kept for the list.
  console->TypeAhead(key::kDown, true).TypeAhead(key::kEsc);
  std::string status, detail, second;
  Check([&](const MemoryConsole& s) {
    status = s.TextAt(2, 7, 77);
    detail = s.TextAt(2, 9, 40);
    second = s.TextAt(6, 14, 25);
  });
  console->Key(key::kEsc);
  EXPECT_EQ(Run(), key::kEsc);
  EXPECT_GE(console->Presents(), 2) << "the progress bar was shown, and again as it went";
  second.erase(second.find_last_not_of(' ') + 1);
  EXPECT_EQ(detail.rfind(second + ": ", 0), 0u) << detail << ": the cursor is on the second row";
  EXPECT_EQ(status.rfind("Stopped after ", 0), 0u) << status;
  EXPECT_NE(status.find(" of 10,000 draws: the shares so far."), std::string::npos) << status;
}

// S opens the spread over its number: a spread outside 0..100 is refused
// with the reason, a new one runs the analysis again with it.
TEST_F(RobustnessScreenTest, TheSpreadKeyRunsTheDrawsAgain) {
  BuildCars(29500, 27500);
  std::string note, settings, detail;
  console->Text("s");
  console->Key(key::kBackspace).Key(key::kBackspace).Key(key::kBackspace).Text("150");
  console->Key(key::kEnter);
  Check([&](const MemoryConsole& s) { note = s.TextAt(2, 2, 40); });
  console->Key(key::kBackspace).Key(key::kBackspace).Key(key::kBackspace).Text("10");
  console->Key(key::kEnter);
  Check([&](const MemoryConsole& s) {
    settings = s.TextAt(2, 6, 60);
    detail = s.TextAt(2, 9, 77);
  });
  console->Key(key::kEsc);
  EXPECT_EQ(Run(), key::kEsc);
  EXPECT_EQ(note, "The spread is a whole number, 0 to 100  ");
  EXPECT_EQ(settings,
            "Draws 10,000   Seed 1   Importance spread \xF1"
            "10 points        ");
  EXPECT_EQ(detail.rfind("HATCHBACK: eliminated in every draw", 0), 0u) << detail;
}

// Enter shows every share of a choice, its interval, its confidence and,
// with a spread, its central importances.
TEST_F(RobustnessScreenTest, EnterShowsAChoicesDetails) {
  BuildCars(29500, 27500);
  std::string shown;
  console->Text("s").Key(key::kBackspace).Key(key::kBackspace).Key(key::kBackspace);
  console->Text("20").Key(key::kEnter);
  console->Key(key::kDown, true).Key(key::kEnter);  // ESTATE
  Check([&](const MemoryConsole& s) { shown = s.Region(2, 3, 79, 16); });
  console->Key(key::kEsc).Key(key::kEsc);
  EXPECT_EQ(Run(), key::kEsc);
  for (const char* line :
       {"[ ESTATE ]", "Shares of 10,000 draws", "Place 1", "Place 3", "Eliminated", "Confidence",
        "Central importances", "Price", "(importance 90)"})
    EXPECT_NE(shown.find(line), std::string::npos) << line << "\n" << shown;
}

// The keys and clicks that end the screen.
TEST_F(RobustnessScreenTest, KeysThatEndTheScreen) {
  BuildCars(29500, 27500);
  struct Case {
    const char* what;
    std::function<void(MemoryConsole&)> script;
    std::uint8_t result;
  };
  const Case cases[] = {
      {"Esc", [](MemoryConsole& c) { c.Key(key::kEsc); }, key::kEsc},
      {"F3", [](MemoryConsole& c) { c.Key(key::kF3, true); }, key::kF3},
      {"F10", [](MemoryConsole& c) { c.Key(key::kF10, true); }, screen_result::kComplete},
      {"COMPLETE", [](MemoryConsole& c) { c.Click(75, 5); }, screen_result::kComplete},
      {"the menu bar", [](MemoryConsole& c) { c.Click(30, 3); }, screen_result::kMenuBarClick},
      {"Alt+F", [](MemoryConsole& c) { c.Key(AltScanCode('F'), true); }, AltScanCode('F')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetHotKeys();
    c.script(*console);
    EXPECT_EQ(Run(), c.result);
    EXPECT_TRUE(console->ScriptDone());
  }
}

}  // namespace
}  // namespace pn::test
