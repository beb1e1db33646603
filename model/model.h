// MODEL: the data directory, the model picker and the File commands of this
// edition that touch models: New, Open (Load) and Delete.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ui/strings.h"

namespace pn {

// Changes to the data directory named by the switch "D" (a drive letter and
// colon first selects that drive); failures leave things where they got.
void GoToDataDirectory();
// The same for any directory; TRUE when it was reached.
bool GoToDirectory(std::string_view path);
// A file of the current directory by its full DOS name ("C:\PN\DATA\CAR.PNM").
std::string HereAsDosName(std::string_view fileName);
// The current directory's full DOS name ("C:\PN\DATA", "C:\").
std::string CurrentDirectoryName();
// The current drive and its directory, parked on the block stack; nests.
void RememberPlace();
void ReturnToRememberedPlace();

// Lists the "*.PNM" files of the data directory with their titles; TRUE when
// the user chose one (its name in `fileName`), FALSE on Esc or F3.
bool PickModel(std::string_view title, std::span<char> fileName);
// The same over the model files of the current directory.
bool PickModelHere(std::string_view title, std::span<char> fileName);

std::uint8_t NewModel();  // the goal screen's result
bool LoadModel();         // whether a model was taken over
// Loads the named file of the current directory as the open model, which is
// then unchanged and saves back to it; FALSE when no model was taken over.
bool LoadAsOpenModel(std::string_view fileName);
void DeleteModel();

// Saving, for the shell to offer where the switch "S" allows it. SaveModel
// writes the file the model was loaded from or last saved to (a model without
// one asks for a name, as SaveModelAs does); SaveModelAs asks for a name of up
// to 8 characters in the data directory and asks before replacing a file. A
// failed save says so and leaves the old file as it was. TRUE when saved.
bool SaveModel();
bool SaveModelAs();
// The name box of Save As and of the commands that write files like it: a
// base name of up to 8 letters or digits, typed in capitals, offered as
// `name` holds it, beside the extension the file gets. FALSE on Esc.
bool AskForFileName(std::string_view heading, std::string_view extension, std::string_view hint,
                    Text<9>& name);
// The base name a file written from the open model is offered under: that
// of the file it came from, empty for a model without one.
std::string OfferedBaseName();
// Whether the open model differs from what was made new, loaded or saved last
// (the ranges an evaluation works out for unlimited factors do not count).
bool ModelChanged();
// The full DOS name of the file the open model came from or was last saved
// to; empty for a model that has none yet.
const std::string& ModelFileName();
// Loads a recovery file (a model file) of the current directory in place of
// the open model, which then belongs to `modelFile` (a full DOS name, or
// empty) and counts as changed. TRUE when a model was taken over.
bool LoadRecoveredModel(std::string_view recoveryFile, std::string modelFile);

}  // namespace pn
