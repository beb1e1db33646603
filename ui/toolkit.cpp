#include "ui/toolkit.h"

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
  ReadCommandSwitches();
}

void StopToolkit() {
  ScreenExit();
  FreeSwitches();
  FreeBlocks();
}

}  // namespace pn
