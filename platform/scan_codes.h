// PC scan codes of the letter keys, which Alt+letter reports.
#pragma once

#include <cstdint>

namespace pn {

// Scan code of Alt+letter (A..Z, either case); 0 for anything else.
std::uint8_t AltScanCode(char letter);
// The letter (capital) whose Alt combination has this scan code; 0 if none.
char LetterOfAltScanCode(std::uint8_t scanCode);

}  // namespace pn
