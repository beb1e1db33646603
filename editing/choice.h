// CHOICE: the choice list, on which the user names the alternatives of the
// open model, deletes them, and jumps to the data of one of them.
#pragma once

#include <cstdint>

#include "model/pncase.h"

namespace pn {

// The level-3 panel with its title and the list frame.
void DrawChoiceScreenFrame();

// Runs the list and returns the key that ended it: Complete, Esc, F3, a
// menu-bar click, an Alt menu hot key, or the other data view with viewJump
// set and the selected choice's code in viewJumpCode. Blank-named choices are
// gone when it returns.
std::uint8_t ChoiceListScreen(Code& viewJumpCode, bool& viewJump);

// The next free choice code ("  A" for the first); FALSE after "ZZZ".
bool NewChoiceCode(Code& code);

// Unlinks the choice from the open model and frees it with all its data.
void DeleteChoice(Choice* choice);
void PurgeUnnamedChoices();

}  // namespace pn
