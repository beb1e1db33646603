// The program's arguments, stored once at start-up.
#pragma once

#include <string_view>

namespace pn {

void SetCommandLine(int argc, const char* const* argv);
int ArgumentCount();                   // the arguments after the program name
std::string_view Argument(int index);  // 1..ArgumentCount(); 0 is the program; "" otherwise

}  // namespace pn
