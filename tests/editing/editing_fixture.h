// A screen-test fixture for the editing screens: the frame fixture's screen
// and a small open model built record by record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/pncase.h"
#include "platform/memory.h"
#include "platform/memory_console.h"
#include "support/frame_fixture.h"
#include "ui/input.h"

namespace pn::testing {

// Builds small models record by record for the editing screen tests and turns records and console
// cells into text that is easy to compare. Factors and choices go to the tail of the open lists,
// so a screen meets them in the order they were added. A choice has to exist before its cells,
// since AddCell copies the choice's code and links the cell into it. The returned references are
// to the linked records, so a test can go on changing them.
class EditingTest : public FrameFixture {
 protected:
  // Appended at the end of the open model's lists.
  static Factor& AddFactor(std::string_view code, std::string_view name, FactorType type,
                           float maximum = 100.0f, float minimum = 0.0f, int limited = 0) {
    Factor* factor = NewRecord<Factor>();
    factor->code = MakeCode(code);
    SetField(factor->name, name);
    factor->type = type;
    factor->importance = 100.0f;
    factor->maxLimit = maximum;
    factor->minLimit = minimum;
    factor->limited = static_cast<std::uint8_t>(limited);
    Factor** link = &OpenModel().factors;
    while (*link != nullptr) link = &(*link)->next;
    *link = factor;
    return *factor;
  }
  static Choice& AddChoice(std::string_view code, std::string_view name) {
    Choice* choice = NewRecord<Choice>();
    choice->code = MakeCode(code);
    SetField(choice->name, name);
    Choice** link = &OpenChoices().choices;
    while (*link != nullptr) link = &(*link)->next;
    *link = choice;
    return *choice;
  }
  static DataCell& AddCell(Choice& choice, std::string_view factorCode, float low, float high) {
    DataCell* cell = NewRecord<DataCell>();
    cell->factorCode = MakeCode(factorCode);
    cell->choiceCode = choice.code;
    cell->low = low;
    cell->high = high;
    // Cells go in at the head, unlike factors and choices: adding A and then B leaves B before A.
    cell->next = choice.cells;
    choice.cells = cell;
    return *cell;
  }

  static std::string CodeText(const Code& code) { return std::string(code.chars, 3); }
  static std::string Trimmed(std::string text) {
    // With "ab  " this erases from index 2. For all blanks the search gives npos, npos + 1 wraps
    // to 0 and the text becomes empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // "fg/bg" of a cell, to compare colours readably.
  static std::string ColorsAt(const MemoryConsole& c, int column, int row) {
    return std::to_string(c.Foreground(column, row)) + "/" +
           std::to_string(c.Background(column, row));
  }
};

}  // namespace pn::testing
