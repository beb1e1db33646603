// The readable text form of a model (data/models/FORMAT.md): compiled into the
// records by the data tool and by pnmodel, and written from the records by
// pnmodel dump and the program's Export.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "model/pncase.h"

namespace pn {

// Where a text went wrong: its 1-based line (0 when the whole text is at fault)
// and what was expected there.
struct ModelTextError {
  int line = 0;
  std::string message;
};

// Compiles one model's text into `model` and `choices` (taken as reset; the
// caller resets them afterwards, also on failure). `modelName` receives the
// name of its "model" line. False, with `error` filled, at the first mistake.
bool CompileModelText(std::istream& text, Model& model, ChoiceSet& choices, std::string& modelName,
                      ModelTextError& error);

// Writes the model as text in the same format. Returns what of the model the
// text cannot carry (each a sentence); empty when compiling the text gives the
// same file, byte for byte.
std::vector<std::string> DumpModelText(const Model& model, const ChoiceSet& choices,
                                       std::ostream& out);

// The text's name of a factor type ("HV", "S1Hi", ...); nullptr for the types
// it has no name for (None, R and invalid bytes).
const char* FactorTypeName(FactorType type);

// One end of a value as the text writes it: the rating word of the factor's
// scale, or the number; empty when the scale has no word for it (or the number
// is not finite).
std::string ValueEndText(FactorType type, float value);

// The shortest text of a real that TextToReal reads back as exactly that real
// (FormatShortest; "?" for NaN and infinities, which no text gives).
std::string RealText(float value);

}  // namespace pn
