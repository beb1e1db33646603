/*
 * Writes a small coloured box into a console held in memory and reads it back, once as UTF-8 text
 * and once with a letter for each attribute.
 */
#include "platform/memory_console.h"

#include <gtest/gtest.h>

namespace pn {
namespace {

void Write(MemoryConsole& console, int column, int row, std::string_view bytes,
           std::uint8_t attribute) {
  // Each byte takes its own column: four bytes written from column 3 fill columns 3 to 6.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const Cell cell{static_cast<std::uint8_t>(bytes[i]), attribute};
    console.WriteCells(column + static_cast<int>(i), row, &cell, 1);
  }
}

TEST(MemoryConsoleRegion, ShowsGlyphsAndColoursOfARectangleRowByRow) {
  MemoryConsole console;
  Write(console, 3, 2, "\xC9\xCD\xCD\xBB", 0x1E);  // yellow on blue
  Write(console, 3, 3, "\xBA", 0x1E);
  // The literal is split because a hex escape swallows hex digits after it: the a would join \x82.
  Write(console, 4, 3,
        "\x82"
        "a",
        0x4F);  // white on red
  Write(console, 6, 3, "\xBA", 0x1E);
  EXPECT_EQ(console.Region(2, 2, 7, 3),
            " ╔══╗ \n"
            " ║éa║ ");
  EXPECT_EQ(console.AttributeMap(2, 2, 7, 3, {{0x1E, 'y'}, {0x4F, 'w'}, {0x07, '.'}}),
            ".yyyy.\n"
            ".ywwy.");
  // What the legend does not name stands out.
  EXPECT_EQ(console.AttributeMap(2, 3, 4, 3, {{0x1E, 'y'}}), "?y?");
  EXPECT_EQ(console.Region(4, 2, 4, 2), "═");
}

}  // namespace
}  // namespace pn
