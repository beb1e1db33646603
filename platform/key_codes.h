// Key codes: one 8-bit code per event plus the extended flag. Characters are
// their own code; extended keys give their PC scan code (Alt+letter gives the
// scan code of the letter key); a left mouse click is extended 0.
#pragma once

#include <cstdint>

#include "platform/cp437.h"

namespace pn {

namespace key {
constexpr std::uint8_t kMouseClick = 0;  // extended
constexpr std::uint8_t kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kCtrlBackspace = 127;
constexpr std::uint8_t kShiftTab = 15;  // extended
constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                       kF8 = 66, kF9 = 67, kF10 = 68;
constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                       kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
// Undo and redo, where the program keeps an edit history: Ctrl+U and Ctrl+R
// (kCtrlU, kCtrlR as typed) come as extended keys of their own, so that every
// screen hands them on as it hands on a menu hot key. No PC key has these
// scan codes.
constexpr std::uint8_t kCtrlR = 18, kCtrlU = 21;
constexpr std::uint8_t kUndo = 0xF1, kRedo = 0xF2;  // extended
}  // namespace key

// Scan codes of the letter keys, indexed by letter A..Z: the PC keyboard's
// rows Q..P 16-25, A..L 30-38, Z..M 44-50.
inline constexpr std::uint8_t kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                      36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                      31, 20, 22, 47, 17, 45, 21, 44};

// Scan code of Alt+letter (A..Z, either case); 0 for anything else.
constexpr std::uint8_t AltScanCode(char letter) {
  letter = AsciiUpper(letter);
  if (letter < 'A' || letter > 'Z') return 0;
  return kLetterScanCodes[letter - 'A'];
}

// The letter (capital) whose Alt combination has this scan code; 0 if none.
constexpr char LetterOfAltScanCode(std::uint8_t scanCode) {
  for (int i = 0; i < 26; ++i)
    if (kLetterScanCodes[i] == scanCode) return static_cast<char>('A' + i);
  return 0;
}

}  // namespace pn
