// pnmain: the decision-analysis program on the terminal.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/command_interpreter.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/rounding.h"
#include "platform/terminal_console.h"
#include "shell/menus.h"
#include "shell/shell.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

int main(int argc, char** argv) {
  pn::UseTruncatingArithmetic();
  pn::SetCommandLine(argc, argv);

  std::string whyNot;
  std::unique_ptr<pn::TerminalConsole> console = pn::OpenTerminalConsole(whyNot);
  if (console == nullptr) {
    std::fprintf(stderr, "pnmain: %s\n", whyNot.c_str());
    return 1;
  }
  pn::SetActiveConsole(console.get());

  pn::StartToolkit();

  pn::ShellState shell;
  const pn::ShellScreens screens = pn::ProgramScreens();
  const bool started = pn::StartShell(shell, screens);
  if (started) {
    pn::RunMainLoop(shell, screens);
    pn::RunCommandLine("CLS");
  }

  // Exit actions, then the terminal as it was.
  pn::FreeMenus();
  pn::StopToolkit();
  console->Present();
  pn::SetActiveConsole(nullptr);
  console.reset();

  if (!started) {
    // The program's screen is gone with the terminal's alternate screen:
    // say it again where the user can read it.
    std::fputs("ERROR - Menu File (PNL.MEN) Not Found\n        Program Terminated\n", stdout);
    return 1;
  }
  return 0;
}
