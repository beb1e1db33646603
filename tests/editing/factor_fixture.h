// Shared by the factor screen tests: a started toolkit on a memory console,
// an empty open model, and helpers to fill it and read the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "editing/factor.h"
#include "model/pncase.h"
#include "platform/memory.h"
#include "platform/memory_console.h"
#include "shell/frame.h"
#include "shell/hot_keys.h"
#include "support/screen_toolkit.h"
#include "ui/screen.h"

namespace pn::testing {

class FactorScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartScreenToolkit();
    UsePanelStyle(false, false);
    ResetHotKeys();
    ResetOpenModel("NEW");
    SetColors(kWhite, kBlack);
    ClearRegion(1, 1, 80, 25);
  }
  void TearDown() override { ResetOpenModel("NEW"); }

  ScopedMemoryConsole console;
};

// A factor at the tail of the open model, with the new-factor settings.
inline Factor* AddFactor(std::string_view code, std::string_view name, float importance,
                         FactorType type = FactorType::HV) {
  Factor* factor = NewRecord<Factor>();
  factor->code = MakeCode(code);
  SetField(factor->name, name);
  factor->importance = importance;
  factor->type = type;
  factor->maxLimit = 100.0f;
  factor->minLimit = 0.0f;
  Factor** link = &OpenModel().factors;
  while (*link != nullptr) link = &(*link)->next;
  *link = factor;
  return factor;
}

// A choice with one value for each of the factor codes.
inline Choice* AddChoice(std::string_view code, const std::vector<std::string_view>& factorCodes) {
  Choice* choice = NewRecord<Choice>();
  choice->code = MakeCode(code);
  for (std::string_view factorCode : factorCodes) {
    DataCell* cell = NewRecord<DataCell>();
    cell->factorCode = MakeCode(factorCode);
    cell->choiceCode = choice->code;
    cell->next = choice->cells;
    choice->cells = cell;
  }
  choice->next = OpenChoices().choices;
  OpenChoices().choices = choice;
  return choice;
}

// The names of the open model's factors in list order, without trailing blanks.
inline std::vector<std::string> FactorNames() {
  std::vector<std::string> names;
  for (const Factor* factor = OpenModel().factors; factor != nullptr; factor = factor->next) {
    std::string name(factor->name.view());
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
  }
  return names;
}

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
