#include "platform/terminal_colors.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/terminal_render.h"

namespace pn {
namespace {

struct Pair {
  std::uint8_t foreground, background;
};

// Every foreground on background the screens paint: menus, prompt line,
// panels of each level (frame, text, clearing in the frame colour on black),
// pop-ups, help, list boxes, advisor, evaluation, data entry and setup viewer.
constexpr Pair kScreenPairs[] = {
    {0, 7},  {12, 7}, {9, 7},  {10, 7}, {11, 7}, {15, 7}, {14, 7}, {6, 7}, {8, 7}, {14, 6},
    {15, 6}, {0, 6},  {15, 4}, {14, 4}, {7, 4},  {15, 0}, {14, 0}, {7, 0}, {8, 0}, {9, 0},
    {10, 0}, {11, 0}, {12, 0}, {11, 3}, {15, 3}, {14, 3}, {1, 3},  {8, 3}, {0, 3}, {10, 2},
    {15, 2}, {14, 2}, {0, 2},  {9, 1},  {15, 1}, {14, 1}, {0, 1},
};

TEST(EightColors, EveryPairOfTheScreensStaysReadableAndDistinct) {
  std::map<int, std::map<std::pair<int, bool>, int>> shownOn;  // background -> ink -> PC colour
  for (const Pair& p : kScreenPairs) {
    SCOPED_TRACE(testing::Message() << int(p.foreground) << " on " << int(p.background));
    const EightColors c =
        EightColorsOf(static_cast<std::uint8_t>(p.background << 4 | p.foreground));
    EXPECT_NE(c.foreground, c.background);
    auto [where, added] =
        shownOn[c.background].emplace(std::pair{c.foreground, c.bold}, p.foreground);
    EXPECT_TRUE(added || where->second == p.foreground)
        << "looks like " << where->second << " on the same background";
  }
}

// The bright form of a background's own colour takes a stand-in; every other
// pair keeps the plain mapping (bold for bright, backgrounds 8-15 as 0-7).
TEST(EightColors, OnlyBrightOverItsOwnBaseChanges) {
  constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int background = 0; background < 16; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      const EightColors c = EightColorsOf(static_cast<std::uint8_t>(background << 4 | foreground));
      EXPECT_EQ(c.background, kAnsiOfPc[background & 7]);
      if (foreground == (background & 7) + 8) {
        EXPECT_NE(c.foreground, c.background) << foreground << " on " << background;
      } else {
        EXPECT_EQ(c, (EightColors{kAnsiOfPc[foreground & 7], foreground >= 8, c.background}))
            << foreground << " on " << background;
      }
    }
  }
  // What goes out for the pairs that were unreadable without bright bold.
  EXPECT_EQ(AttributeSequence(0x6E, ColorDepth::Eight), "\x1b[0;34;43m");  // yellow on brown
  EXPECT_EQ(AttributeSequence(0x08, ColorDepth::Eight), "\x1b[0;34;40m");  // dark grey on black
  EXPECT_EQ(AttributeSequence(0x7F, ColorDepth::Eight), "\x1b[0;34;47m");  // white on light grey
}

}  // namespace
}  // namespace pn
