#include "report/printout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pn {
namespace {

// The lines of a text, its form feeds kept where they stand.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the last line has no line end";
  return lines;
}

TEST(PrintoutTest, PagesOfSixtyLinesEachHeadedByTheTitleAndItsNumber) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 130; ++i) lines.push_back("line " + std::to_string(i));
  const std::vector<std::string> printed = LinesOf(paginate("Choosing a family car", lines));
  // 58 lines of text under each heading: pages of 60, 60 and 16 lines.
  ASSERT_EQ(printed.size(), 60u + 60u + 2u + 14u);
  const std::string heading = "Choosing a family car" + std::string(53, ' ') + "Page 1";
  EXPECT_EQ(printed[0], heading);
  EXPECT_EQ(printed[0].size(), 80u);
  EXPECT_EQ(printed[1], "");
  EXPECT_EQ(printed[2], "line 1");
  EXPECT_EQ(printed[59], "line 58");
  EXPECT_EQ(printed[60], "\f" + heading.substr(0, 74) + "Page 2");
  EXPECT_EQ(printed[62], "line 59");
  EXPECT_EQ(printed[120].substr(0, 1), "\f");
  EXPECT_EQ(printed[120].substr(75), "Page 3");
  EXPECT_EQ(printed.back(), "line 130");
}

TEST(PrintoutTest, APageStartsWithTextAndAnEmptyPrintoutIsOnePage) {
  std::vector<std::string> lines(58, "text");
  lines.insert(lines.end(), {"", "", "after the break"});
  const std::vector<std::string> printed = LinesOf(paginate("T", lines));
  ASSERT_EQ(printed.size(), 63u);
  EXPECT_EQ(printed[62], "after the break");
  EXPECT_EQ(LinesOf(paginate("T", {})),
            (std::vector<std::string>{"T" + std::string(73, ' ') + "Page 1", ""}));
  // A title too long for the heading gives way to the page number.
  const std::string longTitle(90, 'x');
  EXPECT_EQ(LinesOf(paginate(longTitle, {"a"}))[0], std::string(72, 'x') + "  Page 1");
}

TEST(PrintoutTest, LongLinesBreakAtABlankAndGoOnIndented) {
  const std::string words =
      "  Eliminated by Price, Fuel use, Boot space, Comfort, Safety, Tow bar, Insurance group";
  EXPECT_EQ(
      fitLines({words}, 40),
      (std::vector<std::string>{"  Eliminated by Price, Fuel use, Boot",
                                "    space, Comfort, Safety, Tow bar,", "    Insurance group"}));
  // No blank to break at: cut at the width; glyphs count as one column each.
  EXPECT_EQ(fitLines({std::string(25, 'a')}, 10),
            (std::vector<std::string>{std::string(10, 'a'), "  " + std::string(8, 'a'),
                                      "  " + std::string(7, 'a')}));
  EXPECT_EQ(fitLines({"░░░░░ ░░░░"}, 5), (std::vector<std::string>{"░░░░░", "  ░░░", "  ░"}));
  EXPECT_EQ(columnsOf("Pondera ░▓"), 10u);
  EXPECT_EQ(fitLines({"exactly ten"}, 11), (std::vector<std::string>{"exactly ten"}));
}

}  // namespace
}  // namespace pn
