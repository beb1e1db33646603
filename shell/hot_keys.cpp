#include "shell/hot_keys.h"

#include "shell/menus.h"
#include "ui/input.h"

namespace pn {
namespace {

struct AltMenuKey {
  std::uint8_t scanCode;
  char letter;
  int pullDownPosition;  // under the letter's bar title when every title is 8 wide
};
constexpr AltMenuKey kAltMenuKeys[] = {
    {45, 'X', 1}, {25, 'P', 61}, {18, 'E', 51}, {32, 'D', 41},
    {30, 'A', 31}, {46, 'C', 21}, {34, 'G', 11}, {33, 'F', 1},
};

const AltMenuKey* FindAltMenuKey(std::uint8_t scanCode) {
  for (const AltMenuKey& key : kAltMenuKeys)
    if (key.scanCode == scanCode) return &key;
  return nullptr;
}

MenuHotKeys hotKeys;

}  // namespace

MenuHotKeys& HotKeys() { return hotKeys; }

bool MapMenuHotKey(std::uint8_t key) {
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

void ResetHotKeys() { hotKeys = MenuHotKeys{}; }

}  // namespace pn
