// Writing a model back as a model file: the block layouts of the reader, in
// its order. The program writes only when saving is switched on.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/pncase.h"

namespace pn {

// The file image of a model: every cell of every choice, in list order. Fails
// (false) when a section holds more records than a 16-bit count can.
bool EncodeModelFile(const Model& model, const ChoiceSet& choices,
                     std::vector<std::uint8_t>& image);

// What a change of a model is measured on: its blocks with every text cut at
// its trailing blanks (entry fields pad what they edit), without the working
// ranges an evaluation leaves in unlimited factors, and with the factors in
// code order (the factor list sorts them by importance whenever it opens).
// Two models hold the same data when their images are equal.
std::vector<std::uint8_t> ComparableModelImage(const Model& model, const ChoiceSet& choices);

// Writes the model to the named file (a DOS name, platform/dos.h), replacing
// it only once the whole file is written and on the disk: a failed save leaves
// the old file as it was. Blocks are written one at a time.
bool SaveModelFile(std::string_view fileName, const Model& model, const ChoiceSet& choices);

}  // namespace pn
