// Unsaved work kept over an end of the program that no one could answer
// (with saving on).
//
// When a closed terminal or SIGTERM ends the program while the open model has
// changes not saved, the model goes to a recovery file beside its model file,
// CAR.PNR beside CAR.PNM, or ~NEW.PNR in the data directory for a model never
// saved (no saved model's name holds a "~"). It is written as a save is:
// whole, or not at all. The next start offers each recovery file of the data
// directory.
#pragma once

#include <string>
#include <string_view>

namespace pn {

constexpr std::string_view kRecoveryExtension = ".PNR";
constexpr std::string_view kRecoveryPattern = "*.PNR";
constexpr std::string_view kUnnamedRecoveryFile = "~NEW.PNR";

// "C:\PN\DATA\CAR.PNM" -> "C:\PN\DATA\CAR.PNR".
std::string RecoveryFileFor(std::string_view modelFile);

// Writes the open model to its recovery file; FALSE when that failed.
bool WriteRecoveryFile();

// Offers the recovery files of the data directory one after another: O opens
// one in place of the open model (which then belongs to its model file and
// counts as changed; the recovery file is gone), D discards one once the user
// is sure, anything else keeps it for the next start. TRUE when a model was
// opened.
bool OfferRecoveredModels();

}  // namespace pn
