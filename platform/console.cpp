/*
 * Turns 1-based screen coordinates into array indexes and keeps each access inside the grid:
 * writes are clipped, block reads outside give default cells, and single lookups and the cursor
 * are clamped. The active console is a plain pointer that is not owned here, so it must outlive
 * its use.
 */
#include "platform/console.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pn {

namespace {
Console* activeConsole = nullptr;
}

void Console::WriteCells(int column, int row, const Cell* cells, int count) {
  if (row < 1 || row > kScreenRows) return;
  for (int i = 0; i < count; ++i) {
    const int x = column + i;
    // Cells left of the screen are skipped because later ones may still land on it: from column
    // -1, the third of four cells goes to column 1.
    if (x < 1) continue;
    if (x > kScreenColumns) break;
    cells_[row - 1][x - 1] = cells[i];
  }
}

void Console::ReadCells(int column, int row, Cell* out, int count) const {
  for (int i = 0; i < count; ++i) {
    const int x = column + i;
    out[i] = (row < 1 || row > kScreenRows || x < 1 || x > kScreenColumns) ? Cell{}
                                                                           : cells_[row - 1][x - 1];
  }
}

const Cell& Console::CellAt(int column, int row) const {
  column = std::clamp(column, 1, kScreenColumns);
  row = std::clamp(row, 1, kScreenRows);
  return cells_[row - 1][column - 1];
}

void Console::SetCursor(int column, int row) {
  cursorColumn_ = std::clamp(column, 1, kScreenColumns);
  cursorRow_ = std::clamp(row, 1, kScreenRows);
}

void Console::SetCursorShape(int startLine, int endLine) {
  cursorStart_ = std::clamp(startLine, 0, 7);
  cursorEnd_ = std::clamp(endLine, 0, 7);
}

Console& ActiveConsole() {
  if (activeConsole == nullptr) {
    std::fputs("internal error: no console installed\n", stderr);
    std::abort();
  }
  return *activeConsole;
}

void SetActiveConsole(Console* console) { activeConsole = console; }

}  // namespace pn
