/*
 * Brings the screen, input, entry fields and switches up and down, and wraps a program's body in
 * that sequence on a terminal console. The console has to be active before StartToolkit and stay
 * so until StopToolkit is done.
 */
#include "ui/toolkit.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/rounding.h"
#include "platform/terminal_console.h"
#include "ui/block_stack.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/switches.h"

namespace pn {

void StartToolkit() {
  ScreenInit();
  InputInit();
  EntryInit();
  // Read here, command-line switches take precedence over those of a switch file loaded later.
  ReadCommandSwitches();
}

void StopToolkit() {
  ScreenExit();
  FreeSwitches();
  FreeBlocks();
}

int RunOnTerminal(const char* program, int argc, char** argv, const std::function<int()>& body) {
  UseTruncatingArithmetic();
  SetCommandLine(argc, argv);
  std::string whyNot;
  std::unique_ptr<TerminalConsole> console = OpenTerminalConsole(whyNot);
  if (console == nullptr) {
    std::fprintf(stderr, "%s: %s\n", program, whyNot.c_str());
    return 1;
  }
  SetActiveConsole(console.get());
  StartToolkit();
  const int status = body();
  StopToolkit();
  console->LeaveCursorShape();
  console->Present();
  // Done before console goes out of scope and destroys the object.
  SetActiveConsole(nullptr);
  return status;
}

}  // namespace pn
