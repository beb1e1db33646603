// The pairwise importance screen: the user compares the factors in pairs on
// the 1-9 scale, sees the weights and their consistency, and accepting sets
// the importances of the factors compared.
#pragma once

#include <cstdint>
#include <vector>

#include "model/pncase.h"

namespace pn {

// The factors compared: all of the open model's, or its kMaxPairwiseFactors
// most important (equal importances in model order), in model order.
std::vector<Factor*> FactorsToCompare();

// Runs the screen; returns Complete when the importances were set, Esc or F3
// when the user left without, or what ended the screen otherwise (a click on
// the menu bar, an Alt menu hot key).
std::uint8_t PairwiseImportanceScreen();

}  // namespace pn
