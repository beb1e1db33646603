// MODEL: the data directory, the model picker and the File commands of this
// edition that touch models: New, Open (Load) and Delete.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pn {

// Changes to the data directory named by the switch "D" (a drive letter and
// colon first selects that drive); failures leave things where they got.
void GoToDataDirectory();
// The current drive and its directory, parked on the block stack; nests.
void RememberPlace();
void ReturnToRememberedPlace();

// Lists the "*.PNM" files of the data directory with their titles; TRUE when
// the user chose one (its name in `fileName`), FALSE on Esc or F3.
bool PickModel(std::string_view title, std::span<char> fileName);

std::uint8_t NewModel();  // the goal screen's result
bool LoadModel();         // whether a model was taken over
void DeleteModel();

// Saving, for the shell to offer where the switch "S" allows it. SaveModel
// writes the file the model was loaded from or last saved to (a model without
// one asks for a name, as SaveModelAs does); SaveModelAs asks for a name of up
// to 8 characters in the data directory and asks before replacing a file. A
// failed save says so and leaves the old file as it was. TRUE when saved.
bool SaveModel();
bool SaveModelAs();
// Whether the open model differs from what was made new, loaded or saved last
// (the ranges an evaluation works out for unlimited factors do not count).
bool ModelChanged();

}  // namespace pn
