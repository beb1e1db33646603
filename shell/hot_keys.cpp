#include "shell/hot_keys.h"

#include "shell/menus.h"
#include "shell/screen_protocol.h"
#include "ui/input.h"

namespace pn {
namespace {

// The menu letters whose Alt keys open their pull-down from any screen, with
// the bar position of that pull-down (under its title when every bar title
// is 8 wide).
struct AltMenuKey {
  char letter;
  int pullDownPosition;
};
constexpr AltMenuKey kAltMenuKeys[] = {
    {'X', 1}, {'P', 61}, {'E', 51}, {'D', 41}, {'A', 31}, {'C', 21}, {'G', 11}, {'F', 1},
};

const AltMenuKey* FindAltMenuKey(std::uint8_t scanCode) {
  for (const AltMenuKey& key : kAltMenuKeys)
    if (AltScanCode(key.letter) == scanCode) return &key;
  return nullptr;
}

MenuHotKeys hotKeys;

}  // namespace

MenuHotKeys& HotKeys() { return hotKeys; }

bool MapMenuHotKey(std::uint8_t key) {
  if (Input().extended && (key == key::kUndo || key == key::kRedo)) {
    hotKeys.lastKeyWasMenuHotKey = false;
    hotKeys.historyKey = key;
    return false;
  }
  const AltMenuKey* menuKey = Input().extended ? FindAltMenuKey(key) : nullptr;
  if (menuKey == nullptr) {
    hotKeys.lastKeyWasMenuHotKey = false;
    return true;
  }
  hotKeys.lastKeyWasMenuHotKey = true;
  hotKeys.lastMenuKey = static_cast<std::uint8_t>(menuKey->letter);
  SetPullDownPosition(menuKey->pullDownPosition);
  return false;
}

bool EndsWorkingScreen(std::uint8_t key) {
  return key == screen_result::kComplete || key == screen_result::kExit ||
         key == screen_result::kMenuBarClick || !MapMenuHotKey(key);
}

void ResetHotKeys() { hotKeys = MenuHotKeys{}; }

}  // namespace pn
