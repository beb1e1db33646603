/*
 * Supplies the shared page loop with callbacks that all capture one current factor by reference,
 * so a step changes what the next header and row rebuild show.
 */
#include "editing/data2.h"

#include "editing/data.h"
#include "editing/factor.h"
#include "shell/frame.h"
#include "ui/screen.h"

namespace pn {

void DrawDataByFactorsFrame() { DrawDataFrame("Data (by Factors)", "  Factors ", "Choices"); }

std::uint8_t DataByFactorsScreen(Code& viewJumpCode, bool& viewJump) {
  Factor* current = viewJump ? FindFactorByCode(viewJumpCode) : OpenModel().factors;
  // Cleared only after the line above has read it; left true, any exit key would look like a jump
  // request.
  viewJump = false;
  DataView view;
  view.rowsAreChoices = true;
  view.drawHeader = [&current] {
    if (current == nullptr) return;
    DrawDataItem(current->code, current->name);
    // DrawDataItem leaves yellow text set.
    SetColors(kWhite, Level(1).background);
    WriteFactorTypeCode(60, 7, current->type);
  };
  view.buildRows = [&current](DataRows& rows) {
    if (current == nullptr) return;
    for (Choice* choice = OpenChoices().choices; choice != nullptr; choice = choice->next)
      if (!AddDataRow(rows, *choice, *current)) break;
  };
  view.step = [&current](bool forward) {
    current = forward ? NextFactor(current) : PreviousFactor(current);
  };
  return RunDataScreen(view, viewJumpCode, viewJump);
}

Factor* FindFactorByCode(const Code& code) {
  Factor* found = FindFactor(OpenModel(), code);
  // Null only when the model has no factors; the page then has no rows.
  return found != nullptr ? found : OpenModel().factors;
}

}  // namespace pn
