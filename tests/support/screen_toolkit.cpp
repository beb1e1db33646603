/*
 * Makes the three start-up calls in order, keeping no state itself.
 */
#include "support/screen_toolkit.h"

#include "ui/colors.h"
#include "ui/input.h"
#include "ui/toolkit.h"

namespace pn::testing {

void StartScreenToolkit() {
  StartToolkit();
  DetectMouse();
  UseColorSet();
}

}  // namespace pn::testing
