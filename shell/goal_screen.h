// The goal screen: the open model's title and its goal lines, edited in place.
#pragma once

#include <cstdint>

namespace pn {

// Paints the goal panel with the open model's title and first goal lines.
void DrawGoalScreen();
// Edits the title and the goal lines until a key ends the screen; returns the
// screen result (shell/screen_protocol.h).
std::uint8_t RunGoalScreen();
// Before a new model runs the goal screen.
void ClearGoalArea();

}  // namespace pn
