// The screens the main loop runs. Each working screen joins here as its module
// lands; a state whose screen is not listed does nothing.
#include "shell/shell.h"

namespace pn {

ShellScreens ProgramScreens() {
  ShellScreens screens;
  return screens;
}

}  // namespace pn
