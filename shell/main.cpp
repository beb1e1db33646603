// pnmain: the decision-analysis program on the terminal.
#include <cstdio>

#include "platform/command_interpreter.h"
#include "shell/config.h"
#include "shell/menus.h"
#include "shell/shell.h"
#include "ui/input.h"
#include "ui/toolkit.h"

int main(int argc, char** argv) {
  bool menuMissing = false;
  const int status = pn::RunOnTerminal("pnmain", argc, argv, [&menuMissing] {
    pn::ShellState shell;
    const pn::ShellScreens screens = pn::ProgramScreens();
    menuMissing = !pn::StartShell(shell, screens);
    if (!menuMissing) {
      // With saving on, Ctrl+C, a closed terminal and SIGTERM look after
      // unsaved work first, and edits can be undone.
      if (pn::SavingSwitch()) {
        pn::SetEndRequestHandler(
            [&screens](pn::EndRequest request) { return pn::AnswerEndRequest(request, screens); });
        pn::KeepEditHistory();
      }
      pn::RunMainLoop(shell, screens);
      pn::SetEndRequestHandler(nullptr);
      pn::RunCommandLine("CLS");
    }
    pn::FreeMenus();
    return menuMissing ? 1 : 0;
  });
  if (menuMissing) {
    // The program's screen is gone with the terminal's alternate screen:
    // say it again where the user can read it.
    std::fputs("ERROR - Menu File (PNL.MEN) Not Found\n        Program Terminated\n", stdout);
  }
  return status;
}
