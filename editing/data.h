// DATA: the data screen "Data (by Choices)" and the value routines that both
// data views share: holding, editing and showing the value of one (choice,
// factor) pair, the rows with their value and limits columns, and the key loop
// of a data page. DATA2 (editing/data2.h) is the transposed view.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "model/pncase.h"
#include "ui/strings.h"

namespace pn {

// The columns a data row uses: the Value and Limits columns are 20 wide.
constexpr int kDataValueColumn = 34;
constexpr int kDataLimitsColumn = 55;
constexpr int kDataValueWidth = 20;

// One row of a data page: a (choice, factor) pair and its cell, none when the
// pair has no value yet.
struct DataRow {
  DataCell* cell = nullptr;
  Choice* choice = nullptr;
  Factor* factor = nullptr;
  DataRow* next = nullptr;
};

struct DataRows {
  DataRow* head = nullptr;
  DataRow* tail = nullptr;
};
// Appends a row for the pair with its cell (FindCell); FALSE without memory.
bool AddDataRow(DataRows& rows, Choice& choice, Factor& factor);
void FreeDataRows(DataRows& rows);

// What sets the two views apart; the page loop is the same.
struct DataView {
  bool rowsAreChoices = false;       // by factors: one row per choice; by choices: per factor
  std::function<void()> drawHeader;  // the item shown, on every pass
  std::function<void(DataRows&)> buildRows;  // the item's rows, in list order
  std::function<void(bool forward)> step;    // PREV / NEXT
};

// Runs a data page until a key ends it (Complete, Esc, F3, a menu-bar click,
// an Alt menu hot key, or the other data view with viewJump set and the code
// of the row's choice or factor in viewJumpCode).
std::uint8_t RunDataScreen(const DataView& view, Code& viewJumpCode, bool& viewJump);

// The level-1 panel of a data view: title, PREV / NEXT, the item box and the
// list frame with its headings.
void DrawDataFrame(std::string_view title, std::string_view itemHeading,
                   std::string_view rowsHeading);
// The code and name of the item a page shows, in the item box.
void DrawDataItem(const Code& code, const Name& name);

// Data (by Choices): one choice at a time, a row per factor.
void DrawDataByChoicesFrame();
std::uint8_t DataByChoicesScreen(Code& viewJumpCode, bool& viewJump);

// The first choice with the code, else the first choice (none for none).
Choice* FindChoiceByCode(const Code& code);

// Value routines.
using ValueText = Text<kDataValueWidth + 1>;
// The 9-character label of a rating (right-aligned; empty for a value beyond
// the scale); a width above 9 puts 11 blanks in front.
ValueText RatingLabel(int value, FactorType type, int width);
// The 20-column text of a cell; blank without a cell, "--- NOT LIMITED  ---"
// when `limited` is FALSE.
void ShowValue(int x, int y, const DataCell* cell, bool limited, FactorType type);
// Edits the value of the row's pair at (x, y), making its cell first: FALSE
// only when there is no memory for it.
bool EditDataValue(int x, int y, DataRow& row);
void OrderRange(DataCell& cell);
bool OutOfLimits(const DataCell& cell, const Factor& factor);
// The key a click on a data page stands for; the extended flag is set.
std::uint8_t DataMouseKey();

}  // namespace pn
