// The toolkit's start-up as the program runs it before any screen: input,
// mouse, screen, entry fields and the colour set. For screen tests.
#pragma once

namespace pn::testing {

void StartScreenToolkit();

}  // namespace pn::testing
