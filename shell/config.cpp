#include "shell/config.h"

#include "shell/frame.h"
#include "shell/menus.h"
#include "ui/colors.h"
#include "ui/switches.h"

namespace pn {

bool MonochromeSwitch() { return GetSwitch("M", {}); }
bool ShadedPanelsSwitch() { return GetSwitch("VER", {}); }
bool SavingSwitch() { return GetSwitch("S", {}); }

bool ReadConfiguration(std::string_view fileName) {
  bool read = ReadSwitchFile(fileName);
  const bool monochrome = MonochromeSwitch();
  UsePanelStyle(ShadedPanelsSwitch(), monochrome);
  if (monochrome) UseMonoSet();
  else UseColorSet();
  UseMenuColors(monochrome);
  return read;
}

}  // namespace pn
