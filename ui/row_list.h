// Row lists: doubly linked lists of byte blocks with a current row, the text
// files they load from and save to, and the re-flow of text rows into
// paragraphs. Nothing here draws, so the engine can hold its advice in them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace pn {

struct Row {
  std::uint8_t* data = nullptr;  // separately allocated; none when length is 0
  std::uint16_t length = 0;
  Row* next = nullptr;
  Row* prev = nullptr;
};

struct RowList {
  Row* head = nullptr;
  Row* tail = nullptr;
  Row* current = nullptr;
};

void InitList(RowList& list);
void FreeList(RowList& list);
bool AddRow(RowList& list, const void* data, std::uint16_t length);
bool AddTextRow(RowList& list, std::string_view text);  // AddRow of text + NUL
void InsertRow(RowList& list, bool before);
void SetRow(RowList& list, const void* buffer, std::uint16_t size);
bool GetRow(const RowList& list, void* buffer, std::uint16_t size);
void MoveCurrent(RowList& list, int n);
int CountRows(const RowList& list);
void SetCurrent(RowList& list, Row* row);
bool LoadList(RowList& list, std::string_view fileName);
bool SaveList(RowList& list, std::string_view fileName);

// Rows that hold one value of a type each, its bytes as they are: only a
// type whose copy is its bytes will do.
template <class T>
bool AddValueRow(RowList& list, const T& value) {
  static_assert(std::is_trivially_copyable_v<T>, "a row holds a copy of the value's bytes");
  static_assert(sizeof(T) <= 0xFFFF, "a row holds at most 65535 bytes");
  return AddRow(list, &value, sizeof value);
}
// The current row's value; FALSE, and `value` untouched, without a current row.
template <class T>
bool GetValueRow(const RowList& list, T& value) {
  static_assert(std::is_trivially_copyable_v<T>, "a row holds a copy of the value's bytes");
  return GetRow(list, &value, sizeof value);
}

// Rows that hold a reference to one of a screen's own records.
template <class Record>
bool AddReferenceRow(RowList& list, Record* record) {
  return AddValueRow(list, record);
}
// The current row's reference; none without a current row.
template <class Record>
Record* ReferenceOfRow(const RowList& list) {
  Record* record = nullptr;
  GetValueRow(list, record);
  return record;
}
// The reference in the row `index` places after the head; none past the end.
template <class Record>
Record* ReferenceAt(const RowList& list, int index) {
  RowList walk = list;
  MoveCurrent(walk, 0);
  MoveCurrent(walk, index);
  return ReferenceOfRow<Record>(walk);
}

// Re-flows text rows into paragraphs (a blank row separates them) so that
// every row is shorter than width.
void WrapList(RowList& list, int width);
void SplitAtLastSpace(std::span<char> line, std::span<char> rest);

}  // namespace pn
