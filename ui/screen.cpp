#include "ui/screen.h"

#include <algorithm>
#include <cstdint>

#include "platform/console.h"
#include "platform/memory.h"
#include "ui/strings.h"

namespace pn {

namespace {

// One entry of the saved-screen stack.
struct SavedScreenEntry {
  Cell cells[kScreenRows][kScreenColumns];
  SavedScreenEntry* link = nullptr;
  std::int16_t cursorColumn = 1;
  std::int16_t cursorRow = 1;
  std::uint8_t foreground = kLightGray;
  std::uint8_t background = kBlack;
};

std::uint8_t currentForeground = kLightGray;
std::uint8_t currentBackground = kBlack;
std::uint8_t startForeground = kLightGray;
std::uint8_t startBackground = kBlack;
SavedScreenEntry* savedScreens = nullptr;

std::uint8_t AttributeOf(std::uint8_t foreground, std::uint8_t background) {
  return static_cast<std::uint8_t>((background & 0x0F) << 4 | (foreground & 0x0F));
}

std::uint8_t CurrentAttribute() { return AttributeOf(currentForeground, currentBackground); }

// count copies of character from (column, row) in the current colours; the
// cursor does not move.
void PutRun(int column, int row, std::uint8_t character, int count) {
  if (count <= 0) return;
  Cell run[kScreenColumns];
  count = std::min(count, kScreenColumns);
  std::fill_n(run, count, Cell{character, CurrentAttribute()});
  ActiveConsole().WriteCells(column, row, run, count);
}

void Put(int column, int row, std::uint8_t character) { PutRun(column, row, character, 1); }

struct FrameGlyphs {
  std::uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};
constexpr FrameGlyphs kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameGlyphs kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

void Frame(int x1, int y1, int x2, int y2, const FrameGlyphs& g) {
  Put(x1, y1, g.topLeft);
  PutRun(x1 + 1, y1, g.horizontal, x2 - x1 - 1);
  Put(x2, y1, g.topRight);
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    Put(x1, y, g.vertical);
    Put(x2, y, g.vertical);
  }
  Put(x1, y2, g.bottomLeft);
  PutRun(x1 + 1, y2, g.horizontal, x2 - x1 - 1);
  Put(x2, y2, g.bottomRight);
}

void ClearSavedScreens() {
  while (savedScreens != nullptr) {
    SavedScreenEntry* entry = savedScreens;
    savedScreens = entry->link;
    DeleteRecord(entry);
  }
}

}  // namespace

void ScreenInit() {
  Console& console = ActiveConsole();
  const std::uint8_t attribute =
      console.CellAt(console.CursorColumn(), console.CursorRow()).attribute;
  startForeground = attribute & 0x0F;
  startBackground = attribute >> 4;
  SetColors(startForeground, startBackground);
  ClearSavedScreens();
  CursorOff();  // the console never wraps lines
}

void ScreenExit() {
  CursorOn();
  SetColors(startForeground, startBackground);
  ClearSavedScreens();
}

void GotoXY(int column, int row) { ActiveConsole().SetCursor(column, row); }
int WhereX() { return ActiveConsole().CursorColumn(); }
int WhereY() { return ActiveConsole().CursorRow(); }

void SetColors(std::uint8_t foreground, std::uint8_t background) {
  currentForeground = foreground;
  currentBackground = background;
}

void GetColors(std::uint8_t& foreground, std::uint8_t& background) {
  foreground = currentForeground;
  background = currentBackground;
}

void WriteAt(int column, int row, std::string_view text) {
  GotoXY(column, row);
  text = TextOf(std::span<const char>(text.data(), text.size()));
  // The cursor clamps a column beyond the edge to 80; the text does not go
  // there with it, it is cut off.
  column = std::max(column, 1);
  row = WhereY();
  const int count = static_cast<int>(
      std::min<std::size_t>(text.size(), std::max(kScreenColumns - column + 1, 0)));
  Cell run[kScreenColumns];
  const std::uint8_t attribute = CurrentAttribute();
  for (int i = 0; i < count; ++i) run[i] = Cell{static_cast<std::uint8_t>(text[i]), attribute};
  ActiveConsole().WriteCells(column, row, run, count);
  GotoXY(column + count, row);
}

void WriteRealAt(int column, int row, int decimals, int width, long double value) {
  GotoXY(column, row);
  Text<25> text;
  if (FormatFixed(value, decimals, text))
    PadLeft(text, static_cast<std::size_t>(std::max(width, 0)));
  WriteAt(column, WhereY(), text);
}

void ClearRegion(int x1, int y1, int x2, int y2) {
  x1 = std::min(x1, x2);
  y1 = std::min(y1, y2);
  for (int y = y1; y <= y2; ++y) PutRun(x1, y, ' ', x2 - x1 + 1);
}

void DrawFrame(int x1, int y1, int x2, int y2) { Frame(x1, y1, x2, y2, kSingle); }
void DrawDoubleFrame(int x1, int y1, int x2, int y2) { Frame(x1, y1, x2, y2, kDouble); }

void DrawScrollFrame(int x1, int y1, int x2, int y2, int percent) {
  const SavedColors colors;
  DrawFrame(x1, y1, x2, y2);
  DrawFrame(x2, y1, x2 + 2, y2);
  Put(x2, y1, 0xC2);
  Put(x2, y2, 0xC1);
  const int thumbRow = y1 + 1 + static_cast<std::int16_t>(percent * (y2 - y1 - 2)) / 100;
  SetColors(kWhite, kRed);
  const int bar = x2 + 1;
  for (int y = y1 + 2; y <= y2 - 2; ++y) Put(bar, y, 0xB0);
  Put(bar, thumbRow, 0xDB);
  Put(bar, y1 + 1, 0x1E);
  Put(bar, y2 - 1, 0x1F);
}

void OpenWindow(int x1, int y1, int x2, int y2, std::uint8_t frameColor, std::uint8_t titleColor,
                std::uint8_t textColor, std::uint8_t background, std::string_view title) {
  Text<80> buffer;
  Assign(title, buffer);
  SetColors(frameColor, background);
  ClearRegion(x1, y1, x2, y2);
  DrawDoubleFrame(x1, y1, x2, y2);
  SetColors(titleColor, background);
  Concat("[ ", buffer, buffer);
  Append(buffer, " ]");
  WriteAt(x1 + 1, y1, buffer);
  SetColors(textColor, background);
}

void RecolorCells(int column, int row, int count, std::uint8_t foreground,
                  std::uint8_t background) {
  count = std::clamp(count, 0, kScreenColumns);
  Cell run[kScreenColumns];
  Console& console = ActiveConsole();
  console.ReadCells(column, row, run, count);
  const std::uint8_t attribute = AttributeOf(foreground, background);
  for (int i = 0; i < count; ++i) run[i].attribute = attribute;
  console.WriteCells(column, row, run, count);
}

bool SaveScreen() {
  SavedScreenEntry* entry = NewRecord<SavedScreenEntry>();
  if (entry == nullptr) return false;
  entry->cursorColumn = static_cast<std::int16_t>(WhereX());
  entry->cursorRow = static_cast<std::int16_t>(WhereY());
  GetColors(entry->foreground, entry->background);
  for (int row = 1; row <= kScreenRows; ++row)
    ActiveConsole().ReadCells(1, row, entry->cells[row - 1], kScreenColumns);
  entry->link = savedScreens;
  savedScreens = entry;
  return true;
}

void RestoreScreen() {
  SavedScreenEntry* entry = savedScreens;
  if (entry == nullptr) return;
  for (int row = 1; row <= kScreenRows; ++row)
    ActiveConsole().WriteCells(1, row, entry->cells[row - 1], kScreenColumns);
  GotoXY(entry->cursorColumn, entry->cursorRow);
  SetColors(entry->foreground, entry->background);
  savedScreens = entry->link;
  DeleteRecord(entry);
}

void WriteRepeated(char character, int count) {
  PutRun(WhereX(), WhereY(), static_cast<std::uint8_t>(character), count);
}

void CursorOn() { ActiveConsole().SetCursorVisible(true); }
void CursorOff() { ActiveConsole().SetCursorVisible(false); }
void SetCursorShape(int startLine, int endLine) {
  ActiveConsole().SetCursorShape(startLine, endLine);
}

void GetCursorShape(int& startLine, int& endLine) {
  startLine = ActiveConsole().CursorStartLine();
  endLine = ActiveConsole().CursorEndLine();
}

}  // namespace pn
