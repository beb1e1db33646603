// The Alt+letter menu hot-key mapper shared by the shell and every screen.
//
// A screen passes each key it does not handle to MapMenuHotKey; when the key
// is one of the eight Alt menu keys the mapper remembers its letter and the
// column of its pull-down, and the screen ends so that the main loop opens
// that pull-down on its next pass.
#pragma once

#include <cstdint>

namespace pn {

struct MenuHotKeys {
  std::uint8_t lastMenuKey = ' ';     // the last command (or the mapped letter)
  bool lastKeyWasMenuHotKey = false;  // the next pass takes lastMenuKey as its command
  // key::kUndo or key::kRedo ended the screen: the next pass takes the step
  // and runs the screen again on the model it gives; 0 when none.
  std::uint8_t historyKey = 0;
};
MenuHotKeys& HotKeys();

// FALSE when the last key read was extended and `key` is one of the Alt scan
// codes of the menu bar (X P E D A C G F): the letter goes to lastMenuKey,
// lastKeyWasMenuHotKey is set and the pull-down position is recorded. FALSE
// too for undo and redo (key::kUndo, key::kRedo), which go to historyKey.
// TRUE otherwise, with lastKeyWasMenuHotKey cleared.
bool MapMenuHotKey(std::uint8_t key);

// The keys on which every working screen ends alike: Complete, F3, a click on
// the menu bar, and an Alt menu hot key (which MapMenuHotKey marks for the
// next pass). Any other key goes through MapMenuHotKey and ends nothing.
bool EndsWorkingScreen(std::uint8_t key);

// Start-up state: lastMenuKey blank, the mark cleared.
void ResetHotKeys();

}  // namespace pn
