// The robustness screen: how often each choice comes first, second or third,
// and how often it is eliminated, when the values lie anywhere in their
// ranges and the importances may differ by a spread. In the style of the
// evaluation screen, on its panel level.
#pragma once

#include <cstdint>

namespace pn {

// The panel, the title, the headings and the list's frame.
void showRobustnessFrame();

// Runs the analysis on the open model (a progress bar that Esc stops) and
// shows its shares until a key ends the screen: Esc or F3 (back to the
// ranking), 3 (a click on the menu bar), 4 (Complete) or a menu hot key.
std::uint8_t runRobustnessScreen();

}  // namespace pn
