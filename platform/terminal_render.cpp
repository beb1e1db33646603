#include "platform/terminal_render.h"

#include "platform/cp437.h"
#include "platform/terminal_colors.h"

namespace pn {

namespace {

// PC colour numbers have blue in bit 0 and red in bit 2; ANSI the reverse.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Rewriting a few unchanged cells is shorter than a cursor move (6-8 bytes).
constexpr int kLongestRewrittenGap = 3;

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

void MoveTo(std::string& out, int column, int row) {
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, column);
  out += 'H';
}

// Where the terminal's cursor is while cells are written, and which
// attribute is in force (-1: not known).
struct Pen {
  int column = 0;  // 0: not known
  int row = 0;
  int attribute = -1;
};

void WriteCell(std::string& out, Pen& pen, const Cell& cell, ColorDepth depth) {
  if (pen.attribute != cell.attribute) {
    out += AttributeSequence(cell.attribute, depth);
    pen.attribute = cell.attribute;
  }
  out += Cp437Utf8(cell.character);
  // Autowrap is off: in the last column the cursor stays put, but terminals
  // differ in what they do next, so its place counts as unknown.
  pen.column = pen.column == kScreenColumns ? 0 : pen.column + 1;
}

// Brings the pen to (column, row), by rewriting a short gap of unchanged
// cells when that is shorter than a move.
void Reach(std::string& out, Pen& pen, const TerminalImage& wanted, int column, int row,
           ColorDepth depth) {
  if (pen.row == row && pen.column == column) return;
  const auto& cells = wanted.cells[row - 1];
  if (pen.row == row && pen.column != 0 && pen.column < column &&
      column - pen.column <= kLongestRewrittenGap) {
    bool sameAttribute = true;
    for (int x = pen.column; x < column; ++x)
      sameAttribute = sameAttribute && cells[x - 1].attribute == pen.attribute;
    if (sameAttribute) {
      while (pen.column < column) WriteCell(out, pen, cells[pen.column - 1], depth);
      return;
    }
  }
  MoveTo(out, column, row);
  pen.column = column;
  pen.row = row;
}

}  // namespace

TerminalImage ImageOf(const Console& console) {
  TerminalImage image;
  for (int row = 1; row <= kScreenRows; ++row)
    console.ReadCells(1, row, image.cells[row - 1].data(), kScreenColumns);
  image.cursorColumn = console.CursorColumn();
  image.cursorRow = console.CursorRow();
  image.cursorVisible = console.CursorVisible();
  image.cursorBlock = console.CursorStartLine() < 4;
  return image;
}

std::string AttributeSequence(std::uint8_t attribute, ColorDepth depth) {
  const int foreground = attribute & 0x0F;
  const int background = attribute >> 4;
  std::string out = "\x1b[0;";
  if (depth == ColorDepth::Sixteen) {
    AppendNumber(out, (foreground < 8 ? 30 : 90) + kAnsiOfPc[foreground & 7]);
    out += ';';
    AppendNumber(out, (background < 8 ? 40 : 100) + kAnsiOfPc[background & 7]);
  } else {
    const EightColors colors = EightColorsOf(attribute);
    if (colors.bold) out += "1;";
    AppendNumber(out, 30 + colors.foreground);
    out += ';';
    AppendNumber(out, 40 + colors.background);
  }
  out += 'm';
  return out;
}

void RenderFrame(const TerminalImage* shown, const TerminalImage& wanted, ColorDepth depth,
                 std::string& out) {
  const bool full = shown == nullptr;
  bool cellsChanged = full;
  for (int row = 0; row < kScreenRows && !cellsChanged; ++row)
    cellsChanged = shown->cells[row] != wanted.cells[row];
  const bool cursorWasVisible = !full && shown->cursorVisible;

  Pen pen;
  if (cellsChanged) {
    // Drawn as one update where the terminal can, and without a cursor
    // darting over the screen where it cannot.
    out += "\x1b[?2026h";
    if (cursorWasVisible) out += "\x1b[?25l";
    if (full) out += "\x1b[0m\x1b[H\x1b[2J";
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell& cell = wanted.cells[row - 1][column - 1];
        if (!full && shown->cells[row - 1][column - 1] == cell) continue;
        Reach(out, pen, wanted, column, row, depth);
        WriteCell(out, pen, cell, depth);
      }
    }
  }

  if (wanted.cursorVisible) {
    const bool moved = full || cellsChanged || shown->cursorColumn != wanted.cursorColumn ||
                       shown->cursorRow != wanted.cursorRow;
    if (moved) MoveTo(out, wanted.cursorColumn, wanted.cursorRow);
    if (wanted.cursorShaped &&
        (full || !cursorWasVisible || shown->cursorBlock != wanted.cursorBlock))
      out += wanted.cursorBlock ? "\x1b[1 q" : "\x1b[3 q";  // blinking, as on the PC
    if (cellsChanged || !cursorWasVisible) out += "\x1b[?25h";
  } else {
    const bool hiddenAlready = cellsChanged && cursorWasVisible;
    if ((full || cursorWasVisible) && !hiddenAlready) out += "\x1b[?25l";
  }
  if (cellsChanged) out += "\x1b[?2026l";
}

}  // namespace pn
