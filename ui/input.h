// Keyboard and mouse: ReadKey and the input state shared with every screen.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"

namespace pn {

// Shared input state, read by callers right after ReadKey or RunListBox.
struct InputState {
  bool extended = false;    // the last code is a scan code (or a click)
  bool mouseClick = false;  // the last event was a left click
  int mouseColumn = 1;      // text cell of the last click
  int mouseRow = 1;
  bool mousePresent = false;
};
InputState& Input();

void InputInit();
void DetectMouse();
std::uint8_t ReadKey();
void PushKey(std::uint8_t code, bool extended);

}  // namespace pn
