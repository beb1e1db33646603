// Key codes: one 8-bit code per event plus the extended flag. Characters are
// their own code; extended keys give their PC scan code (Alt+letter gives the
// scan code of the letter key); a left mouse click is extended 0.
#pragma once

#include <cstdint>

namespace pn {

namespace key {
constexpr std::uint8_t kMouseClick = 0;  // extended
constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kCtrlBackspace = 127;
constexpr std::uint8_t kShiftTab = 15;  // extended
constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                       kF8 = 66, kF9 = 67, kF10 = 68;
constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                       kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
}  // namespace key

// Scan code of Alt+letter (A..Z, either case); 0 for anything else.
std::uint8_t AltScanCode(char letter);
// The letter (capital) whose Alt combination has this scan code; 0 if none.
char LetterOfAltScanCode(std::uint8_t scanCode);

}  // namespace pn
