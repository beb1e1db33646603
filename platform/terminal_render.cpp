#include "platform/terminal_render.h"

#include <string_view>

#include "platform/cp437.h"
#include "platform/terminal_colors.h"

namespace pn {

namespace {

// PC colour numbers have blue in bit 0 and red in bit 2; ANSI the reverse.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A frame longer than this is drawn as one synchronised update, with a visible
// cursor hidden while it draws; shorter ones are a single small write that no
// terminal shows half done, and the brackets would be most of their bytes.
constexpr std::size_t kBracketedAbove = 160;

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

// The SGR parameters of an attribute's colours: foreground, then background
// (with 8 colours a bright foreground is bold over its base colour).
struct Colours {
  int foreground;
  int background;
  bool bold;
};

Colours ColoursOf(std::uint8_t attribute, ColorDepth depth) {
  const int foreground = attribute & 0x0F;
  const int background = attribute >> 4;
  if (depth == ColorDepth::Sixteen)
    return {(foreground < 8 ? 30 : 90) + kAnsiOfPc[foreground & 7],
            (background < 8 ? 40 : 100) + kAnsiOfPc[background & 7], false};
  const EightColors colors = EightColorsOf(attribute);
  return {30 + colors.foreground, 40 + colors.background, colors.bold};
}

// The shortest SGR from the attribute in force (-1: not known) to `to`: only
// the colours that change, or a reset and all of them when the in-force one is
// not known or bold must go.
void AppendAttributeChange(std::string& out, int from, std::uint8_t to, ColorDepth depth) {
  const Colours want = ColoursOf(to, depth);
  if (from >= 0) {
    const Colours have = ColoursOf(static_cast<std::uint8_t>(from), depth);
    if (!(have.bold && !want.bold)) {
      std::string parameters;
      auto add = [&](int n) {
        if (!parameters.empty()) parameters += ';';
        AppendNumber(parameters, n);
      };
      if (want.bold && !have.bold) add(1);
      if (want.foreground != have.foreground) add(want.foreground);
      if (want.background != have.background) add(want.background);
      if (!parameters.empty()) out += "\x1b[" + parameters + 'm';
      return;
    }
  }
  out += AttributeSequence(to, depth);
}

// Where the terminal's cursor is while cells are written, and which
// attribute is in force.
struct Pen {
  int column = 0;  // 0: not known
  int row = 0;
  int attribute = -1;  // -1: not known
};

// A relative move of `count` cells by CSI `final` ("1" is implied).
void AppendRelative(std::string& out, int count, char final) {
  if (count == 0) return;
  out += "\x1b[";
  if (count > 1) AppendNumber(out, count);
  out += final;
}

// Moves within the pen's row.
void AppendAcross(std::string& out, int from, int to) {
  if (to > from) AppendRelative(out, to - from, 'C');
  if (to < from) AppendRelative(out, from - to, 'D');
}

// The shortest sequence that brings the pen to (column, row): an absolute
// position, or steps from where the pen is (carriage return, line feeds,
// relative moves). Line feeds never scroll: the screen is at the top of a
// terminal with at least its rows.
std::string Move(const Pen& pen, int column, int row) {
  std::string best = "\x1b[";
  if (row != 1 || column != 1) AppendNumber(best, row);
  if (column != 1) {
    best += ';';
    AppendNumber(best, column);
  }
  best += 'H';
  auto consider = [&](const std::string& candidate) {
    if (candidate.size() < best.size()) best = candidate;
  };
  if (pen.row == 0) return best;
  std::string vertical;
  if (row > pen.row) {
    if (row - pen.row <= 3) {
      vertical.assign(static_cast<std::size_t>(row - pen.row), '\n');
    } else {
      AppendRelative(vertical, row - pen.row, 'B');
    }
  } else if (row < pen.row) {
    AppendRelative(vertical, pen.row - row, 'A');
  }
  // From the left edge, which a carriage return reaches from anywhere.
  std::string fromEdge = vertical + '\r';
  AppendAcross(fromEdge, 1, column);
  consider(fromEdge);
  std::string absoluteColumn = vertical + "\x1b[";
  if (column != 1) AppendNumber(absoluteColumn, column);
  absoluteColumn += 'G';
  consider(absoluteColumn);
  if (pen.column != 0) {
    std::string steps = vertical;
    AppendAcross(steps, pen.column, column);
    consider(steps);
  }
  return best;
}

class FrameWriter {
 public:
  FrameWriter(std::string& out, Pen& pen, ColorDepth depth) : out_(out), pen_(pen), depth_(depth) {}

  void Write(const Cell& cell) {
    if (pen_.attribute != cell.attribute) {
      AppendAttributeChange(out_, pen_.attribute, cell.attribute, depth_);
      pen_.attribute = cell.attribute;
    }
    out_ += Cp437Utf8(cell.character);
    // Autowrap is off: in the last column the cursor stays put, but terminals
    // differ in what they do next, so its column counts as unknown.
    pen_.column = pen_.column == kScreenColumns || pen_.column == 0 ? 0 : pen_.column + 1;
  }

  // Brings the pen to (column, row) of `wanted`: by rewriting the unchanged
  // cells on the way when they are in the colours in force and that is
  // shorter, else by the shortest move.
  void Reach(const TerminalImage& wanted, int column, int row) {
    if (pen_.row == row && pen_.column == column) return;
    const std::string move = Move(pen_, column, row);
    if (pen_.row == row && pen_.column != 0 && pen_.column < column) {
      const auto& cells = wanted.cells[row - 1];
      std::size_t bytes = 0;
      bool rewritable = true;
      for (int x = pen_.column; x < column && rewritable && bytes < move.size(); ++x) {
        rewritable = cells[x - 1].attribute == pen_.attribute;
        bytes += Cp437Utf8(cells[x - 1].character).size();
      }
      if (rewritable && bytes < move.size()) {
        while (pen_.column < column) Write(cells[pen_.column - 1]);
        return;
      }
    }
    out_ += move;
    pen_.column = column;
    pen_.row = row;
  }

 private:
  std::string& out_;
  Pen& pen_;
  ColorDepth depth_;
};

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
  const Colours colours = ColoursOf(attribute, depth);
  std::string out = "\x1b[0;";
  if (colours.bold) out += "1;";
  AppendNumber(out, colours.foreground);
  out += ';';
  AppendNumber(out, colours.background);
  out += 'm';
  return out;
}

void RenderFrame(const TerminalImage* shown, const TerminalImage& wanted, ColorDepth depth,
                 std::string& out) {
  TerminalPen pen;
  RenderFrame(shown, wanted, depth, out, pen);
}

void RenderFrame(const TerminalImage* shown, const TerminalImage& wanted, ColorDepth depth,
                 std::string& out, TerminalPen& terminal) {
  const bool full = shown == nullptr;
  bool cellsChanged = full;
  for (int row = 0; row < kScreenRows && !cellsChanged; ++row)
    cellsChanged = shown->cells[row] != wanted.cells[row];
  const bool cursorWasVisible = !full && shown->cursorVisible;

  Pen pen{terminal.column, terminal.row, terminal.attribute};
  if (full) pen = Pen{};
  // A visible cursor was left where it shows.
  if (cursorWasVisible) pen.column = shown->cursorColumn, pen.row = shown->cursorRow;
  std::string cells;
  if (cellsChanged) {
    if (full) {
      cells += "\x1b[0m\x1b[H\x1b[2J";
      pen = Pen{1, 1, -1};
    }
    FrameWriter writer(cells, pen, depth);
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const Cell& cell = wanted.cells[row - 1][column - 1];
        if (!full && shown->cells[row - 1][column - 1] == cell) continue;
        writer.Reach(wanted, column, row);
        writer.Write(cell);
      }
    }
  }
  // A large frame is one update where the terminal can, and without a cursor
  // darting over the screen where it cannot.
  const bool bracketed = cells.size() > kBracketedAbove;
  const bool hiddenWhileDrawing = bracketed && cursorWasVisible;
  if (bracketed) out += "\x1b[?2026h";
  if (hiddenWhileDrawing) out += "\x1b[?25l";
  out += cells;

  if (wanted.cursorVisible) {
    if (pen.column != wanted.cursorColumn || pen.row != wanted.cursorRow) {
      out += Move(pen, wanted.cursorColumn, wanted.cursorRow);
      pen.column = wanted.cursorColumn;
      pen.row = wanted.cursorRow;
    }
    if (wanted.cursorShaped &&
        (full || !cursorWasVisible || shown->cursorBlock != wanted.cursorBlock))
      out += !wanted.cursorBlock ? "\x1b[3 q"  // blinking, as on the PC
             : wanted.ownBlock   ? "\x1b[0 q"
                                 : "\x1b[1 q";
    if (hiddenWhileDrawing || !cursorWasVisible) out += "\x1b[?25h";
  } else if ((full || cursorWasVisible) && !hiddenWhileDrawing) {
    out += "\x1b[?25l";
  }
  if (bracketed) out += "\x1b[?2026l";
  terminal = TerminalPen{pen.column, pen.row, pen.attribute};
}

}  // namespace pn
