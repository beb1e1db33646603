#include "ui/list_box.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/memory.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/strings.h"
#include "ui/text_file.h"

namespace pn {

// ---------------------------------------------------------------------------
// Row lists

namespace {

// The text a row holds: up to its first NUL, or all of its bytes.
std::string_view RowText(const Row& row) {
  return TextOf({reinterpret_cast<const char*>(row.data), row.length});
}

void FreeRow(Row* row) {
  FreeBlock(row->data, row->length);
  DeleteRecord(row);
}

// Links row in after previous, or at the head when previous is none.
void LinkAfter(RowList& list, Row* previous, Row* row) {
  Row* next = previous != nullptr ? previous->next : list.head;
  row->prev = previous;
  row->next = next;
  (previous != nullptr ? previous->next : list.head) = row;
  (next != nullptr ? next->prev : list.tail) = row;
}

// Appends a row of `length` bytes whose first `copied` bytes come from data and
// whose rest are zero bytes.
bool AppendRow(RowList& list, const void* data, std::size_t copied, std::uint16_t length) {
  if (!MemoryAvailable(sizeof(Row) + length)) return false;
  Row* row = NewRecord<Row>();
  if (row == nullptr) return false;
  if (length > 0) {
    row->data = static_cast<std::uint8_t*>(AllocateBlock(length));
    if (row->data == nullptr) {
      DeleteRecord(row);
      return false;
    }
    if (copied > 0) std::memcpy(row->data, data, copied);
    std::memset(row->data + copied, 0, length - copied);
  }
  row->length = length;
  LinkAfter(list, list.tail, row);
  list.current = row;
  return true;
}

}  // namespace

void InitList(RowList& list) { list = RowList{}; }

void FreeList(RowList& list) {
  Row* row = list.head;
  while (row != nullptr) {
    Row* next = row->next;
    FreeRow(row);
    row = next;
  }
  InitList(list);
}

bool AddRow(RowList& list, const void* data, std::uint16_t length) {
  return AppendRow(list, data, length, length);
}

bool AddTextRow(RowList& list, std::string_view text) {
  std::size_t copied = std::min<std::size_t>(text.size(), UINT16_MAX - 1);
  return AppendRow(list, text.data(), copied, static_cast<std::uint16_t>(copied + 1));
}

void InsertRow(RowList& list, bool before) {
  Row* current = list.current;
  if (current == nullptr) return;
  Row* row = NewRecord<Row>();
  if (row == nullptr) return;
  LinkAfter(list, before ? current->prev : current, row);
  list.current = row;
}

void SetRow(RowList& list, const void* buffer, std::uint16_t size) {
  Row* row = list.current;
  if (row == nullptr) return;
  // Not checked first: running out of memory here ends the program.
  auto* data = static_cast<std::uint8_t*>(AllocateBlockUnchecked(size));
  if (size > 0) std::memcpy(data, buffer, size);
  FreeBlock(row->data, row->length);
  row->data = data;
  row->length = size;
}

bool GetRow(const RowList& list, void* buffer, std::uint16_t size) {
  const Row* row = list.current;
  if (row == nullptr) return false;
  if (size == 0) return true;
  if (row->length == 0) {
    std::memset(buffer, 0, size);
  } else {
    std::memcpy(buffer, row->data, std::min(size, row->length));
  }
  return true;
}

void MoveCurrent(RowList& list, int n) {
  if (n == 0) {
    list.current = list.head;
    return;
  }
  for (; n > 0 && list.current != nullptr; --n) list.current = list.current->next;
  for (; n < 0 && list.current != nullptr; ++n) list.current = list.current->prev;
}

int CountRows(const RowList& list) {
  int count = 0;
  for (const Row* row = list.head; row != nullptr; row = row->next) ++count;
  return count;
}

void SetCurrent(RowList& list, Row* row) { list.current = row; }

bool LoadList(RowList& list, std::string_view fileName) {
  InitList(list);
  TextFile file;
  if (!OpenText(file, fileName)) return false;
  char line[256] = {};  // the last byte stays NUL: lines keep up to 255 characters
  while (ReadLine(file, std::span<char>(line, sizeof line - 1))) {
    if (!AddTextRow(list, TextOf(line))) break;
  }
  CloseText(file);
  return true;
}

bool SaveList(RowList& list, std::string_view fileName) {
  TextFile file;
  bool created = CreateText(file, fileName);
  if (created) {
    for (const Row* row = list.head; row != nullptr; row = row->next) {
      std::string_view text = RowText(*row);
      WriteLine(file, TrimTrailingBlanks(text));
    }
    WriteLine(file, "\x1A");
    CloseText(file);
  }
  FreeList(list);
  return created;
}

// ---------------------------------------------------------------------------
// List box

namespace {

std::uint8_t EscapeAtOnce(ListBox&, int, int, int, int, bool, const DrawProc&) {
  Input().extended = false;  // Esc is a character
  return key::kEsc;
}

// Screen line of the thumb for a scroll position in [0, 1): the track between
// the two arrows of the scroll-bar column.
int ThumbRow(const ListBox& box, float position) {
  return box.y1 + 1 + static_cast<int>(static_cast<long double>(box.y2 - box.y1 - 1) * position);
}

void MoveThumb(ListBox& box) {
  if (box.showThumb) {
    SetColors(kWhite, kRed);
    WriteAt(box.x2 + 2, ThumbRow(box, box.scrollPosition), "\xB0");
  }
  box.scrollPosition =
      box.count < 1
          ? 0.0f
          : static_cast<float>(static_cast<long double>(box.cursor + box.top) / box.count);
  if (box.showThumb) {
    SetColors(kWhite, kRed);
    WriteAt(box.x2 + 2, ThumbRow(box, box.scrollPosition), "\xB1");
  }
}

void DrawPage(ListBox& box) {
  MoveCurrent(box.rows, 0);
  MoveCurrent(box.rows, box.top);
  SetColors(box.normalForeground, box.normalBackground);
  box.draw(box.rows, box.x1, box.y1, box.x2, box.y2);
}

void HighlightCursor(ListBox& box) {
  MoveCurrent(box.rows, 0);
  MoveCurrent(box.rows, box.top + box.cursor);
  box.highlight(box.span1Column, box.span1Width, box.y1, box.cursor, box.highlightForeground,
                box.highlightBackground);
  if (box.span2Column != 0) {
    box.highlight(box.span2Column, box.span2Width, box.y1, box.cursor, box.highlightForeground,
                  box.highlightBackground);
  }
}

// A click turns into key 0 (a row click moves the cursor there), Up or Down on
// the scroll-bar arrows, or kScrollBarJump after a jump on its track.
std::uint8_t TranslateClick(ListBox& box) {
  InputState& input = Input();
  input.extended = false;
  int mx = input.mouseColumn, my = input.mouseRow;
  if (my < box.y1 || my > box.y2) return key::kMouseClick;
  if (mx >= box.x1 && mx <= box.x2) {
    box.cursor = my - box.y1;
    if (box.cursor + box.top >= box.count) box.cursor = box.count - box.top - 1;
    return key::kMouseClick;
  }
  if (mx != box.x2 + 2) return key::kMouseClick;
  if (my == box.y1 || my == box.y2) {
    input.extended = true;
    return my == box.y1 ? key::kUp : key::kDown;
  }
  box.cursor = 0;
  box.top = box.y2 - box.y1 <= 0 ? 0 : box.count * (my - box.y1) / (box.y2 - box.y1);
  if (box.top > box.count - 1) box.top = box.count - 1;
  return kScrollBarJump;
}

void MoveUp(ListBox& box) {
  if (--box.cursor < 0) {
    box.cursor = 0;
    if (box.top > 0) --box.top;
  }
}

void MoveDown(ListBox& box) {
  if (box.cursor + 1 < box.pageRows) {
    if (box.top + box.cursor + 1 < box.count) ++box.cursor;
  } else if (box.pageRows + box.top < box.count) {
    ++box.top;
  }
}

void PageDown(ListBox& box) {
  box.top += box.pageRows;
  if (box.top > box.count - 1) box.top -= box.pageRows;
  box.cursor = 0;
}

void PageUp(ListBox& box) {
  box.top = std::max(box.top - box.pageRows, 0);
  box.cursor = 0;
}

// The extended keys RunListBox acts on itself.
bool IsListBoxKey(std::uint8_t code) {
  return code == key::kUp || code == key::kDown || code == key::kPgUp || code == key::kPgDn ||
         code == key::kIns || code == key::kF4;
}

// Append mode: the last page with a free line below the last row, edited one
// new row after the other while the edit ends with Enter.
std::uint8_t AppendRows(ListBox& box) {
  for (;;) {
    box.top = std::max(box.count - (box.pageRows - 1), 0);
    box.cursor = 0;
    DrawPage(box);
    box.newRowIndex = box.count - box.top;
    std::uint8_t code =
        box.edit(box, box.x1, box.y1 + box.newRowIndex, box.x2, box.y2, true, box.draw);
    RecountRows(box);
    if (code != key::kEnter) return code;
  }
}

}  // namespace

void InitListBox(ListBox& box, int x1, int y1, int x2, int y2) {
  box.x1 = x1;
  box.y1 = y1;
  box.x2 = x2;
  box.y2 = y2;
  box.width = x2 - x1 + 1;
  box.pageRows = y2 - y1 + 1;
  box.count = CountRows(box.rows);
  box.cursor = 0;
  box.top = 0;
  SetHighlightSpans(box, x1, box.width, 0, 0);
  box.scrollPosition = 0.0f;
  SetListColors(box, kWhite, kBlack, kBlack, kLightGray);
  SetListProcs(box, DefaultDrawRows, DefaultReadKey, EscapeAtOnce);
  box.highlight = DefaultHighlight;
  box.showThumb = false;
  box.insertWhenEmpty = false;
  box.editable = false;
}

void SetListProcs(ListBox& box, DrawProc draw, KeyProc key, EditProc edit) {
  box.draw = std::move(draw);
  box.key = std::move(key);
  box.edit = std::move(edit);
}

void SetListColors(ListBox& box, std::uint8_t normalForeground, std::uint8_t normalBackground,
                   std::uint8_t highlightForeground, std::uint8_t highlightBackground) {
  box.normalForeground = normalForeground;
  box.normalBackground = normalBackground;
  box.highlightForeground = highlightForeground;
  box.highlightBackground = highlightBackground;
}

void SetHighlightSpans(ListBox& box, int column1, int width1, int column2, int width2) {
  box.span1Column = column1;
  box.span1Width = width1;
  box.span2Column = column2;
  box.span2Width = width2;
}

void SetCursorRow(ListBox& box, int cursor) { box.cursor = cursor; }

void RecountRows(ListBox& box) { box.count = CountRows(box.rows); }

bool AddPair(ListBox& box, const void* display, std::uint16_t displayLength, const void* value,
             std::uint16_t valueLength) {
  return AddRow(box.rows, display, displayLength) && AddRow(box.values, value, valueLength);
}

void FreeListBox(ListBox& box) {
  FreeList(box.rows);
  FreeList(box.values);
}

std::uint8_t RunListBox(ListBox& box, void* value, std::uint16_t size) {
  InputState& input = Input();
  if (box.top < 0) box.top = 0;
  if (box.top >= box.count) box.top = box.count - 1;
  if (box.cursor + box.top >= box.count) box.cursor = box.count - box.top - 1;

  std::uint8_t code = 0;
  for (bool done = false; !done;) {
    MoveThumb(box);
    DrawPage(box);
    HighlightCursor(box);

    if (box.insertWhenEmpty && box.count == 0) {
      box.insertWhenEmpty = false;
      code = key::kIns;
      input.extended = true;
      input.mouseClick = false;
    } else {
      code = box.key(box, box.x1, box.y1 + box.cursor);
    }
    bool clicked = input.mouseClick;
    if (clicked) code = TranslateClick(box);

    if (input.extended) {
      switch (code) {
        case key::kUp: MoveUp(box); break;
        case key::kDown: MoveDown(box); break;
        case key::kPgDn: PageDown(box); break;
        case key::kPgUp: PageUp(box); break;
        case key::kIns:
        case key::kF4:
          if (!box.editable) {
            done = true;
            break;
          }
          code = AppendRows(box);
          done = input.extended || code == key::kEsc;
          break;
        default: done = true; break;
      }
    } else if (code == key::kEnter && box.editable) {
      MoveCurrent(box.values, 0);
      MoveCurrent(box.values, box.top + box.cursor);
      box.edit(box, box.x1, box.y1 + box.cursor, box.x2, box.y2, false, box.draw);
      RecountRows(box);
    } else {
      if (!clicked) input.mouseRow = box.y1 + box.cursor;
      done = true;
    }
  }

  MoveCurrent(box.values, 0);
  MoveCurrent(box.values, box.top + box.cursor);
  if (!GetRow(box.values, value, size) && size > 0) static_cast<std::uint8_t*>(value)[0] = 0;
  return code;
}

void ActOnNewRow(ListBox& box, std::uint8_t code) {
  const InputState& input = Input();
  box.cursor = box.newRowIndex;
  if (input.mouseClick) return;
  if (!input.extended || IsListBoxKey(code)) PushKey(code, input.extended);
}

void DrawEachRow(RowList& rows, int x1, int y1, int x2, int y2,
                 const std::function<void(RowList& rows, int y)>& drawRow) {
  std::uint8_t foreground = 0, background = 0;
  GetColors(foreground, background);
  int y = y1;
  for (; y <= y2 && rows.current != nullptr; ++y) {
    drawRow(rows, y);
    MoveCurrent(rows, 1);
  }
  SetColors(foreground, background);
  if (y <= y2) ClearRegion(x1, y, x2, y2);
}

void DefaultDrawRows(RowList& rows, int x1, int y1, int x2, int y2) {
  const int width = x2 - x1 + 1;
  DrawEachRow(rows, x1, y1, x2, y2, [&](RowList& list, int y) {
    char line[256] = {};
    GetRow(list, line, sizeof line);
    std::string_view text = TextOf(line);
    if (static_cast<int>(text.size()) >= width) {
      text = text.substr(0, width);
    } else {
      ClearRegion(x1 + static_cast<int>(text.size()), y, x2, y);
    }
    WriteAt(x1, y, text);
  });
}

std::uint8_t DefaultReadKey(ListBox&, int, int) { return ReadKey(); }

void DefaultHighlight(int column, int width, int y1, int cursor, std::uint8_t foreground,
                      std::uint8_t background) {
  RecolorCells(column, y1 + cursor, width, foreground, background);
}

// ---------------------------------------------------------------------------
// Re-wrapping

namespace {

// Rows made by the re-wrapper are 160-character text buffers.
constexpr std::size_t kWrapLineSize = 160;

void StoreLine(RowList& list, std::string_view text) {
  char buffer[kWrapLineSize] = {};
  if (text.size() < kWrapLineSize) {
    std::memcpy(buffer, text.data(), text.size());
    SetRow(list, buffer, kWrapLineSize);
  } else {
    // Only a width beyond the buffer lets a row grow this long; keep it whole.
    std::string whole(text);
    SetRow(list, whole.c_str(), static_cast<std::uint16_t>(whole.size() + 1));
  }
}

// InsertRow, telling whether there was memory for the new row.
bool InsertNewRow(RowList& list, bool before) {
  Row* current = list.current;
  InsertRow(list, before);
  return list.current != current;
}

std::string_view TrimSpaces(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return TrimTrailingBlanks(text.substr(first));
}

void SplitAtLastSpace(std::string& line, std::string& rest) {
  std::size_t space = line.rfind(' ');
  if (space == std::string::npos) {
    rest = std::move(line);
    line.clear();
  } else {
    rest = line.substr(space + 1);
    line.resize(space);
  }
}

// Stores line in the current row, shorter than width: the words that do not
// fit move, in order, to the front of carry; a word too long for any row is
// cut into rows of width - 1 characters inserted after it. Only such a word is
// ever cut, and a row never holds blanks alone. The last row written stays
// current.
void FitRow(RowList& list, std::string line, std::string& carry, std::size_t width) {
  // line[0, end) is what is left for this row; the words after it move on,
  // all at once, when the row is settled (a long carry is not copied per word).
  std::size_t end = line.size();
  const auto moveOn = [&] {
    if (end < line.size()) carry = line.substr(end + 1) + " " + carry;
    line.resize(end);
  };
  std::size_t firstWord = line.find_first_not_of(' ');
  while (end >= width) {
    const std::size_t space = line.rfind(' ', end - 1);
    const bool headBlank = space == std::string::npos || firstWord >= space;
    const std::size_t lastSize = space == std::string::npos ? end : end - space - 1;
    if (headBlank) {
      // One word: it starts the row, without the blanks before it.
      moveOn();
      if (space != std::string::npos) line.erase(0, space + 1);
      end = line.size();
      firstWord = 0;
      if (end < width) break;
    } else if (lastSize < width || space + 1 >= width) {
      // The last word moves on: it fits a row of its own, or the words
      // before it fill this one (a long word then starts the next row).
      end = space;
      continue;
    } else {
      moveOn();
    }
    // Cut the long word at the row's end; its rest goes on in a row after.
    StoreLine(list, std::string_view(line).substr(0, width - 1));
    if (!InsertNewRow(list, false)) break;  // no memory: keep the rest whole in this row
    line.erase(0, width - 1);
    end = line.size();
    firstWord = 0;
  }
  moveOn();
  StoreLine(list, line);
}

// Without memory for the row the carried words need, they are added to the
// end of `row` (the last one written): that row is then too long for the
// width, but no text is lost.
void KeepCarry(RowList& list, Row* row, std::string& carry) {
  if (row == nullptr || carry.empty()) return;
  Row* current = list.current;
  list.current = row;
  std::string text(RowText(*row));
  text = std::string(TrimSpaces(text)) + " " + std::string(TrimSpaces(carry));
  SetRow(list, text.c_str(),
         static_cast<std::uint16_t>(std::min<std::size_t>(text.size() + 1, UINT16_MAX)));
  list.current = current;
  carry.clear();
}

// Writes the carried text into new rows, before the current row (which is
// current again afterwards) or at the end of the list. A short carry fills one
// row as it is; a longer one is wrapped in turn, each pass taking at least one
// word, until what remains fits. False when a row could not be made: the carry
// then holds what is left.
bool FlushCarry(RowList& list, std::string& carry, std::size_t width, bool beforeCurrent) {
  if (TrimSpaces(carry).empty()) carry.clear();
  while (!carry.empty()) {
    bool made = beforeCurrent ? InsertNewRow(list, true) : AddRow(list, nullptr, 0);
    if (!made) return false;
    std::string line = std::exchange(carry, {});
    if (line.size() < width) {
      StoreLine(list, line);
    } else {
      FitRow(list, std::string(TrimSpaces(line)), carry, width);
    }
    if (beforeCurrent) MoveCurrent(list, 1);
  }
  return true;
}

}  // namespace

void SplitAtLastSpace(std::span<char> line, std::span<char> rest) {
  std::string text(TextOf(line));
  std::string after;
  SplitAtLastSpace(text, after);
  Assign(after, rest);
  Assign(text, line);
}

void WrapList(RowList& list, int width) {
  if (width < 2) return;  // no row could be shorter than the width
  const auto fit = static_cast<std::size_t>(width);
  std::string carry;
  MoveCurrent(list, 0);
  char buffer[kWrapLineSize];
  for (;;) {
    std::memset(buffer, 0, sizeof buffer);
    if (!GetRow(list, buffer, sizeof buffer)) break;
    std::string_view text = TextOf({buffer, sizeof buffer});
    text = TrimTrailingBlanks(text);
    std::string line;
    if (text.empty()) {
      // A blank row ends the paragraph: what it carries stays in it.
      if (!FlushCarry(list, carry, fit, true)) KeepCarry(list, list.current->prev, carry);
    } else if (!carry.empty()) {
      line = std::string(TrimSpaces(carry)) + " ";
      carry.clear();
    }
    line += text;
    FitRow(list, line, carry, fit);
    MoveCurrent(list, 1);
  }
  if (!FlushCarry(list, carry, fit, false)) KeepCarry(list, list.tail, carry);
}

// ---------------------------------------------------------------------------
// The setup program's text viewer

TextViewerColors& TextViewer() {
  static TextViewerColors colors;
  return colors;
}

void ShowTextList(std::string_view title, RowList& rows) {
  const TextViewerColors& colors = TextViewer();
  SaveScreen();
  OpenWindow(1, 3, 80, 25, kWhite, kWhite, kWhite, colors.background, title);
  ListBox box;
  box.rows = rows;
  box.values = rows;
  InitListBox(box, 2, 4, 79, 24);
  SetListColors(box, colors.foreground, colors.background, kBlack, kLightGray);
  std::uint8_t value[1];
  RunListBox(box, value, sizeof value);
  RestoreScreen();
}

}  // namespace pn
