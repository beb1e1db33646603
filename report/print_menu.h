// The Print pull-down's items (with saving on): each prints its part of the
// decision record, as pnreport writes those sections, to the printer.
#pragma once

namespace pn {

// The item by its letter: Q quick report, E evaluation, T table of data,
// D data, A advice, C choices, F factors; any other letter prints nothing.
void PrintReport(char item);

}  // namespace pn
