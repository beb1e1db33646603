#include "shell/config.h"

#include "shell/frame.h"
#include "shell/menus.h"
#include "ui/colors.h"
#include "ui/strings.h"
#include "ui/switches.h"

namespace pn {

bool MonochromeSwitch() { return GetSwitch("M", {}); }
bool ShadedPanelsSwitch() { return GetSwitch("VER", {}); }
bool SavingSwitch() { return GetSwitch("S", {}); }

namespace {

// A switch's value; a configuration line holds at most 81 characters.
std::string SwitchValue(std::string_view key) {
  Text<81> value;
  if (!GetSwitch(key, value)) return {};
  return std::string(value.view());
}

}  // namespace

std::string PrinterSwitch() { return SwitchValue("PF"); }
std::string BackupDirectorySwitch() { return SwitchValue("B"); }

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
