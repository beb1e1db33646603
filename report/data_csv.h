// The data table as CSV (RFC 4180) for spreadsheets: a header row, then one row
// per choice. The first column is the choice; each factor has one column of
// its values, or two, "<factor> low" and "<factor> high", when any choice
// holds a range for it, so every column holds one kind of value and numbers
// stay numbers. Ratings are their words ("Good", "Yes"); a value not given is
// an empty field. Texts are UTF-8; a name that a spreadsheet would take for a
// formula (it starts with = + - or @) starts with an apostrophe instead.
#pragma once

#include <iosfwd>

#include "model/pncase.h"

namespace pn {

void writeDataCsv(const Model& model, const ChoiceSet& choices, std::ostream& out);

}  // namespace pn
