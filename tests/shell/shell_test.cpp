#include "shell/shell.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/model_history.h"
#include "model/pncase.h"
#include "platform/memory.h"
#include "platform/memory_console.h"
#include "shell/hot_keys.h"
#include "shell/menus.h"
#include "support/temp_drive.h"
#include "ui/colors.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/switches.h"
#include "ui/toolkit.h"

namespace pn {
namespace {

std::string ShippedMenuFile() {
  std::ifstream in(PONDERA_SOURCE_DIR "/data/PNL.men", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Stand-ins for the screens: each records its name and hands back the next
// result queued for it; a screen with nothing queued ends the run.
struct FakeScreens {
  std::vector<std::string> calls;
  std::map<std::string, std::deque<std::uint8_t>> results;
  std::vector<std::string> prompts;  // the prompt line as each working screen started

  std::uint8_t Next(const std::string& name) {
    calls.push_back(name);
    std::deque<std::uint8_t>& queue = results[name];
    if (queue.empty()) throw ScriptExhausted();
    std::uint8_t result = queue.front();
    queue.pop_front();
    return result;
  }
  std::function<void()> Record(std::string name) {
    return [this, name] { calls.push_back(name); };
  }
  void Prompt(const MemoryConsole& screen) { prompts.push_back(screen.TextAt(2, 2, 12)); }

  ShellScreens Make(MemoryConsole& screen) {
    ShellScreens s;
    s.drawTitleBar = Record("title bar");
    s.drawGoal = Record("draw goal");
    s.runGoal = [this] { return Next("goal"); };
    s.showAbout = Record("about");
    s.showHelp = [this](int topic) { calls.push_back("help " + std::to_string(topic)); };
    s.messageBox = [this](std::string_view, std::string_view second, std::string_view) {
      calls.push_back("box: " + std::string(second));
      std::uint8_t key = ReadKey();
      return Input().mouseClick ? std::uint8_t{'Y'} : key;
    };
    s.showNotAvailable = Record("not available");
    s.newModel = [this] { return Next("new"); };
    s.loadModel = Record("load");
    s.deleteModel = Record("delete");
    s.runChoices = [this, &screen](Text<3>&, bool&) {
      Prompt(screen);
      return Next("choices");
    };
    s.runFactors = [this](bool details) { return Next(details ? "factors+details" : "factors"); };
    s.runDataByFactors = [this](Text<3>&, bool&) { return Next("data by factors"); };
    s.runDataByChoices = [this](Text<3>&, bool&) { return Next("data by choices"); };
    s.runEvaluation = [this](int action) { return Next("evaluate " + std::to_string(action)); };
    s.runPairwise = [this] { return Next("pairwise"); };
    s.runRobustness = [this] { return Next("robustness"); };
    s.backupModel = Record("backup");
    s.restoreModel = Record("restore");
    s.exportModel = Record("export");
    s.printReport = [this](char item) { calls.push_back(std::string("print ") + item); };
    return s;
  }
  // The calls without the redraws.
  std::vector<std::string> Runs() const {
    std::vector<std::string> runs;
    for (const std::string& c : calls)
      if (c != "draw goal" && c != "title bar") runs.push_back(c);
    return runs;
  }
};

using Calls = std::vector<std::string>;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartToolkit();
    drive.WriteFile("PNL.men", ShippedMenuFile());
  }
  void TearDown() override {
    FreeMenus();
    FreeSwitches();
    UseHistoryKeys(false);
    SetEditCheckpoint(nullptr);
    FreeModelHistory();
    ResetOpenModel("NEW");
  }

  // Start-up as the program does it, with the first pass's New model ending
  // on Esc so that the loop then waits at the menu bar.
  // The start-up and its first pass; `fakeScreens` false keeps the screens a
  // test has set up.
  void Start(bool fakeScreens = true) {
    fakes.results["new"] = {screen_result::kEscape};
    if (fakeScreens) screens = fakes.Make(*console);
    ASSERT_TRUE(StartShell(shell, screens));
    RunPass(shell, screens);
    fakes.calls.clear();
  }
  // Runs the loop until a fake or the key script runs out.
  void Run() {
    try {
      RunMainLoop(shell, screens);
    } catch (const ScriptExhausted&) {}
  }
  // Esc on the menu bar with no previous command: the pass runs the screen
  // of the state the user was in.
  void ResumeAt(ScreenState state) {
    shell.state = state;
    shell.screenResult = screen_result::kNone;
    HotKeys().lastMenuKey = 0;
    console->Key(key::kEsc);
    Run();
  }
  void RunFrom(ScreenState state, std::uint8_t result) {
    shell.state = state;
    shell.screenResult = result;
    Run();
  }

  testing::TempDrive drive;
  ScopedMemoryConsole console;
  FakeScreens fakes;
  ShellScreens screens;
  ShellState shell;
};

TEST_F(ShellTest, MissingMenuFileEndsWithItsMessage) {
  std::filesystem::remove(drive.root() / "PNL.men");
  screens = fakes.Make(*console);
  EXPECT_FALSE(StartShell(shell, screens));
  EXPECT_EQ(console->RowText(1).substr(0, 38), "ERROR - Menu File (PNL.MEN) Not Found ");
  EXPECT_EQ(console->RowText(2).substr(0, 27), "        Program Terminated ");
  EXPECT_EQ(console->CursorRow(), 3);
  EXPECT_TRUE(fakes.calls.empty());
}

TEST_F(ShellTest, StartUpShowsTheAboutBoxThenRunsNewModel) {
  ResetOpenModel("OLD");
  fakes.results["new"] = {screen_result::kComplete};
  fakes.results["choices"] = {};
  screens = fakes.Make(*console);
  ASSERT_TRUE(StartShell(shell, screens));
  EXPECT_EQ(fakes.calls, (Calls{"title bar", "draw goal", "about"}));
  EXPECT_EQ(OpenModel().name.view(), "NEW");
  EXPECT_EQ(shell.state, ScreenState::Starting);
  EXPECT_EQ(shell.barEntries.view(), "31,30,2,3,4,5,50,6");
  EXPECT_EQ(HotKeys().lastMenuKey, ' ');
  Run();
  // Complete on the first goal screen goes on to the choices.
  EXPECT_EQ(fakes.Runs(), (Calls{"about", "new", "choices"}));
  EXPECT_EQ(console->TextAt(2, 3, 4), "File");
}

TEST_F(ShellTest, EscOnTheFirstGoalScreenLeavesTheFileMenuAsTheState) {
  Start();
  EXPECT_EQ(shell.state, ScreenState::FileMenu);
}

TEST_F(ShellTest, CompleteWalksThroughTheSteps) {
  Start();
  fakes.results = {{"goal", {screen_result::kComplete}},
                   {"choices", {screen_result::kComplete}},
                   {"factors", {screen_result::kComplete}},
                   {"data by factors", {screen_result::kComplete}},
                   {"evaluate 4", {screen_result::kComplete}}};
  RunFrom(ScreenState::Goal, screen_result::kComplete);
  EXPECT_EQ(fakes.Runs(),
            (Calls{"choices", "factors", "data by factors", "evaluate 4", "goal", "choices"}));
}

TEST_F(ShellTest, CompleteFromTheOtherScreens) {
  struct Case {
    ScreenState from;
    const char* screen;
    const char* next;
  };
  const Case cases[] = {
      {ScreenState::DataByChoices, "data by choices", "evaluate 4"},
      {ScreenState::ScoresByFactor, "evaluate 10", "choices"},
      {ScreenState::ScoresByChoice, "evaluate 11", "factors"},
      {ScreenState::Advisor, "evaluate 13", "evaluate 4"},
      {ScreenState::Evaluate, "evaluate 4", "goal"},
  };
  Start();
  for (const Case& c : cases) {
    fakes.calls.clear();
    fakes.results = {{c.screen, {screen_result::kComplete}}};
    ResumeAt(c.from);
    EXPECT_EQ(fakes.Runs(), (Calls{c.screen, c.next})) << c.screen;
  }
}

TEST_F(ShellTest, EscOnTheBarRepeatsTheLastCommand) {
  Start();
  fakes.results = {{"choices", {screen_result::kEscape, screen_result::kEscape}}};
  console->Text("c").Key(key::kEsc);
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"choices", "choices"}));
}

TEST_F(ShellTest, EscOnTheBarReopensTheFilePullDown) {
  Start();
  // Under "File": the items start in its column.
  auto fileMenuOpen = [](const MemoryConsole& screen) {
    EXPECT_EQ(screen.TextAt(2, 4, 4), "New ");
    EXPECT_EQ(screen.TextAt(2, 5, 4), "Open");
  };
  console->Text("f").Then(fileMenuOpen).Key(key::kEsc);
  console->Key(key::kEsc).Then(fileMenuOpen).Key(key::kEsc);
  Run();
  EXPECT_TRUE(console->ScriptDone());
  EXPECT_EQ(shell.state, ScreenState::FileMenu);
}

// A scan code is only an extended key and a character only a character: a
// typed "!" (33, Alt+F's code), "-" (Alt+X), Space (Alt+D), ";" (F1's code),
// a double quote (Alt+G) and Ctrl+R (Alt+E) run nothing. The letters, the Alt keys and
// the extended keys the bar names go on working.
TEST_F(ShellTest, KeysThatShareACodeWithACommandRunNothing) {
  Start();
  console->Text("!- ;\"\x12");
  console->Key(AltScanCode('C'), true);  // the Choices screen
  console->Text("h");                    // help
  fakes.results = {{"choices", {screen_result::kEscape}}};
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"choices", "help 0"}));
  EXPECT_TRUE(console->ScriptDone());
}

// The bar's extended keys: F5 the about box, F7 the Factors pull-down (then
// L: the list), F9 the choices, F10 the Data pull-down (then C), Home the
// goal screen, Up and F1 help.
TEST_F(ShellTest, TheBarsExtendedKeysRunTheirCommands) {
  Start();
  console->Key(key::kF5, true);
  console->Key(key::kF7, true).Text("l");
  console->Key(key::kF9, true);
  console->Key(key::kF10, true).Text("c");
  console->Key(key::kHome, true);
  console->Key(key::kUp, true);
  console->Key(key::kF1, true);
  fakes.results = {{"factors", {screen_result::kEscape}},
                   {"choices", {screen_result::kEscape}},
                   {"data by choices", {screen_result::kEscape}},
                   {"goal", {screen_result::kEscape}}};
  Run();
  EXPECT_EQ(fakes.Runs(),
            (Calls{"about", "factors", "choices", "data by choices", "goal", "help 0", "help 0"}));
  EXPECT_TRUE(console->ScriptDone());
}

// In the File pull-down "1" (49, Alt+N's code) is not New, which would drop
// the model unasked; Space is not Delete, "-" not Exit, "0" not the notice
// of Backup, "O" typed as Ctrl+O (15) nothing. Alt+N is New as N is; End
// is Open.
TEST_F(ShellTest, FilePullDownTakesOnlyItsLettersAndAltKeys) {
  Start();
  for (const char* stray : {"1", " ", "-", "0", "\x12", "\x0F"}) console->Text("f").Text(stray);
  console->Text("f").Key(AltScanCode('N'), true);
  console->Text("f").Key(key::kEnd, true);
  fakes.results = {{"new", {screen_result::kEscape}}, {"goal", {screen_result::kEscape}}};
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"new", "load", "goal"}));
  EXPECT_TRUE(console->ScriptDone());
}

// Every menu command the way the user may give it: the bar title and the
// item by their letters, typed in lower case, and by their Alt keys, which
// arrive as scan codes.
TEST_F(ShellTest, EveryCommandRunsByItsLetterAndByItsAltKey) {
  struct Case {
    const char* keys;  // the bar's letter, then the pull-down item's (if any)
    Calls runs;
  };
  // clang-format off
  const Case cases[] = {
      {"g", {"goal"}}, {"c", {"choices"}}, {"h", {"help 0"}},
      {"x", {"box: you save before quitting!"}},
      {"al", {"factors"}}, {"ad", {"factors+details"}}, {"ap", {"not available", "factors"}},
      {"df", {"data by factors"}}, {"dc", {"data by choices"}},
      {"es", {"evaluate 4"}}, {"ef", {"evaluate 10"}}, {"ec", {"evaluate 11"}},
      {"ea", {"evaluate 13"}},
      {"fn", {"new"}}, {"fo", {"load", "goal"}}, {"fd", {"delete"}},
      {"fx", {"box: you save before quitting!"}},
      {"fs", {"not available"}}, {"fe", {"not available"}}, {"fa", {"not available"}},
      {"fb", {"not available"}}, {"fr", {"not available"}},
      {"pe", {"not available"}}, {"pt", {"not available"}}, {"pd", {"not available"}},
      {"pa", {"not available"}}, {"pc", {"not available"}}, {"pf", {"not available"}},
      {"px", {"not available"}},
  };
  // clang-format on
  Start();
  for (const bool alt : {false, true}) {
    for (const Case& c : cases) {
      fakes.calls.clear();
      fakes.results = {{"goal", {screen_result::kEscape}},
                       {"choices", {screen_result::kEscape}},
                       {"factors", {screen_result::kEscape}},
                       {"new", {screen_result::kEscape}},
                       {"factors+details", {screen_result::kEscape}},
                       {"data by factors", {screen_result::kEscape}},
                       {"data by choices", {screen_result::kEscape}}};
      for (const char* run : {"evaluate 4", "evaluate 10", "evaluate 11", "evaluate 13"})
        fakes.results[run] = {screen_result::kEscape};
      for (const char* k = c.keys; *k != '\0'; ++k) {
        if (alt) console->Key(AltScanCode(AsciiUpper(*k)), true);
        else console->Text(std::string(1, *k));
      }
      if (c.runs.front().starts_with("box")) console->Text("n");
      Run();
      EXPECT_EQ(fakes.Runs(), c.runs) << c.keys << (alt ? " by Alt keys" : " by letters");
      EXPECT_TRUE(console->ScriptDone()) << c.keys;
    }
  }
}

TEST_F(ShellTest, F3OnTheBarAndAQuestionMarkFromAnotherScreenRunNothing) {
  Start();
  fakes.results = {{"choices", {screen_result::kNotAvailable, screen_result::kEscape}}};
  console->Text("c");            // "?" is the Factors screen's request only
  console->Key(key::kF3, true);  // F3 on the bar acts as Esc: no screen runs
  console->Text("c");
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"choices", "choices"}));
}

TEST_F(ShellTest, QuitNeedsATypedYAndNotAClick) {
  Start();
  console->Text("x").Click(40, 13);  // inside the box: it answers "Y"
  console->Text("x").Text("n");
  console->Text("x").Text("y");
  Run();
  EXPECT_TRUE(shell.quitRequested);
  EXPECT_EQ(shell.state, ScreenState::Idle);
  EXPECT_TRUE(console->ScriptDone());
  const std::string question = "box: you save before quitting!";
  EXPECT_EQ(fakes.Runs(), (Calls{question, question, question}));
}

TEST_F(ShellTest, WithSavingOnFileSaveAndSaveAsRunAndQuitSaysWhetherTheModelIsSaved) {
  AddSwitch("/S");
  bool changed = true;
  fakes.results["save"] = {};
  screens = fakes.Make(*console);
  screens.saveModel = [this] {
    fakes.calls.push_back("save");
    return true;
  };
  screens.saveModelAs = [this] {
    fakes.calls.push_back("save as");
    return true;
  };
  screens.modelChanged = [&changed] { return changed; };
  Start(false);
  std::string saveItem;
  console->Text("f").Then([&](const MemoryConsole& c) { saveItem = c.RowText(6); }).Text("s");
  console->Text("f").Text("a");
  console->Text("x").Text("n");
  Run();
  changed = false;
  console->Text("x").Text("y");
  Run();
  EXPECT_TRUE(shell.quitRequested);
  EXPECT_NE(saveItem.find("Save"), std::string::npos) << saveItem;
  EXPECT_EQ(fakes.Runs(), (Calls{"save", "save as", "box: are not saved! Quit Pondera?", "box: "}));
}

TEST_F(ShellTest, WithSavingOnNewAndOpenAskBeforeDroppingUnsavedChanges) {
  AddSwitch("/S");
  bool changed = true;
  screens = fakes.Make(*console);
  screens.modelChanged = [&changed] { return changed; };
  Start(false);
  fakes.results["new"] = {screen_result::kEscape};
  fakes.results["goal"] = {screen_result::kEscape};
  console->Text("f").Text("n").Text("n");  // kept: nothing runs
  console->Text("f").Text("o").Text("n");
  console->Text("f").Text("o").Text("y");  // dropped: the picker runs
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"box: are not saved!", "box: are not saved!",
                                 "box: are not saved!", "load", "goal"}));
  fakes.calls.clear();
  changed = false;  // nothing to lose: no question
  console->Text("f").Text("n");
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"new"}));
}

TEST_F(ShellTest, WithSavingOnBackupAndRestoreRunFromTheFilePullDown) {
  AddSwitch("/S");
  Start();
  std::vector<std::string> items;
  auto item = [&items](const MemoryConsole& c) { items.push_back(c.RowText(11) + c.RowText(12)); };
  console->Text("f").Then(item).Text("b").Text("f").Text("r");
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"backup", "restore"}));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_NE(items[0].find("Backup"), std::string::npos) << items[0];
  EXPECT_NE(items[0].find("Restore"), std::string::npos) << items[0];
}

// A save that worked says so on the prompt line until the next key; one that
// failed leaves the title's description there.
TEST_F(ShellTest, ASaveSaysSoOnThePromptLineUntilTheNextKey) {
  AddSwitch("/S");
  bool saves = true;
  screens = fakes.Make(*console);
  screens.saveModel = [&saves] { return saves; };
  screens.saveModelAs = [&saves] { return saves; };
  screens.modelChanged = [] { return true; };
  screens.modelFileName = [] { return std::string("CAR.PNM"); };
  Start(false);
  std::vector<std::string> prompts;
  auto prompt = [&prompts](const MemoryConsole& c) { prompts.push_back(c.TextAt(2, 2, 16)); };
  console->Text("f")
      .Text("s")
      .Then(prompt)
      .Key(key::kRight, true)
      .Then(prompt)
      .Key(key::kLeft, true);
  console->Text("f").Text("a").Then(prompt).Key(key::kEsc);
  Run();
  saves = false;
  console->Text("f").Text("s").Then(prompt);
  Run();
  ASSERT_EQ(prompts.size(), 4u);
  EXPECT_EQ(prompts[0], "Saved CAR.PNM   ");
  EXPECT_NE(prompts[1], prompts[0]);
  EXPECT_EQ(prompts[2], "Saved CAR.PNM   ");
  EXPECT_EQ(prompts[3].find("Saved"), std::string::npos) << prompts[3];
}

// The quit question with changes not saved offers to save first: S quits only
// once the save worked.
TEST_F(ShellTest, WithSavingOnTheQuitQuestionOffersToSaveFirst) {
  AddSwitch("/S");
  bool saves = false;
  screens = fakes.Make(*console);
  screens.saveModel = [this, &saves] {
    fakes.calls.push_back("save");
    return saves;
  };
  screens.modelChanged = [] { return true; };
  Start(false);
  console->Text("x").Text("s");  // the save fails: the program goes on
  Run();
  EXPECT_FALSE(shell.quitRequested);
  saves = true;
  console->Text("x").Text("S");
  Run();
  EXPECT_TRUE(shell.quitRequested);
  const std::string box = "box: are not saved! Quit Pondera?";
  EXPECT_EQ(fakes.Runs(), (Calls{box, "save", box, "save"}));
}

// With saving on, Ctrl+C asks the quit question while there is work at stake
// and ends at once otherwise; a hang-up, SIGTERM or a gone terminal, with no
// one to ask, keep the work in a recovery file first. Without saving every
// request ends at once, as nothing can be kept.
TEST_F(ShellTest, EndRequestsLookAfterUnsavedWork) {
  struct Case {
    EndRequest request;
    bool saving;
    bool changed;
    const char* file;
    std::string answer;  // "click" for a click inside the box
    bool saves;
    bool ends;
    Calls calls;
  };
  const std::string box = "box: are not saved! Quit Pondera?";
  const Case cases[] = {
      {EndRequest::Interrupt, true, true, "CAR.PNM", "n", true, false, {box}},
      {EndRequest::Interrupt, true, true, "CAR.PNM", "y", true, true, {box}},
      {EndRequest::Interrupt, true, true, "CAR.PNM", "click", true, false, {box}},
      {EndRequest::Interrupt, true, true, "CAR.PNM", "s", true, true, {box, "save"}},
      {EndRequest::Interrupt, true, true, "CAR.PNM", "s", false, false, {box, "save"}},
      {EndRequest::Interrupt, true, false, "CAR.PNM", "", true, true, {}},
      {EndRequest::Interrupt, true, true, "", "", true, true, {}},  // a blank new model
      {EndRequest::Interrupt, false, true, "CAR.PNM", "", true, true, {}},
      {EndRequest::Hangup, true, true, "CAR.PNM", "", true, true, {"recovery"}},
      {EndRequest::Terminate, true, true, "CAR.PNM", "", true, true, {"recovery"}},
      {EndRequest::TerminalGone, true, true, "CAR.PNM", "", true, true, {"recovery"}},
      {EndRequest::Hangup, true, false, "CAR.PNM", "", true, true, {}},
      {EndRequest::Hangup, false, true, "CAR.PNM", "", true, true, {}},
  };
  screens = fakes.Make(*console);
  DetectMouse();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(&c - cases));
    FreeSwitches();
    if (c.saving) AddSwitch("/S");
    screens.modelChanged = [&c] { return c.changed; };
    screens.modelFileName = [&c] { return std::string(c.file); };
    screens.saveModel = [this, &c] {
      fakes.calls.push_back("save");
      return c.saves;
    };
    screens.writeRecovery = [this] {
      fakes.calls.push_back("recovery");
      return true;
    };
    if (c.answer == "click") console->Click(40, 13);
    else console->Text(c.answer);
    fakes.calls.clear();
    EXPECT_EQ(AnswerEndRequest(c.request, screens), c.ends);
    EXPECT_EQ(fakes.calls, c.calls);
    EXPECT_TRUE(console->ScriptDone());
  }
}

// Ctrl+C while the quit question is open leaves it to be answered.
TEST_F(ShellTest, CtrlCDuringTheQuitQuestionLeavesItOpen) {
  AddSwitch("/S");
  screens = fakes.Make(*console);
  screens.modelChanged = [] { return true; };
  screens.modelFileName = [] { return std::string("CAR.PNM"); };
  Start(false);
  SetEndRequestHandler([this](EndRequest request) { return AnswerEndRequest(request, screens); });
  console->Text("x").EndRequested(EndRequest::Interrupt).Text("n");
  Run();
  SetEndRequestHandler(nullptr);
  EXPECT_FALSE(shell.quitRequested);
  EXPECT_EQ(fakes.Runs(), (Calls{"box: are not saved! Quit Pondera?"}));
}

// With saving on, the first pass opens a recovered model the user chose, and
// its goal screen, in place of a new model.
TEST_F(ShellTest, WithSavingOnTheFirstPassMayOpenARecoveredModel) {
  AddSwitch("/S");
  for (bool chosen : {true, false}) {
    screens = fakes.Make(*console);
    screens.openRecovered = [this, chosen] {
      fakes.calls.push_back("recovered");
      return chosen;
    };
    fakes.calls.clear();
    fakes.results = {{"goal", {screen_result::kEscape}}, {"new", {screen_result::kEscape}}};
    ASSERT_TRUE(StartShell(shell, screens));
    RunPass(shell, screens);
    EXPECT_EQ(fakes.Runs(), (Calls{"about", "recovered", chosen ? "goal" : "new"}));
    EXPECT_EQ(shell.state, ScreenState::FileMenu);
    FreeMenus();
  }
}

TEST_F(ShellTest, WithSavingOnExportAndEveryPrintItemRun) {
  AddSwitch("/S");
  Start();
  EXPECT_EQ(shell.barEntries.view(), menu_entries::kSavingMenuBar);
  std::string printPrompt;
  console->Text("f").Text("e");
  console->Text("p").Then([&](const MemoryConsole& c) { printPrompt = c.RowText(2); }).Text("q");
  for (const char* item : {"e", "t", "d", "a", "c", "f", "x"}) console->Text("p").Text(item);
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"export", "print Q", "print E", "print T", "print D", "print A",
                                 "print C", "print F", "not available"}));
  EXPECT_EQ(printPrompt.find("(full edition)"), std::string::npos) << printPrompt;
}

// A screen as the editing screens are for undo and redo: "e" makes an edit
// (the title, in turn "one", "two", ...), any key it does not handle goes to
// the menu hot-key mapper, Esc ends it. Each run notes the title it starts on.
struct TitleEditingScreen {
  std::vector<std::string> titlesAtStart;
  int edits = 0;
  std::uint8_t Run() {
    titlesAtStart.emplace_back(TrimTrailingBlanks(OpenModel().title.view()));
    for (;;) {
      EditCheckpoint();
      const std::uint8_t code = ReadKey();
      if (code == 'e' && !Input().extended) {
        SetField(OpenModel().title, std::vector<std::string>{"one", "two", "three"}[edits++ % 3]);
      } else if (code == key::kEsc || !MapMenuHotKey(code)) {
        return code;
      }
    }
  }
};

// The start-up with saving on and the edit history kept, with that screen as
// the choice list.
class ShellHistoryTest : public ShellTest {
 protected:
  void StartEditing() {
    AddSwitch("/S");
    KeepEditHistory();
    screens = fakes.Make(*console);
    screens.runChoices = [this](Text<3>&, bool&) { return screen.Run(); };
    Start(false);
  }
  TitleEditingScreen screen;
};

// With the edit history kept, Ctrl+U or Ctrl+R that ends a screen takes the
// step and runs that screen again on the model it gives; on the menu bar they
// do the same for the screen the user was in.
TEST_F(ShellHistoryTest, UndoAndRedoRunTheScreenAgainOnTheModelTheyGive) {
  StartEditing();
  std::string prompt;
  console->Text("c").Text("ee").Key(key::kCtrlU);
  console->Then([&prompt](const MemoryConsole& c) { prompt = c.TextAt(2, 2, 70); });
  console->Key(key::kCtrlU).Key(key::kCtrlR).Key(key::kEsc);  // to the bar
  console->Key(key::kCtrlR).Key(key::kEsc);                   // on the bar
  Run();
  EXPECT_EQ(screen.titlesAtStart, (std::vector<std::string>{"", "one", "", "one", "two"}));
  EXPECT_EQ(TrimTrailingBlanks(prompt),
            "Undone; Ctrl+U undoes the edit before it, Ctrl+R makes it again");
  EXPECT_EQ(shell.state, ScreenState::Choices);
  EXPECT_EQ(console->Tones(), 0);
}

// Nothing to undo says so, with the tone; File > Undo takes a step too and
// shows the goal screen; a screen that handed an undo key on but stayed open
// (and then ended otherwise) leaves no step behind.
TEST_F(ShellHistoryTest, UndoFromTheFileMenuAndUndoWithNothingToUndo) {
  StartEditing();
  screens.runGoal = [this] {
    fakes.calls.push_back("goal: " + std::string(TrimTrailingBlanks(OpenModel().title.view())));
    return screen_result::kEscape;
  };
  std::string prompt;
  console->Key(key::kCtrlU).Then([&prompt](const MemoryConsole& c) {
    prompt = c.TextAt(2, 2, 30);
  });
  console->Key(key::kEsc).Text("c").Text("e").Key(key::kEsc).Text("fu");
  Run();
  EXPECT_EQ(TrimTrailingBlanks(prompt), "Nothing more to undo");
  EXPECT_EQ(console->Tones(), 1);
  // The goal screen after the undo on the bar and again after Esc there, then
  // after File > Undo, which took back the "one" typed on the choice list.
  EXPECT_EQ(fakes.Runs(), (Calls{"goal: ", "goal: ", "goal: "}));
  EXPECT_EQ(screen.titlesAtStart, (std::vector<std::string>{""}));

  fakes.calls.clear();
  screens.runChoices = [this](Text<3>&, bool&) {
    SetField(OpenModel().title, "kept");
    PushKey(key::kUndo, true);
    MapMenuHotKey(ReadKey());  // handed on, but the screen stays and ends on Esc
    return screen_result::kEscape;
  };
  console->Text("c").Key(key::kEsc);
  Run();
  EXPECT_EQ(OpenModel().title.view(), "kept");
  EXPECT_EQ(HotKeys().historyKey, 0);
}

TEST_F(ShellTest, WithoutSavingSaveAndSaveAsShowTheNotice) {
  Start();
  console->Text("f").Text("s").Text("f").Text("a");
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"not available", "not available"}));
}

TEST_F(ShellTest, FileExitAsksToQuitToo) {
  Start();
  console->Text("f").Text("x").Text("Y");
  Run();
  EXPECT_TRUE(shell.quitRequested);
}

TEST_F(ShellTest, ClickOnTheLogoShowsTheAboutBox) {
  Start();
  console->Click(2, 1);
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"about"}));
  EXPECT_EQ(shell.state, ScreenState::Idle);
}

TEST_F(ShellTest, ClickOnTheBarFromAScreenTakesTheTitleUnderIt) {
  Start();
  fakes.results = {{"goal", {screen_result::kMenuBarClick}}, {"choices", {screen_result::kEscape}}};
  screens.runGoal = [this] {
    PushKey(key::kMouseClick, true);
    ReadKey();
    Input().mouseColumn = 21;  // one column before "Choices"
    Input().mouseRow = 3;
    return fakes.Next("goal");
  };
  console->Text("g");
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"goal", "choices"}));
}

TEST_F(ShellTest, OtherDataViewOpensDataByChoicesWithoutThePullDown) {
  Start();
  screens.runChoices = [this](Text<3>& code, bool& jump) {
    Assign("  B", code);
    jump = true;
    return fakes.Next("choices");
  };
  screens.runDataByChoices = [this](Text<3>& code, bool& jump) {
    fakes.calls.push_back("data by choices at" + std::string(code.view()));
    jump = false;
    Assign("  a", code);
    jump = true;
    return fakes.Next("data by choices");
  };
  fakes.results = {{"choices", {screen_result::kOtherDataView}},
                   {"data by choices", {screen_result::kOtherDataView}},
                   {"data by factors", {screen_result::kEscape}}};
  console->Text("c");
  Run();
  EXPECT_EQ(fakes.Runs(),
            (Calls{"choices", "data by choices at  B", "data by choices", "data by factors"}));
  EXPECT_TRUE(console->ScriptDone());
}

TEST_F(ShellTest, WithViewJumpSetDataKeepsThePullDownShut) {
  Start();
  shell.viewJump = true;
  shell.state = ScreenState::DataByFactors;
  fakes.results = {{"data by factors", {screen_result::kEscape}}};
  console->Text("d");
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"data by factors"}));
}

TEST_F(ShellTest, DataPullDownItems) {
  Start();
  fakes.results = {{"data by factors", {screen_result::kEscape}},
                   {"data by choices", {screen_result::kEscape}}};
  console->Text("d").Text("f");
  console->Text("d").Key(key::kDown, true).Key(key::kEnter);
  console->Text("d").Key(key::kEsc);
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"data by factors", "data by choices"}));
  EXPECT_EQ(shell.state, ScreenState::Idle);
}

TEST_F(ShellTest, FactorsPullDownAndItsUnavailableItem) {
  Start();
  fakes.results = {{"factors", {screen_result::kEscape, screen_result::kEscape}},
                   {"factors+details", {screen_result::kNotAvailable}}};
  console->Text("a").Text("l");
  console->Text("a").Text("d");  // details; F5 asks for the full edition
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"factors", "factors+details", "not available", "factors"}));
  fakes.calls.clear();
  console->Text("a").Text("p");
  fakes.results = {{"factors", {screen_result::kEscape}}};
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"not available", "factors"}));
}

TEST_F(ShellTest, WithSavingOnPairwiseImportanceRunsFromThePullDownAndF5AndGoesBackToTheList) {
  AddSwitch("/S");
  Start();
  std::string item;
  fakes.results = {
      {"pairwise", {screen_result::kComplete, screen_result::kEscape, AltScanCode('E')}},
      {"factors", {screen_result::kNotAvailable, screen_result::kEscape}},
      {"evaluate 4", {screen_result::kEscape}}};
  console->Text("a").Then([&](const MemoryConsole& c) { item = c.RowText(5); }).Text("p");
  // Set: back to the factor list, whose F5 compares again; left with Esc:
  // back to the list, which ends on Esc.
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"pairwise", "factors", "pairwise", "factors"}));
  EXPECT_NE(item.find("Pairwise"), std::string::npos) << item;
}

TEST_F(ShellTest, EvaluatePullDownRunsTheEvaluationWithTheStateNumber) {
  Start();
  fakes.results = {{"evaluate 4", {screen_result::kEscape}},
                   {"evaluate 10", {screen_result::kEscape}},
                   {"evaluate 11", {screen_result::kEscape}},
                   {"evaluate 13", {screen_result::kEscape}}};
  for (const char* item : {"s", "f", "c", "a"}) console->Text("e").Text(item);
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"evaluate 4", "evaluate 10", "evaluate 11", "evaluate 13"}));
}

// With saving on, Evaluate > Robustness; Esc there shows the ranking, and
// Complete goes on from it. Without saving the item is not in the menu.
TEST_F(ShellTest, RobustnessRunsWithSavingOnAndEscGoesBackToTheRanking) {
  std::string item;
  auto lastItem = [&](const MemoryConsole& c) { item = c.TextAt(52, 8, 16); };
  Start();
  console->Text("e").Then(lastItem).Text("r");
  Run();
  EXPECT_EQ(fakes.Runs(), Calls{});
  EXPECT_EQ(item.find("Robustness"), std::string::npos) << item;

  AddSwitch("/S");
  fakes.calls.clear();
  fakes.results = {{"robustness", {screen_result::kEscape, screen_result::kComplete}},
                   {"evaluate 4", {screen_result::kEscape}},
                   {"goal", {screen_result::kEscape}}};
  console->Text("e").Then(lastItem).Text("r");
  console->Text("e").Text("r");
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"robustness", "evaluate 4", "robustness", "goal"}));
  EXPECT_NE(item.find("Robustness"), std::string::npos) << item;
}

TEST_F(ShellTest, FileItems) {
  Start();
  fakes.results = {{"new", {screen_result::kEscape}},
                   {"goal", {screen_result::kComplete}},
                   {"choices", {screen_result::kEscape}}};
  console->Text("f").Text("n");  // New, left with Esc
  console->Text("f").Text("d");  // Delete
  console->Text("f").Text("s");  // Save belongs to the full edition
  console->Text("f").Text("o");  // Open, then Complete on the goal screen
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"new", "delete", "not available", "load", "goal", "choices"}));
  // After Delete the goal screen is drawn again, then once more under the
  // next pull-down.
  auto deleted = std::find(fakes.calls.begin(), fakes.calls.end(), "delete");
  auto notice = std::find(deleted, fakes.calls.end(), "not available");
  EXPECT_EQ(Calls(deleted, notice), (Calls{"delete", "draw goal", "draw goal"}));
}

TEST_F(ShellTest, PrintItemsShowTheNotice) {
  Start();
  console->Text("p").Text("q").Text("p").Key(key::kEsc).Text("p").Key(key::kEnter);
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"not available", "not available"}));
}

TEST_F(ShellTest, AltKeyThatEndsAScreenOpensItsCommandOnce) {
  Start();
  screens.runGoal = [this] {
    PushKey(AltScanCode('C'), true);
    std::uint8_t key = ReadKey();
    EXPECT_FALSE(MapMenuHotKey(key));
    fakes.Next("goal");
    return key;
  };
  fakes.results = {{"goal", {0}}, {"choices", {screen_result::kEscape}}};
  console->Text("g").Key(key::kEsc);
  Run();
  // Goal, then straight to the choices; Esc on the bar then repeats "C".
  EXPECT_EQ(fakes.Runs(), (Calls{"goal", "choices", "choices"}));
  EXPECT_EQ(PullDownPosition(), 21);
}

TEST_F(ShellTest, AltKeyOnTheBarIsCarriedOutOnce) {
  Start();
  fakes.results = {{"choices", {screen_result::kEscape}}, {"goal", {screen_result::kEscape}}};
  console->Key(AltScanCode('C'), true).Text("g");
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"choices", "goal"}));
}

TEST_F(ShellTest, ScreensShowTheirPromptsAndAbsentScreensDoNothing) {
  Start();
  fakes.results = {{"choices", {screen_result::kEscape, screen_result::kEscape}}};
  console->Text("c").Text("c");
  screens.runChoices = [this](Text<3>&, bool&) {
    fakes.prompts.push_back(console->TextAt(2, 2, 30));
    // The second time round a choice exists.
    if (OpenChoices().choices == nullptr) OpenChoices().choices = NewRecord<Choice>();
    return fakes.Next("choices");
  };
  Run();
  ASSERT_EQ(fakes.prompts.size(), 2u);
  EXPECT_EQ(fakes.prompts[0], FindMenuEntry(57)->description.view().substr(0, 30));
  EXPECT_EQ(fakes.prompts[1], FindMenuEntry(65)->description.view().substr(0, 30));

  // Without a factors screen, Factors comes back to the bar.
  fakes.calls.clear();
  screens.runFactors = nullptr;
  console->Text("a").Text("l").Text("g");
  fakes.results = {{"goal", {screen_result::kEscape}}};
  Run();
  EXPECT_EQ(fakes.Runs(), (Calls{"goal"}));
  EXPECT_TRUE(console->ScriptDone());
}

// The program's own screens, wired in: about box, the new model's goal
// screen, the bar, and a confirmed quit.
TEST_F(ShellTest, ProgramScreensRunFromStartToQuit) {
  screens = ProgramScreens();
  console->Then([](const MemoryConsole& screen) {
    EXPECT_NE(screen.Dump().find("Press any key to continue"), std::string::npos) << screen.Dump();
  });
  console->Key(key::kEnter).Then([](const MemoryConsole& screen) {
    EXPECT_EQ(screen.TextAt(10, 12, 37), "State Your Mission and Set Your Goals");
  });
  console->Key(key::kEsc).Then([](const MemoryConsole& screen) {
    EXPECT_EQ(screen.TextAt(2, 3, 8), "File    ");
    EXPECT_EQ(screen.Background(2, 3), kRed);  // the bar runs, File highlighted
  });
  console->Text("x").Then([](const MemoryConsole& screen) {
    EXPECT_NE(screen.Dump().find("Quit Pondera Y/N?"), std::string::npos) << screen.Dump();
  });
  console->Text("y");
  ASSERT_TRUE(StartShell(shell, screens));
  RunMainLoop(shell, screens);
  EXPECT_TRUE(shell.quitRequested);
  EXPECT_TRUE(console->ScriptDone());
}

}  // namespace
}  // namespace pn
