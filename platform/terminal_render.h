// The bytes that bring a terminal from one screen image to the next: only the
// cells that changed, each move the shortest of the xterm-compatible ones
// every current terminal understands, each colour change naming only what
// changes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/console.h"

namespace pn {

// 8: bright foregrounds as bold, backgrounds 8-15 as 0-7. 16: aixterm codes
// (90-97, 100-107) for the bright colours.
enum class ColorDepth : std::uint8_t { Eight, Sixteen };

struct TerminalImage {
  std::array<std::array<Cell, kScreenColumns>, kScreenRows> cells{};
  int cursorColumn = 1;
  int cursorRow = 1;
  bool cursorVisible = false;
  bool cursorBlock = false;  // block (insert) or underline (overwrite) cursor
  bool cursorShaped = true;  // false: the terminal's own cursor shape is left alone
  // The block is the terminal's own shape (its default, ESC[0 q): for a
  // terminal that did not say which shape it had.
  bool ownBlock = false;
};

// The image the console holds, as the terminal should show it. A cursor
// whose shape starts in the upper half of the cell is a block.
TerminalImage ImageOf(const Console& console);

// The SGR sequence for a PC attribute (background << 4 | foreground).
std::string AttributeSequence(std::uint8_t attribute, ColorDepth depth);

// Appends to `out` what turns the terminal from `shown` into `wanted`. With
// `shown` null (the first frame, after a resize) the terminal is cleared and
// everything drawn. Nothing is appended when nothing changed.
void RenderFrame(const TerminalImage* shown, const TerminalImage& wanted, ColorDepth depth,
                 std::string& out);

// Where the terminal's cursor was left and which colours are in force, as
// far as the frames sent know (0 and -1: not known).
struct TerminalPen {
  int column = 0;
  int row = 0;
  int attribute = -1;
};
// The same, starting from and updating what `pen` knows: moves and colour
// changes then build on the frame before.
void RenderFrame(const TerminalImage* shown, const TerminalImage& wanted, ColorDepth depth,
                 std::string& out, TerminalPen& pen);

}  // namespace pn
