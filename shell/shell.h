// The main program's start-up and its main loop: one state machine that draws
// the menu bar, obtains a command (from the last screen's result, an Alt menu
// hot key or the menu bar), turns it into a screen state and runs that state's
// screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/signals.h"
#include "shell/screen_protocol.h"
#include "ui/strings.h"

namespace pn {

enum class ScreenState : std::int16_t {
  Starting = -1,  // first pass only: a new empty model and the Goal screen
  Goal = 0,
  Choices = 1,
  Factors = 2,
  DataByFactors = 3,
  Evaluate = 4,
  FileMenu = 6,
  NotAvailable = 7,
  DataByChoices = 8,
  ScoresByFactor = 10,
  ScoresByChoice = 11,
  PrintMenu = 12,
  Advisor = 13,
  Pairwise = 14,    // importance by comparing factors in pairs (with saving on)
  Robustness = 15,  // how sure the ranking is (with saving on)
  Idle = 99,        // no screen; the next pass goes to the menu bar
};

struct ShellState {
  std::uint8_t screenResult = screen_result::kNone;
  std::uint8_t command = 0;
  Text<41> barEntries;
  ScreenState state = ScreenState::Starting;
  bool viewJump = false;  // the next data screen opens on viewJumpCode
  Text<3> viewJumpCode;
  bool quitRequested = false;
  bool openDetails = false;  // the Factors screen opens the first factor's details
};

// Every procedure the loop calls. A screen that is absent (an empty function)
// does nothing when its state comes up, and its result stays "none".
struct ShellScreens {
  // Frame, goal screen and pop-ups.
  std::function<void()> drawTitleBar;
  std::function<void()> drawGoal;
  std::function<std::uint8_t()> runGoal;
  std::function<void()> showAbout;
  std::function<void(int topic)> showHelp;
  std::function<std::uint8_t(std::string_view, std::string_view, std::string_view)> messageBox;
  std::function<void()> showNotAvailable;
  // Model commands.
  std::function<std::uint8_t()> newModel;  // returns the goal screen's result
  std::function<void()> loadModel;
  std::function<void()> deleteModel;
  // Saving, offered only where the switch "S" is given.
  std::function<bool()> saveModel;
  std::function<bool()> saveModelAs;
  std::function<bool()> modelChanged;
  std::function<std::string()> modelFileName;  // "CAR.PNM"; empty when it has none
  // Recovery, with saving on: the open model's unsaved changes kept in a
  // recovery file when the program must end unasked; at the start, the
  // recovered models offered (TRUE when one was opened).
  std::function<bool()> writeRecovery;
  std::function<bool()> openRecovered;
  // Working screens: each draws its panel, then runs and returns its result.
  std::function<void()> drawChoices;
  std::function<std::uint8_t(Text<3>& viewJumpCode, bool& viewJump)> runChoices;
  std::function<void()> drawFactors;
  std::function<std::uint8_t(bool openDetails)> runFactors;
  std::function<void()> drawDataByFactors;
  std::function<std::uint8_t(Text<3>& viewJumpCode, bool& viewJump)> runDataByFactors;
  std::function<void()> drawDataByChoices;
  std::function<std::uint8_t(Text<3>& viewJumpCode, bool& viewJump)> runDataByChoices;
  std::function<void()> drawEvaluation;
  std::function<std::uint8_t(int entryAction)> runEvaluation;  // the state number
  std::function<void()> drawRobustness;
  std::function<std::uint8_t()> runRobustness;
  // The full edition's commands, offered only where the switch "S" is given.
  std::function<std::uint8_t()> runPairwise;  // draws its own panel
  std::function<void()> backupModel;
  std::function<void()> restoreModel;
  std::function<void()> exportModel;
  // A Print pull-down item by its letter (Q, E, T, D, A, C, F).
  std::function<void(char item)> printReport;
};

// The screens of this program (shell/screen_table.cpp).
ShellScreens ProgramScreens();

// Start-up from the mouse detection to the about box (the toolkit's own
// start-up has run). FALSE when the menu file is missing: its message is on
// the screen and the program is to end.
bool StartShell(ShellState& shell, const ShellScreens& screens);
void RunPass(ShellState& shell, const ShellScreens& screens);
void RunMainLoop(ShellState& shell, const ShellScreens& screens);

// The quit question; sets quitRequested (and the Idle state) on "Y" or "y"
// typed, never on a click. With saving on and changes not saved it offers to
// save first: "S" quits once the model is saved.
void AskToQuit(ShellState& shell, const ShellScreens& screens);

// With saving on: Ctrl+U undoes an edit of the model and Ctrl+R makes it again,
// on every screen that hands on menu hot keys; each then runs again on the
// model the step gives (File > Undo does the same). The edits are recorded
// wherever an edit may have ended (ui/input.h's edit checkpoint).
void KeepEditHistory();

// Ctrl+C, a closed terminal or SIGTERM, with saving on (the program installs
// this as the end-request handler of ui/input.h). TRUE: end the program. With
// work at stake Ctrl+C asks the quit question, and the others, with no one to
// ask, keep it in a recovery file first; with nothing to lose each ends at once.
bool AnswerEndRequest(EndRequest request, const ShellScreens& screens);

}  // namespace pn
