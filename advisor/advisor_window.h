// ANALYSIS: the advisor window. A run shows the wait box while the engine
// (advisor/analysis.h) writes the advice, then the re-flowed advice in a
// scrolling window until the user closes it.
#pragma once

#include "ui/row_list.h"

namespace pn {

// The whole run: wait box, checks, re-flow, advisor window until the user
// closes it. The score list and the advice are freed and the screen is
// restored before it returns.
void runAdvisor();

// The wait box with its progress indicator, and one advance of the indicator.
void showWaitBox();
void advanceProgress();

// The advisor window over the given lines, until Esc or a click on rows 1 to 5.
void showAdvice(RowList& advice);

}  // namespace pn
