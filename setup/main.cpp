// setup: installs the program from the distribution directory it is started in.
#include "setup/setup.h"
#include "ui/toolkit.h"

int main(int argc, char** argv) {
  // The setup works without a mouse.
  return pn::RunOnTerminal("setup", argc, argv, [] {
    pn::RunSetup();
    return 0;
  });
}
