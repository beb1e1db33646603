#include "ui/row_list.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/memory.h"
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

}  // namespace pn
