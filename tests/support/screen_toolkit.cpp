#include "support/screen_toolkit.h"

#include "ui/colors.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn::testing {

void StartScreenToolkit() {
  InputInit();
  DetectMouse();
  ScreenInit();
  EntryInit();
  UseColorSet();
}

}  // namespace pn::testing
