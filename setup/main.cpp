// setup: installs the program from the distribution directory it is started in.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/rounding.h"
#include "platform/terminal_console.h"
#include "setup/setup.h"
#include "ui/toolkit.h"

int main(int argc, char** argv) {
  pn::UseTruncatingArithmetic();
  pn::SetCommandLine(argc, argv);

  std::string whyNot;
  std::unique_ptr<pn::TerminalConsole> console = pn::OpenTerminalConsole(whyNot);
  if (console == nullptr) {
    std::fprintf(stderr, "setup: %s\n", whyNot.c_str());
    return 1;
  }
  pn::SetActiveConsole(console.get());

  // The setup works without a mouse.
  pn::StartToolkit();

  pn::RunSetup();

  pn::StopToolkit();
  console->Present();
  pn::SetActiveConsole(nullptr);
  return 0;
}
