#include <gtest/gtest.h>

#include "platform/terminal_console.h"

namespace pn {
namespace {

TEST(TerminalConsole, TooSmallMessageWrapsToTheWidth) {
  for (int columns : {79, 40, 20, 12}) {
    const std::vector<std::string> lines = TooSmallLines(columns, 10);
    std::string joined;
    for (const std::string& line : lines) {
      EXPECT_LE(static_cast<int>(line.size()), columns) << line;
      EXPECT_FALSE(line.empty());
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, TooSmallMessage(columns, 10)) << "nothing lost or doubled at " << columns;
  }
  EXPECT_EQ(TooSmallLines(79, 24).size(), 2u);
  EXPECT_NE(TooSmallMessage(79, 24).find("it is 79 x 24"), std::string::npos);
}

}  // namespace
}  // namespace pn
