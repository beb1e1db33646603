// What the program has set up before any screen runs: the toolkit's start-up,
// then the mouse detection and the colour set of the shell's start-up. For
// screen tests.
#pragma once

namespace pn::testing {

void StartScreenToolkit();

}  // namespace pn::testing
