// Keyboard and mouse: ReadKey and the input state shared with every screen.
#pragma once

#include <cstdint>

#include "platform/scan_codes.h"  // AltScanCode, LetterOfAltScanCode

namespace pn {

// Key codes (with the extended flag for scan codes).
namespace key {
constexpr std::uint8_t kMouseClick = 0;  // extended
constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kCtrlBackspace = 127;
constexpr std::uint8_t kShiftTab = 15;  // extended
constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                       kF8 = 66, kF9 = 67, kF10 = 68;
constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                       kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
}  // namespace key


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
