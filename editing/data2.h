// DATA2: the data screen "Data (by Factors)", the transposed twin of Data (by
// Choices): one factor at a time, a row per choice.
#pragma once

#include <cstdint>

#include "model/pncase.h"

namespace pn {

void DrawDataByFactorsFrame();
std::uint8_t DataByFactorsScreen(Code& viewJumpCode, bool& viewJump);

// The first factor with the code, else the first factor (none for none).
Factor* FindFactorByCode(const Code& code);

}  // namespace pn
