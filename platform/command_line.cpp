/*
 * Keeps copies of the program's arguments in one static vector, which SetCommandLine replaces as a
 * whole and the accessors read; until then they report none.
 */
#include "platform/command_line.h"

#include <string>
#include <vector>

namespace pn {

namespace {
std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}
}  // namespace

void SetCommandLine(int argc, const char* const* argv) {
  auto& arguments = Arguments();
  arguments.clear();
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

int ArgumentCount() {
  // Three stored entries are two arguments; an empty store gives 0, not -1.
  const auto count = static_cast<int>(Arguments().size());
  return count > 0 ? count - 1 : 0;
}

std::string_view Argument(int index) {
  const auto& arguments = Arguments();
  if (index < 0 || index >= static_cast<int>(arguments.size())) return {};
  return arguments[index];
}

}  // namespace pn
