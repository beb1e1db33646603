// The system's print command ("lp"), which takes a text on its standard input
// and queues it for the default printer. It is started directly with a fixed
// argument vector, never through a shell, so nothing in the text or in the
// configuration can change what runs.
#pragma once

#include <string_view>

namespace pn {

enum class PrintCommandResult {
  Queued,          // the command took the whole text and ended successfully
  NoPrintCommand,  // there is no print command on this system
  Failed,          // it could not take the text, or ended with an error
};

PrintCommandResult PipeToPrintCommand(std::string_view text);

}  // namespace pn
