// The factor screen tests' fixture: the editing fixture with factors made
// with an importance, and the screen's colours as letters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editing/editing_fixture.h"

namespace pn::testing {

class FactorScreenTest : public EditingTest {
 protected:
  // A factor at the tail of the open model, with the new-factor limits.
  static Factor* AddFactor(std::string_view code, std::string_view name, float importance,
                           FactorType type = FactorType::HV) {
    Factor& factor = EditingTest::AddFactor(code, name, type);
    factor.importance = importance;
    return &factor;
  }

  // A choice with one value for each of the factor codes.
  static Choice* AddChoice(std::string_view code,
                           const std::vector<std::string_view>& factorCodes) {
    Choice& choice = EditingTest::AddChoice(code, "");
    for (std::string_view factorCode : factorCodes) AddCell(choice, factorCode, 0.0f, 0.0f);
    return &choice;
  }

  // The open model's factor names in list order, without trailing blanks.
  static std::vector<std::string> FactorNames() {
    std::vector<std::string> names;
    for (const Factor* factor = OpenModel().factors; factor != nullptr; factor = factor->next)
      names.push_back(Trimmed(std::string(factor->name.view())));
    return names;
  }
};

// One letter per cell for the colours of the factor screens: a accent (white
// on red), t text (white on green), f frame colour (light green on green),
// y yellow on green, b the bar (white on light grey), h highlight or entry
// field (black on light grey), r the legend's light grey on red, ? other.
inline std::string AttributeLetters(const MemoryConsole& c, int column, int row, int count) {
  std::string letters;
  for (int i = 0; i < count; ++i) {
    switch (c.Attribute(column + i, row)) {
      case 0x4F: letters += 'a'; break;
      case 0x2F: letters += 't'; break;
      case 0x2A: letters += 'f'; break;
      case 0x2E: letters += 'y'; break;
      case 0x7F: letters += 'b'; break;
      case 0x70: letters += 'h'; break;
      case 0x47: letters += 'r'; break;
      default: letters += '?'; break;
    }
  }
  return letters;
}

}  // namespace pn::testing
