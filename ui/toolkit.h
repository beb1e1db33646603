// The toolkit's start-up and exit actions, in module order. Both programs and
// the screen tests start the toolkit this way, once the console is active.
#pragma once

#include <functional>

namespace pn {

// Screen (the colours at the cursor remembered, cursor off), input, entry
// fields, and the command-line switches into the switch table.
void StartToolkit();
// Cursor and colours as found at start-up; the switch table and the block
// stack freed.
void StopToolkit();

// A program's run on the real terminal: the truncating arithmetic, the
// arguments, the terminal console and the toolkit started around `body`, and
// the terminal as it was when this returns. Without a usable terminal it says
// why on stderr, in the program's name, and returns 1; else the body's result.
int RunOnTerminal(const char* program, int argc, char** argv, const std::function<int()>& body);

}  // namespace pn
