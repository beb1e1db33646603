// The scrolling list box that shows a row list.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "ui/row_list.h"

namespace pn {

struct ListBox;

// What a click on the scroll-bar track gives the key procedure: the page has
// jumped there.
constexpr std::uint8_t kScrollBarJump = 1;

// The four procedures of a box: its extension points.
using DrawProc = std::function<void(RowList& rows, int x1, int y1, int x2, int y2)>;
using KeyProc = std::function<std::uint8_t(ListBox& box, int column, int row)>;
using EditProc = std::function<std::uint8_t(ListBox& box, int column, int row, int x2, int y2,
                                            bool newRow, const DrawProc& draw)>;
using HighlightProc = std::function<void(int column, int width, int y1, int cursor,
                                         std::uint8_t foreground, std::uint8_t background)>;

struct ListBox {
  RowList rows;    // what is displayed
  RowList values;  // what is handed back, row for row (may share the rows)
  int newRowIndex = 0;
  int width = 0;
  int pageRows = 0;
  int count = 0;
  int cursor = 0;
  int top = 0;
  int span1Column = 0, span1Width = 0;
  int span2Column = 0, span2Width = 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  DrawProc draw;
  KeyProc key;
  EditProc edit;
  HighlightProc highlight;
  float scrollPosition = 0.0f;
  bool showThumb = false;
  bool insertWhenEmpty = false;
  bool editable = false;
  std::uint8_t normalForeground = 15, normalBackground = 0;
  std::uint8_t highlightForeground = 0, highlightBackground = 7;
};

void InitListBox(ListBox& box, int x1, int y1, int x2, int y2);
void SetListProcs(ListBox& box, DrawProc draw, KeyProc key, EditProc edit);
void SetListColors(ListBox& box, std::uint8_t normalForeground, std::uint8_t normalBackground,
                   std::uint8_t highlightForeground, std::uint8_t highlightBackground);
void SetHighlightSpans(ListBox& box, int column1, int width1, int column2, int width2);
void SetCursorRow(ListBox& box, int cursor);
void RecountRows(ListBox& box);
bool AddPair(ListBox& box, const void* display, std::uint16_t displayLength, const void* value,
             std::uint16_t valueLength);
void FreeListBox(ListBox& box);
// Each time a row goes to the key or the edit procedure, the edit checkpoint
// of ui/input.h runs first: an edit of the row before has ended.
std::uint8_t RunListBox(ListBox& box, void* value, std::uint16_t size);
// A run whose value the caller has no use for (it reads the cursor, or the
// rows are all it shows).
std::uint8_t RunListBox(ListBox& box);
// A run over values that are rows of T (AddValueRow): the selected one, or T{}
// when no row is selected.
template <class T>
std::uint8_t RunListBoxFor(ListBox& box, T& value) {
  static_assert(std::is_trivially_copyable_v<T>, "a row holds a copy of the value's bytes");
  value = T{};
  return RunListBox(box, &value, sizeof value);
}

// The index of the row the last click hit inside the box; -1 for a click
// beside the box or below its last row.
int ClickedRow(const ListBox& box);

// For an edit procedure whose new row was kept but ended on a key other than
// Enter: the cursor goes onto the new row, so that the key acts on it, and a
// key the box acts on itself (a character, a movement key, Ins, F4) is read
// again by the run that follows instead of ending the append run unheeded.
// A click that ended it puts the cursor on the row clicked instead.
void ActOnNewRow(ListBox& box, std::uint8_t code);
// For an edit procedure whose new row was not kept: the cursor goes back onto
// the last row, or onto the row that a click ending the new one hit, so that
// what follows acts on a row the user can see highlighted.
void ReturnFromDiscardedRow(ListBox& box);

// The walk of a draw procedure: drawRow(rows, y) for each line y from y1 on
// while rows last (the row to draw is current), then the lines below the last
// row, x1 to x2, are cleared in the colours the walk started with.
void DrawEachRow(RowList& rows, int x1, int y1, int x2, int y2,
                 const std::function<void(RowList& rows, int y)>& drawRow);

// The same over reference rows: drawRow(record, x1, y).
template <class Record, class DrawRow>
void DrawReferenceRows(RowList& rows, int x1, int y1, int x2, int y2, const DrawRow& drawRow) {
  DrawEachRow(rows, x1, y1, x2, y2, [&](RowList& list, int y) {
    if (Record* record = ReferenceOfRow<Record>(list)) drawRow(*record, x1, y);
  });
}

// The defaults a box gets from InitListBox.
void DefaultDrawRows(RowList& rows, int x1, int y1, int x2, int y2);
std::uint8_t DefaultReadKey(ListBox& box, int column, int row);
void DefaultHighlight(int column, int width, int y1, int cursor, std::uint8_t foreground,
                      std::uint8_t background);

// The setup program's full-screen text viewer and its colours (yellow on blue
// at start-up).
struct TextViewerColors {
  std::uint8_t foreground = 14;
  std::uint8_t background = 1;
};
TextViewerColors& TextViewer();
void ShowTextList(std::string_view title, RowList& rows);

}  // namespace pn
