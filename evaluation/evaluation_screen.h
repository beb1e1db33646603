// The evaluation screens of COMPARE: the ranking of the choices with a bar
// for each score's range, the three sort orders, the two score breakdowns
// (by choice and by factor) and the advisor.
#pragma once

#include <cstdint>

#include "model/pncase.h"
#include "ui/list_box.h"

namespace pn {

// The fixed parts of the ranking screen: the level-0 panel, the sort buttons,
// the advisor button, the legend and the ranking's box. Sets the sort mode to
// ByHigh. The main loop paints it before every runEvaluation.
void showEvaluationFrame();

// Runs the screen and returns the code of the key that ended it: Esc, F3, 3
// (a click on the menu bar), 4 (Complete), a menu hot key, or 0 after a menu
// hot key in a breakdown. The entry action is the main loop's state number:
// 4 the ranking, 13 the advisor first, 10 the breakdown by factor at once,
// 11 (and any other) the breakdown by choice at once.
std::uint8_t runEvaluation(int entryAction);

// On row y: the score the sort mode shows (high, average or low), right-
// justified in columns x0 to x0+2, then from x0+4 to x1 the bar, solid up to
// the low score and light up to the high score (100 points fill it). Scores
// are clipped to 0..100; a high score not above 0 draws no bar.
void drawScoreBar(int x0, int x1, int y, bool eliminated, float low, float high);
// The bar alone, from x0 to x1 (the same on the scale of 100).
void drawRangeBar(int x0, int x1, int y, bool eliminated, float low, float high);

// What the lists of the evaluation screens share: a row's code and name
// (grey when eliminated) from column 2, blanks after the name up to
// `blanksTo`; and the list box over rows 13 to 24 in its scroll frame, the
// name highlighted.
void drawListRowName(int row, const Code& code, const Name& name, bool eliminated, int blanksTo);
void setUpEvaluationList(ListBox& box, DrawProc draw);

}  // namespace pn
