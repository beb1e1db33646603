#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal_colors.h"
#include "platform/terminal_render.h"

namespace pn {
namespace {

// Just enough of a terminal to replay what RenderFrame writes: cursor moves,
// SGR colours, clearing, and UTF-8 glyphs written with autowrap off.
class ReplayTerminal {
 public:
  TerminalImage image;
  int column = 1, row = 1;
  int attribute = 0x07;
  bool cursorVisible = true;
  bool cursorBlock = false;

  void Replay(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        ASSERT_EQ(bytes[i + 1], '[');
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        ASSERT_LT(end, bytes.size());
        Control(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
        continue;
      }
      if (bytes[i] == '\r' || bytes[i] == '\n') {
        if (bytes[i] == '\r') column = 1;
        else row = std::min(row + 1, kScreenRows);
        ++i;
        continue;
      }
      std::size_t length = 1;
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (lead >= 0xF0) length = 4;
      else if (lead >= 0xE0) length = 3;
      else if (lead >= 0xC0) length = 2;
      Glyph(bytes.substr(i, length));
      i += length;
    }
  }

 private:
  static int Count(const std::string& parameters) {
    return parameters.empty() ? 1 : std::stoi(parameters);
  }

  void Control(const std::string& parameters, char final) {
    if (final == 'H') {
      const std::size_t semicolon = parameters.find(';');
      const std::string first = parameters.substr(0, semicolon);
      row = first.empty() ? 1 : std::stoi(first);
      column = semicolon == std::string::npos ? 1 : std::stoi(parameters.substr(semicolon + 1));
    } else if (final == 'A') {
      row = std::max(1, row - Count(parameters));
    } else if (final == 'B') {
      row = std::min(kScreenRows, row + Count(parameters));
    } else if (final == 'C') {
      column = std::min(kScreenColumns, column + Count(parameters));
    } else if (final == 'D') {
      column = std::max(1, column - Count(parameters));
    } else if (final == 'G') {
      column = Count(parameters);
    } else if (final == 'J') {
      for (auto& line : image.cells) line.fill(Cell{' ', 0x07});
    } else if (final == 'm') {
      Sgr(parameters);
    } else if (parameters == "?25" && (final == 'h' || final == 'l')) {
      cursorVisible = final == 'h';
    } else if (final == 'q') {
      cursorBlock = parameters == "1 ";
    }
  }

  // Colours change only as far as the parameters say; 0 resets them.
  void Sgr(const std::string& parameters) {
    static const int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    std::size_t start = 0;
    while (start <= parameters.size()) {
      const std::size_t end = std::min(parameters.find(';', start), parameters.size());
      const int n = end == start ? 0 : std::stoi(parameters.substr(start, end - start));
      if (n == 0) foreground = 7, background = 0, bold = false;
      else if (n == 1) bold = true;
      else if (n == 22) bold = false;
      else if (n >= 30 && n <= 37) foreground = kPcOfAnsi[n - 30];
      else if (n >= 90 && n <= 97) foreground = 8 + kPcOfAnsi[n - 90];
      else if (n >= 40 && n <= 47) background = kPcOfAnsi[n - 40];
      else if (n >= 100 && n <= 107) background = 8 + kPcOfAnsi[n - 100];
      start = end + 1;
    }
    attribute = background << 4 | (bold ? foreground | 8 : foreground);
  }

  int foreground = 7, background = 0;
  bool bold = false;

 public:
  void Glyph(const std::string& utf8) {
    static const std::map<std::string, std::uint8_t> codes = [] {
      std::map<std::string, std::uint8_t> m;
      for (int c = 0; c < 256; ++c) m[std::string(Cp437Utf8(std::uint8_t(c)))] = std::uint8_t(c);
      return m;
    }();
    ASSERT_TRUE(codes.count(utf8)) << "not a code page 437 glyph";
    image.cells[row - 1][column - 1] = Cell{codes.at(utf8), std::uint8_t(attribute)};
    if (column < kScreenColumns) ++column;
  }
};

// 0x00 and 0x20 look the same on a terminal; with 8 colours a cell shows
// in the colours its eight-colour stand-in gives.
TerminalImage AsShown(TerminalImage image, ColorDepth depth) {
  static const int kPcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (auto& line : image.cells)
    for (Cell& cell : line) {
      if (cell.character == 0) cell.character = ' ';
      if (depth == ColorDepth::Eight) {
        const EightColors c = EightColorsOf(cell.attribute);
        cell.attribute =
            std::uint8_t(kPcOfAnsi[c.background] << 4 | kPcOfAnsi[c.foreground] | (c.bold ? 8 : 0));
      }
    }
  return image;
}

void ExpectSameCells(const TerminalImage& a, const TerminalImage& b) {
  for (int row = 0; row < kScreenRows; ++row)
    for (int column = 0; column < kScreenColumns; ++column)
      ASSERT_EQ(a.cells[row][column], b.cells[row][column])
          << "at column " << column + 1 << ", row " << row + 1;
}

TerminalImage Blank() {
  TerminalImage image;
  for (auto& line : image.cells) line.fill(Cell{' ', 0x07});
  return image;
}

TEST(TerminalRender, ColoursMapFromPcToAnsiNumbers) {
  struct Case {
    std::uint8_t attribute;
    const char* sixteen;
    const char* eight;
  };
  const Case cases[] = {
      {0x07, "\x1b[0;37;40m", "\x1b[0;37;40m"},     // light grey on black
      {0x1F, "\x1b[0;97;44m", "\x1b[0;1;37;44m"},   // white on blue
      {0x4E, "\x1b[0;93;41m", "\x1b[0;1;33;41m"},   // yellow on red
      {0x36, "\x1b[0;33;46m", "\x1b[0;33;46m"},     // brown on cyan
      {0x52, "\x1b[0;32;45m", "\x1b[0;32;45m"},     // green on magenta
      {0x08, "\x1b[0;90;40m", "\x1b[0;34;40m"},     // dark grey: blue, not black
      {0x9C, "\x1b[0;91;104m", "\x1b[0;1;31;44m"},  // light red on light blue
      {0x7D, "\x1b[0;95;47m", "\x1b[0;1;35;47m"},   // light magenta on grey
      {0x0B, "\x1b[0;96;40m", "\x1b[0;1;36;40m"},   // light cyan
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttributeSequence(c.attribute, ColorDepth::Sixteen), c.sixteen) << int(c.attribute);
    EXPECT_EQ(AttributeSequence(c.attribute, ColorDepth::Eight), c.eight) << int(c.attribute);
  }
}

TEST(TerminalRender, SendsOnlyWhatChanged) {
  const TerminalImage before = Blank();
  TerminalImage after = before;
  std::string out;
  RenderFrame(&before, after, ColorDepth::Sixteen, out);
  EXPECT_EQ(out, "") << "nothing changed, nothing sent";

  after.cells[4][9] = Cell{0xC9, 0x1F};  // ╔ at (10, 5)
  RenderFrame(&before, after, ColorDepth::Sixteen, out);
  EXPECT_EQ(out, "\x1b[5;10H\x1b[0;97;44m\xE2\x95\x94");

  // Two cells a short gap apart in one colour: the gap is rewritten, not
  // jumped; a longer gap is jumped by the shortest move.
  after = before;
  after.cells[0][0] = Cell{'a', 0x07};
  after.cells[0][3] = Cell{'b', 0x07};
  after.cells[0][20] = Cell{'c', 0x07};
  out.clear();
  RenderFrame(&before, after, ColorDepth::Sixteen, out);
  EXPECT_EQ(out, "\x1b[H\x1b[0;37;40ma  b\x1b[21Gc");
}

TEST(TerminalRender, CursorFollowsTheConsole) {
  TerminalImage before = Blank();
  TerminalImage after = before;
  after.cursorVisible = true;
  after.cursorColumn = 5;
  after.cursorRow = 3;
  std::string out;
  RenderFrame(&before, after, ColorDepth::Sixteen, out);
  EXPECT_EQ(out, "\x1b[3;5H\x1b[3 q\x1b[?25h");  // underline: overwrite

  before = after;
  after.cursorColumn = 6;
  after.cursorBlock = true;
  out.clear();
  RenderFrame(&before, after, ColorDepth::Sixteen, out);
  EXPECT_EQ(out, "\x1b[C\x1b[1 q");  // one to the right of where it showed

  // Where the terminal's own shape is not known, it is left alone.
  TerminalImage unshaped = after;
  unshaped.cursorShaped = false;
  unshaped.cursorBlock = false;
  out.clear();
  RenderFrame(nullptr, unshaped, ColorDepth::Sixteen, out);
  EXPECT_EQ(out.find(" q"), std::string::npos) << out;

  // Where the terminal did not say, its own shape is the insert block.
  TerminalImage ownBlock = after;
  ownBlock.ownBlock = true;
  out.clear();
  RenderFrame(nullptr, ownBlock, ColorDepth::Sixteen, out);
  EXPECT_NE(out.find("\x1b[0 q\x1b[?25h"), std::string::npos) << out;

  // A small change is one short write; the cursor goes back where it shows.
  before = after;
  after.cells[9][9].character = 'x';
  out.clear();
  RenderFrame(&before, after, ColorDepth::Sixteen, out);
  EXPECT_EQ(out, "\x1b[10;10H\x1b[0;37;40mx\x1b[3;6H");

  // A large one is a synchronised update that hides the cursor while it draws.
  before = after;
  for (int row = 10; row < 13; ++row) after.cells[row].fill(Cell{'y', 0x1F});
  out.clear();
  RenderFrame(&before, after, ColorDepth::Sixteen, out);
  EXPECT_EQ(out.substr(0, 14), "\x1b[?2026h\x1b[?25l");
  EXPECT_EQ(out.substr(out.size() - 20), "\x1b[3;6H\x1b[?25h\x1b[?2026l");

  before = after;
  after.cursorVisible = false;
  out.clear();
  RenderFrame(&before, after, ColorDepth::Sixteen, out);
  EXPECT_EQ(out, "\x1b[?25l");
}

// Frames rendered against the frame before, with and without what the
// frames before left (cursor, colours) carried along: the terminal shows the
// wanted cells, and a visible cursor where it should be.
TEST(TerminalRender, ReplayedFramesGiveTheWantedScreen) {
  std::mt19937 random(437);
  for (ColorDepth depth : {ColorDepth::Sixteen, ColorDepth::Eight}) {
    for (bool carried : {false, true}) {
      SCOPED_TRACE(carried ? "pen carried" : "pen not carried");
      ReplayTerminal terminal;
      TerminalPen pen;
      auto render = [&](const TerminalImage* shown, const TerminalImage& wanted) {
        std::string out;
        if (carried) {
          RenderFrame(shown, wanted, depth, out, pen);
        } else {
          RenderFrame(shown, wanted, depth, out);
        }
        terminal.Replay(out);
      };
      TerminalImage wanted = Blank();
      for (auto& line : wanted.cells)
        for (Cell& cell : line) cell = Cell{std::uint8_t(random()), std::uint8_t(random())};
      render(nullptr, wanted);
      ExpectSameCells(terminal.image, AsShown(wanted, depth));

      for (int frame = 0; frame < 300; ++frame) {
        const TerminalImage shown = wanted;
        const int changes = frame % 10 == 0 ? 1500 : int(random() % 12);
        for (int i = 0; i < changes; ++i) {
          const int row = random() % kScreenRows;
          const int column = random() % kScreenColumns;
          const int run = 1 + random() % 6;
          const std::uint8_t attribute =
              random() % 3 == 0 ? std::uint8_t(random()) : std::uint8_t(0x1E + random() % 2);
          for (int c = column; c < std::min(column + run, kScreenColumns); ++c)
            wanted.cells[row][c] = Cell{std::uint8_t(random()), attribute};
        }
        wanted.cursorVisible = random() % 2 == 0;
        if (random() % 3 == 0) {
          wanted.cursorColumn = 1 + random() % kScreenColumns;
          wanted.cursorRow = 1 + random() % kScreenRows;
        }
        render(&shown, wanted);
        ExpectSameCells(terminal.image, AsShown(wanted, depth));
        EXPECT_EQ(terminal.cursorVisible, wanted.cursorVisible);
        if (wanted.cursorVisible) {
          EXPECT_EQ(terminal.column, wanted.cursorColumn);
          EXPECT_EQ(terminal.row, wanted.cursorRow);
        }
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace pn
