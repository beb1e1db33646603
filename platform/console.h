// The text screen, keyboard and mouse that the toolkit paints and reads.
// The console holds the 80 x 25 cells itself; a backend only shows them and
// delivers input, so reading cells back never asks the display.
#pragma once

#include <cstdint>

namespace pn {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// One screen cell: a code page 437 character and an attribute
// (background << 4 | foreground).
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// One input event. A key carries its code (a character, or the scan code of a
// key without a character when extended is set). Mouse events carry the text
// cell (1-based) of the left button going down or up. The keys between
// PasteStart and PasteEnd are the characters of a paste, not typed keys. An
// EndRequest asks the program to end (Ctrl+C, a closed terminal, SIGTERM):
// its code is an EndRequest of platform/signals.h.
struct InputEvent {
  enum class Kind : std::uint8_t { Key, ButtonDown, ButtonUp, PasteStart, PasteEnd, EndRequest };
  Kind kind = Kind::Key;
  std::uint8_t code = 0;
  bool extended = false;
  int column = 1;
  int row = 1;
};

class Console {
 public:
  virtual ~Console() = default;

  // Cells. Coordinates are 1-based, column first; whatever falls outside the
  // screen is dropped (nothing wraps).
  void WriteCells(int column, int row, const Cell* cells, int count);
  void ReadCells(int column, int row, Cell* out, int count) const;
  const Cell& CellAt(int column, int row) const;

  // Cursor: position (clamped to the screen), visibility and shape as the
  // scan lines of a character cell (0..7; start 2 is a half block, 6 an underline).
  void SetCursor(int column, int row);
  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorShape(int startLine, int endLine);
  int CursorStartLine() const { return cursorStart_; }
  int CursorEndLine() const { return cursorEnd_; }

  // Input. EventWaiting never blocks. WaitEvent shows the screen, then blocks
  // until the next event; a key sequence or mouse report is always one event.
  virtual bool EventWaiting() = 0;
  virtual InputEvent WaitEvent() = 0;
  virtual bool HasMouse() const = 0;

  // Shows the screen now, for what is drawn while the program works without
  // waiting (a wait box, a progress indicator). WaitEvent does it by itself.
  virtual void Present() {}

  // The short warning tone (500 Hz, 100 ms where the hardware can).
  virtual void Tone() = 0;

 protected:
  Cell cells_[kScreenRows][kScreenColumns];
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  bool cursorVisible_ = true;
  int cursorStart_ = 6;
  int cursorEnd_ = 7;
};

// The console every screen uses. The program (or a test) installs one before
// anything is painted.
Console& ActiveConsole();
void SetActiveConsole(Console* console);

}  // namespace pn
