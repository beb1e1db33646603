// The toolkit's start-up and exit actions, in module order. Both programs and
// the screen tests start the toolkit this way, once the console is active.
#pragma once

namespace pn {

// Screen (the colours at the cursor remembered, cursor off), input, entry
// fields, and the command-line switches into the switch table.
void StartToolkit();
// Cursor and colours as found at start-up; the switch table and the block
// stack freed.
void StopToolkit();

}  // namespace pn
