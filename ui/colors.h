// COLORS: the colour pairs that differ between colour and monochrome displays.
#pragma once

#include <cstdint>

namespace pn {

struct ColorPair {
  std::uint8_t foreground = 15;
  std::uint8_t background = 4;
};

ColorPair& AccentColors();    // logo, buttons and other accented marks
ColorPair& PlainBarColors();  // title-bar text next to the logo

void UseColorSet();
void UseMonoSet();

}  // namespace pn
