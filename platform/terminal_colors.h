// Colours on terminals: how many terminfo gives, and the PC colours on a
// terminal that has only the 8 ANSI colours (bold for a bright foreground).
#pragma once

#include <cstdint>

namespace pn {

// The colour count terminfo gives for the terminal of `fd`, or 0.
int TerminfoColorCount(int fd);

// An attribute in the 8 ANSI colours (0 black, 1 red, 2 green, 3 yellow,
// 4 blue, 5 magenta, 6 cyan, 7 white).
struct EightColors {
  int foreground = 7;
  bool bold = false;
  int background = 0;
  friend bool operator==(const EightColors&, const EightColors&) = default;
};

// The bright colours become bold over their base colour, backgrounds 8-15
// their base. A bright foreground over its own base (yellow on brown, white
// on light grey, the panel frames) would be its background's colour where
// bold is not drawn bright; it takes another colour that no screen puts on
// that background.
EightColors EightColorsOf(std::uint8_t attribute);

}  // namespace pn
