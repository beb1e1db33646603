#include "shell/shell.h"

#include <string>
#include <utility>

#include "model/model_history.h"
#include "model/pncase.h"
#include "platform/console.h"
#include "shell/config.h"
#include "shell/frame.h"
#include "shell/hot_keys.h"
#include "shell/menus.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn {
namespace {

constexpr std::string_view kMenuFileName = "PNL.men";

// The extended keys the menu bar takes as commands besides the Alt keys. Each
// is matched as an extended key, so no typed character stands for one.
struct BarKey {
  std::uint8_t scanCode;
  std::uint8_t command;
};
constexpr BarKey kBarKeys[] = {
    {key::kF1, 'H'}, {key::kF3, key::kEsc}, {key::kF5, '?'},   {key::kF7, 'A'},
    {key::kF9, 'C'}, {key::kF10, 'D'},      {key::kHome, 'G'}, {key::kUp, 'H'},
};

// A key from the menu bar as the command it names: the menu item it stands
// for, or the command of one of the bar's extended keys.
std::uint8_t CommandOfKey(std::uint8_t code, bool extended) {
  if (extended) {
    for (const BarKey& barKey : kBarKeys)
      if (barKey.scanCode == code) return barKey.command;
  }
  return MenuItemOfKey(code, extended);
}

void Call(const std::function<void()>& procedure) {
  if (procedure) procedure();
}

ScreenState NextStep(ScreenState state) {
  return static_cast<ScreenState>((static_cast<int>(state) + 1) % 5);
}

bool LogoClicked() { return Input().mouseClick && ClickedOn(kLogoArea); }

void ShowNotAvailable(const ShellScreens& screens) { Call(screens.showNotAvailable); }

// A command of the full edition runs where saving is switched on and the
// program has it; otherwise it shows the "not available" notice.
template <class Command>
bool Offered(const Command& command) {
  return SavingSwitch() && static_cast<bool>(command);
}

ScreenState PairwiseOrNotice(const ShellScreens& screens) {
  return Offered(screens.runPairwise) ? ScreenState::Pairwise : ScreenState::NotAvailable;
}

ScreenState FactorsMenu(ShellState& shell, const ShellScreens& screens) {
  std::uint8_t item = RunPullDownItem(SavingSwitch() ? menu_entries::kSavingFactorsPullDown
                                                     : menu_entries::kFactorsPullDown);
  if (item == 'L') return ScreenState::Factors;
  if (item == 'D') {
    shell.openDetails = true;
    return ScreenState::Factors;
  }
  if (item == 'P') return PairwiseOrNotice(screens);
  return ScreenState::Idle;
}

ScreenState DataMenu() {
  std::uint8_t item = RunPullDownItem(menu_entries::kDataPullDown);
  if (item == 'F') return ScreenState::DataByFactors;
  if (item == 'C') return ScreenState::DataByChoices;
  return ScreenState::Idle;
}

// The described edition's pull-down has no Robustness item; with saving on
// it has one where the program has the screen.
ScreenState EvaluateMenu(const ShellScreens& screens) {
  const bool robustness = Offered(screens.runRobustness);
  std::uint8_t item = RunPullDownItem(robustness ? menu_entries::kSavingEvaluatePullDown
                                                 : menu_entries::kEvaluatePullDown);
  if (item == 'S') return ScreenState::Evaluate;
  if (item == 'F') return ScreenState::ScoresByFactor;
  if (item == 'C') return ScreenState::ScoresByChoice;
  if (item == 'A') return ScreenState::Advisor;
  if (item == 'R' && robustness) return ScreenState::Robustness;
  return ScreenState::Idle;
}

// With saving on, a command that puts another model in place of the open one
// asks first when the open one has changes not yet saved.
bool MayReplaceOpenModel(const ShellScreens& screens, std::string_view question) {
  if (!SavingSwitch() || !screens.modelChanged || !screens.messageBox) return true;
  if (!screens.modelChanged()) return true;
  return TypedYes(screens.messageBox("The model has changes that", "are not saved!", question));
}

// A model just opened: its goal screen, as the user goes on from there.
void RunOpenedModel(ShellState& shell, const ShellScreens& screens) {
  ShowPrompt(prompt::kAfterLoad);
  Call(screens.drawGoal);
  if (screens.runGoal) shell.screenResult = screens.runGoal();
}

// A save that worked says so on the prompt line.
void Saved(const ShellScreens& screens) {
  if (screens.modelFileName) ShowPromptMessage("Saved " + screens.modelFileName());
}

void FileMenu(ShellState& shell, const ShellScreens& screens) {
  const bool saving = SavingSwitch();
  const std::uint8_t code =
      RunPullDown(saving ? menu_entries::kSavingFilePullDown : menu_entries::kFilePullDown);
  const bool extended = Input().extended;
  // End is the item O here, as the extended key it is.
  const std::uint8_t item = extended && code == key::kEnd ? 'O' : MenuItemOfKey(code, extended);
  if ((item == 'N' || item == 'O') &&
      !MayReplaceOpenModel(screens, item == 'N' ? "Start a new model Y/N?" : "Open another Y/N?"))
    return;
  if (item == 'N') {
    ShowPrompt(prompt::kNew);
    if (screens.newModel) shell.screenResult = screens.newModel();
  } else if (item == 'O') {
    ShowPrompt(prompt::kLoad);
    Call(screens.loadModel);
    RunOpenedModel(shell, screens);
  } else if (item == 'D') {
    ShowPrompt(prompt::kDelete);
    Call(screens.deleteModel);
  } else if (item == 'X') {
    AskToQuit(shell, screens);
  } else if (saving && item == 'S' && screens.saveModel) {
    if (screens.saveModel()) Saved(screens);
  } else if (saving && item == 'A' && screens.saveModelAs) {
    if (screens.saveModelAs()) Saved(screens);
  } else if (saving && item == 'U') {
    HotKeys().historyKey = key::kUndo;  // the next pass takes the step
  } else if (item == 'B' && Offered(screens.backupModel)) {
    screens.backupModel();
  } else if (item == 'R' && Offered(screens.restoreModel)) {
    screens.restoreModel();
  } else if (item == 'E' && Offered(screens.exportModel)) {
    screens.exportModel();
  } else if (item == 'S' || item == 'E' || item == 'A' || item == 'B' || item == 'R') {
    ShowNotAvailable(screens);
  }
}

void PrintMenu(const ShellScreens& screens) {
  const bool offered = Offered(screens.printReport);
  std::uint8_t item =
      RunPullDownItem(offered ? menu_entries::kSavingPrintPullDown : menu_entries::kPrintPullDown);
  constexpr std::string_view kReports = "QETDACF";
  if (offered && kReports.find(static_cast<char>(item)) != std::string_view::npos)
    screens.printReport(static_cast<char>(item));
  else if (kReports.find(static_cast<char>(item)) != std::string_view::npos || item == 'X')
    ShowNotAvailable(screens);
}

// Step 3 of a pass: the command, from the last screen's result, a pending
// Alt menu hot key or the menu bar.
void ChooseCommand(ShellState& shell, const ShellScreens& screens, bool& fromMenuBar) {
  fromMenuBar = false;
  if (shell.state == ScreenState::Starting) {
    shell.command = 0;
    return;
  }
  MenuHotKeys& hotKeys = HotKeys();
  switch (shell.screenResult) {
    case screen_result::kNotAvailable:  // F5 on the factor list: comparing in pairs
      shell.state = PairwiseOrNotice(screens);
      shell.command = 1;
      break;
    case screen_result::kOtherDataView:  // the command stays that of the last pass
      shell.state = shell.state == ScreenState::DataByFactors ? ScreenState::DataByChoices
                                                              : ScreenState::DataByFactors;
      break;
    case screen_result::kComplete:
      shell.state = NextStep(shell.state);
      shell.command = 1;
      break;
    case screen_result::kMenuBarClick:
      shell.command = TitleUnderMouseColumn(Input().mouseColumn, shell.barEntries);
      break;
    default:
      if (hotKeys.lastKeyWasMenuHotKey) {
        shell.command = hotKeys.lastMenuKey;
      } else {
        const std::uint8_t pressed = RunMenuBar(shell.barEntries);
        const bool extended = Input().extended;
        fromMenuBar = true;
        if (extended) MapMenuHotKey(pressed);  // an Alt key: its pull-down's position
        shell.command = CommandOfKey(pressed, extended);
        // Esc on the bar repeats the last command: back to where the user was.
        if (pressed == key::kEsc && !extended) shell.command = hotKeys.lastMenuKey;
      }
  }
  if (LogoClicked()) shell.command = '?';
}

// Step 6: the command picks the state (or runs a pop-up at once).
void ActOnCommand(ShellState& shell, const ShellScreens& screens) {
  std::uint8_t command = AsciiUpper(shell.command);
  if (command == 'F') {
    shell.state = ScreenState::FileMenu;
  } else if (command == 'G') {
    shell.state = ScreenState::Goal;
  } else if (command == 'C') {
    shell.state = ScreenState::Choices;
  } else if (command == 'A') {
    shell.state = FactorsMenu(shell, screens);
  } else if (command == 'D') {
    // A data screen waiting to open on an item keeps its state.
    if (!shell.viewJump) shell.state = DataMenu();
  } else if (command == 'E') {
    shell.state = EvaluateMenu(screens);
  } else if (command == 'P') {
    shell.state = ScreenState::PrintMenu;
  } else if (command == 'H') {
    if (screens.showHelp) screens.showHelp(help_topic::kIndex);
    shell.state = ScreenState::Idle;
  } else if (command == 'X') {
    AskToQuit(shell, screens);
  } else if (command == '?') {
    Call(screens.showAbout);
    shell.state = ScreenState::Idle;
  }
}

// Runs a working screen when it exists: its panel, its prompt, its key loop.
// Without it the result stays "none" (set at the top of the pass).
template <class Run, class... Args>
void RunScreen(ShellState& shell, const std::function<void()>& draw, int promptEntry,
               const Run& run, Args&&... args) {
  if (!run) return;
  Call(draw);
  ShowPrompt(promptEntry);
  shell.screenResult = run(std::forward<Args>(args)...);
}

// A data screen; Complete goes on through the other data view's state.
void RunDataScreen(ShellState& shell, const std::function<void()>& draw, int promptEntry,
                   const std::function<std::uint8_t(Text<3>&, bool&)>& run,
                   ScreenState onComplete) {
  RunScreen(shell, draw, promptEntry, run, shell.viewJumpCode, shell.viewJump);
  if (shell.screenResult == screen_result::kComplete) shell.state = onComplete;
}

void Dispatch(ShellState& shell, const ShellScreens& screens) {
  switch (shell.state) {
    case ScreenState::Starting:
      if (SavingSwitch() && screens.openRecovered && screens.openRecovered()) {
        RunOpenedModel(shell, screens);
      } else {
        ShowPrompt(prompt::kNew);
        if (screens.newModel) shell.screenResult = screens.newModel();
      }
      shell.state = shell.screenResult == screen_result::kComplete ? ScreenState::Goal
                                                                   : ScreenState::FileMenu;
      Call(screens.drawGoal);
      break;
    case ScreenState::Goal:
      Call(screens.drawGoal);
      if (screens.runGoal) shell.screenResult = screens.runGoal();
      break;
    case ScreenState::Choices:
      RunScreen(shell, screens.drawChoices,
                OpenChoices().choices != nullptr ? prompt::kChoices : prompt::kNoChoices,
                screens.runChoices, shell.viewJumpCode, shell.viewJump);
      if (shell.screenResult == screen_result::kOtherDataView) {
        shell.state = ScreenState::DataByFactors;
        shell.command = 'D';
      }
      break;
    case ScreenState::Factors:
      RunScreen(shell, screens.drawFactors,
                OpenModel().factors != nullptr ? prompt::kFactors : prompt::kNoFactors,
                screens.runFactors, shell.openDetails);
      if (shell.screenResult == screen_result::kComplete) shell.state = ScreenState::NotAvailable;
      break;
    case ScreenState::DataByFactors:
      RunDataScreen(shell, screens.drawDataByFactors, prompt::kDataByFactors,
                    screens.runDataByFactors, ScreenState::DataByChoices);
      break;
    case ScreenState::DataByChoices:
      RunDataScreen(shell, screens.drawDataByChoices, prompt::kDataByChoices,
                    screens.runDataByChoices, ScreenState::DataByFactors);
      break;
    case ScreenState::Evaluate:
    case ScreenState::ScoresByFactor:
    case ScreenState::ScoresByChoice:
    case ScreenState::Advisor:
      RunScreen(shell, screens.drawEvaluation, prompt::kEvaluation, screens.runEvaluation,
                static_cast<int>(shell.state));
      break;
    case ScreenState::Robustness:
      RunScreen(shell, screens.drawRobustness, prompt::kRobustness, screens.runRobustness);
      // Esc goes back to the ranking, and Complete on from it.
      if (shell.screenResult == key::kEsc || shell.screenResult == key::kF3 ||
          shell.screenResult == screen_result::kComplete)
        shell.state = ScreenState::Evaluate;
      if (shell.screenResult == key::kEsc || shell.screenResult == key::kF3)
        RunScreen(shell, screens.drawEvaluation, prompt::kEvaluation, screens.runEvaluation,
                  static_cast<int>(ScreenState::Evaluate));
      break;
    case ScreenState::FileMenu:
      Call(screens.drawGoal);
      FileMenu(shell, screens);
      if (shell.screenResult == screen_result::kComplete) shell.state = ScreenState::Goal;
      Call(screens.drawGoal);
      break;
    case ScreenState::Pairwise:
      RunScreen(shell, {}, prompt::kPairwiseQuestions, screens.runPairwise);
      // Done or left, the user is back on the factor list (as after the
      // notice): Complete from the Choices state goes on to it.
      if (shell.screenResult == screen_result::kComplete ||
          shell.screenResult == screen_result::kEscape ||
          shell.screenResult == screen_result::kExit) {
        shell.screenResult = screen_result::kComplete;
        shell.state = ScreenState::Choices;
      }
      break;
    case ScreenState::NotAvailable:
      ShowNotAvailable(screens);
      shell.screenResult = screen_result::kComplete;
      shell.state = ScreenState::Choices;
      break;
    case ScreenState::PrintMenu: PrintMenu(screens); break;
    default:  // Idle, and the values that are never assigned
      break;
  }
}

// After an undo or redo, the screen it was asked from shows the model it
// gives; from the File pull-down, the bar or the first pass, the goal screen.
ScreenState ScreenAfterHistoryStep(ScreenState state) {
  switch (state) {
    case ScreenState::Goal:
    case ScreenState::Choices:
    case ScreenState::Factors:
    case ScreenState::DataByFactors:
    case ScreenState::DataByChoices:
    case ScreenState::Evaluate:
    case ScreenState::ScoresByFactor:
    case ScreenState::ScoresByChoice:
    case ScreenState::Advisor: return state;
    default: return ScreenState::Goal;
  }
}

// What a step did, on the prompt line once the screen waits for a key, with
// the keys that go on from there; the tone where nothing changed.
void SayHistoryStep(bool undo, HistoryStep step) {
  std::string text;
  switch (step) {
    case HistoryStep::Done:
      text = undo ? "Undone; Ctrl+U undoes the edit before it, Ctrl+R makes it again"
                  : "Made again; Ctrl+R makes the next edit again, Ctrl+U undoes it";
      break;
    case HistoryStep::Nothing:
      text = undo ? "Nothing more to undo" : "Nothing to make again: Ctrl+R follows Ctrl+U";
      break;
    case HistoryStep::Lost:
      text = "Nothing more to undo: memory ran out, and the edits before were not kept";
      break;
    case HistoryStep::NoMemory:
      text = undo ? "Not enough memory to undo now; the model is as it was"
                  : "Not enough memory to make the edit again now; the model is as it was";
      break;
  }
  const bool changed = step == HistoryStep::Done;
  AtNextWait([text, changed] {
    if (!changed) ActiveConsole().Tone();
    ShowPromptNote(text);
  });
}

// Ctrl+U or Ctrl+R that ended the last screen (or came on the menu bar, or
// from File > Undo): the step, then that screen again. FALSE when none came.
bool TakeHistoryStep(ShellState& shell, const ShellScreens& screens, bool fromMenuBar) {
  const std::uint8_t historyKey = std::exchange(HotKeys().historyKey, 0);
  // A mark of a screen that stayed open after all is no step.
  if (historyKey == 0 ||
      (!fromMenuBar && shell.screenResult != historyKey && shell.state != ScreenState::FileMenu))
    return false;
  const bool undo = historyKey == key::kUndo;
  SayHistoryStep(undo, undo ? UndoModelEdit() : RedoModelEdit());
  shell.state = ScreenAfterHistoryStep(shell.state);
  shell.screenResult = screen_result::kNone;
  ShowPrompt(prompt::kEveryPass);
  Dispatch(shell, screens);
  return true;
}

void ShowMissingMenuFile() {
  GotoXY(1, 1);
  WriteAt(1, 1, "ERROR - Menu File (PNL.MEN) Not Found");
  WriteAt(1, 2, "        Program Terminated");
  GotoXY(1, 3);
}

}  // namespace

namespace {

bool quitQuestionOpen = false;

// Whether the model holds anything at all: a new model nobody typed into has
// nothing to lose, however it compares.
bool HoldsNothing(const ShellScreens& screens) {
  const Model& model = OpenModel();
  return TrimTrailingBlanks(model.title.view()).empty() && model.goalLines == nullptr &&
         model.factors == nullptr && OpenChoices().choices == nullptr &&
         (!screens.modelFileName || screens.modelFileName().empty());
}

bool WorkAtStake(const ShellScreens& screens) {
  return SavingSwitch() && screens.modelChanged && screens.modelChanged() && !HoldsNothing(screens);
}

// The quit question; TRUE to quit.
bool QuitConfirmed(const ShellScreens& screens) {
  if (!screens.messageBox) return false;
  quitQuestionOpen = true;
  std::uint8_t answer = 0;
  bool quit = false;
  if (!SavingSwitch() || !screens.modelChanged) {
    answer = screens.messageBox("Your work will be lost unless", "you save before quitting!",
                                "Quit Pondera Y/N?");
  } else if (!screens.modelChanged()) {
    answer = screens.messageBox("", "", "Quit Pondera Y/N?");
  } else {
    answer = screens.messageBox("The model has changes that", "are not saved! Quit Pondera?",
                                "S: save and quit  Y: quit  N: stay");
    // A save that fails or is called off keeps the program.
    if ((answer == 'S' || answer == 's') && !Input().mouseClick)
      quit = screens.saveModel && screens.saveModel();
  }
  quitQuestionOpen = false;
  return quit || TypedYes(answer);
}

}  // namespace

void AskToQuit(ShellState& shell, const ShellScreens& screens) {
  if (QuitConfirmed(screens)) {
    shell.quitRequested = true;
    shell.state = ScreenState::Idle;
  }
}

bool AnswerEndRequest(EndRequest request, const ShellScreens& screens) {
  if (!WorkAtStake(screens)) return true;
  if (request != EndRequest::Interrupt) {
    if (screens.writeRecovery) screens.writeRecovery();
    return true;
  }
  // Ctrl+C while the quit question is open leaves it to be answered.
  if (quitQuestionOpen) return false;
  Console& console = ActiveConsole();
  const bool cursorVisible = console.CursorVisible();
  console.SetCursorVisible(false);
  const bool quit = QuitConfirmed(screens);
  console.SetCursorVisible(cursorVisible);
  return quit;
}

bool StartShell(ShellState& shell, const ShellScreens& screens) {
  DetectMouse();
  ReadConfiguration();
  ClearRegion(1, 1, kScreenColumns, kScreenRows);
  if (!LoadMenuFile(kMenuFileName)) {
    ShowMissingMenuFile();
    return false;
  }
  ResetOpenModel("NEW");
  Call(screens.drawTitleBar);
  shell.state = ScreenState::Starting;
  Call(screens.drawGoal);
  shell.screenResult = screen_result::kNone;
  shell.viewJump = false;
  shell.quitRequested = false;
  Assign(SavingSwitch() ? menu_entries::kSavingMenuBar : menu_entries::kMenuBar, shell.barEntries);
  SetCurrentBar(shell.barEntries);
  ResetHotKeys();
  Call(screens.showAbout);
  return true;
}

void RunPass(ShellState& shell, const ShellScreens& screens) {
  shell.openDetails = false;
  EditCheckpoint();  // the last screen's edits are done
  DrawMenuBar(shell.barEntries);
  if (TakeHistoryStep(shell, screens, false)) return;
  if (shell.screenResult == screen_result::kNotAvailable && shell.state != ScreenState::Factors)
    shell.screenResult = ' ';

  bool fromMenuBar = false;
  ChooseCommand(shell, screens, fromMenuBar);
  if (fromMenuBar && TakeHistoryStep(shell, screens, true)) return;
  shell.screenResult = screen_result::kNone;

  MenuHotKeys& hotKeys = HotKeys();
  MapMenuHotKey(shell.command);
  // An Alt key pressed on the bar itself is carried out now; marking it
  // would open its pull-down a second time on the next pass.
  if (fromMenuBar) hotKeys.lastKeyWasMenuHotKey = false;
  hotKeys.lastMenuKey = shell.command;

  ActOnCommand(shell, screens);
  ShowPrompt(prompt::kEveryPass);
  if (shell.command != key::kEsc && !shell.quitRequested) Dispatch(shell, screens);
}

void KeepEditHistory() {
  UseHistoryKeys(true);
  SetEditCheckpoint(RecordModelEdit);
}

void RunMainLoop(ShellState& shell, const ShellScreens& screens) {
  while (!shell.quitRequested) RunPass(shell, screens);
}

}  // namespace pn
