// FACTOR: the factor list, the Factor Details dialog and the factor-type
// rules that the data screens share: type codes, the type cycle, the type
// text of the dialog and the limits that go with each type.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/pncase.h"

namespace pn {

// --- Factor types -----------------------------------------------------------

// The 3-character code shown for a type ("HV ", "S1" and an up arrow, ...);
// "---" for None and for values above 10.
std::string_view FactorTypeCode(FactorType type);
// The code at (column, row) in the current colours.
void WriteFactorTypeCode(int column, int row, FactorType type);

bool IsNumberType(FactorType type);  // HV, LV, OV
bool IsScaleType(FactorType type);   // S1Hi .. S2Lo
bool IsYesNoType(FactorType type);   // YN, NY

// The type cycle's order: HV, LV, OV, S1Hi, S1Lo, S2Hi, S2Lo, YN, NY, HV ...;
// every other value (None, R, above 10) goes to HV.
FactorType NextFactorType(FactorType type);

// Brings the limits in line with the type: scales are limited to their ends,
// yes/no types keep limits of 0 or 1 (otherwise max 1, min 0) and are limited,
// and any other type with both limits 0 becomes not limited.
void ApplyTypeDefaults(Factor& factor);

// A new factor's limits, and those the type cycle starts from: max 100, min 0.
void SetNewFactorLimits(Factor& factor);

// The type cycle of the factor list: not limited, max 100, min 0, the next
// type, then ApplyTypeDefaults.
void CycleFactorType(Factor& factor);
// An unlimited factor no choice has data for holds the evaluation's empty
// running range (maximum -999000000, minimum 999000000): a limit typed over
// it would leave the other one there and put every choice out of limits, so
// the details start such a factor at a new factor's limits.
void StartEmptyRangeAtNewLimits(Factor& factor);

// The dialog edits a type as a 2-letter text out of "HV LV OV S1 S2 YN NY" and
// a one-letter answer: "High Value Best?" for the scales, the elimination
// rule for the yes/no types.
constexpr std::string_view kTypeTexts = "HV LV OV S1 S2 YN NY";

// Valid when its first two characters occur anywhere in kTypeTexts (so "V "
// is valid and means None).
bool IsValidTypeText(std::string_view text);

// The type text and answer shown for a factor: "HV " Y, "LV " N, "OV " -,
// "S1 " / "S2 " Y for the Hi types and N for the Lo ones, "YN " / "NY " Y
// when the limits are equal (the rule eliminates) and N otherwise, "R  " with
// the answer left as it is; a blank text for None.
void TypeTextOf(const Factor& factor, Text<10>& typeText, char& answer);

// Sets the type from a type text and answer: the first occurrence of the
// text's first two characters in kTypeTexts picks it (not found, or not at a
// code's start: None). For YN and NY the answer also sets the rule: YN with Y
// eliminates a No (limits 1 and 1), NY with Y eliminates a Yes (0 and 0), N
// eliminates nothing (max 1, min 0).
void ApplyTypeText(Factor& factor, std::string_view typeText, char answer);

// --- Factor codes and the factor list -----------------------------------------

// The successor of the open model's greatest factor code ("  a" for the first
// factor); FALSE when that is already zzz.
bool NewFactorCode(Code& code);

// Removes the factor's values from every choice, unlinks it from the open
// model and frees it. Nothing for nullptr.
void DeleteFactor(Factor* factor);
// Deletes every factor whose name holds nothing but blanks.
void PurgeUnnamedFactors();
// Highest importance first: the records' contents (not their links) in the
// order an exchange sort leaves them, ties included (model/exchange_order.h).
void SortFactorsByImportance();

// One row's importance: the number in 3 columns at a, "-" at a + 4, "+" at b,
// and from a + 5 a bar of trunc((b - a - 6) * v / 100) + 1 cells (none for 0).
void DrawImportanceBar(int a, int b, int row, float importance);

// The factor screen's panel, headings and list frame.
void DrawFactorScreenFrame();

// Runs the factor list and returns the key that ended it (Complete, Esc, F3,
// F5, a menu-bar click or an Alt menu hot key). With `openDetails` the first
// factor's details open before anything else. Blank-named factors are gone
// afterwards.
std::uint8_t FactorListScreen(bool openDetails);

// The Factor Details dialog on `factor` (moving to other factors as the user
// asks); returns the key that closed it: Esc (also the COMPLETE button), F10,
// F3 or 3 for a click on the menu bar.
std::uint8_t FactorDetailsDialog(Factor* factor);

}  // namespace pn
