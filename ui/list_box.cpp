#include "ui/list_box.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ui/input.h"
#include "ui/screen.h"
#include "ui/strings.h"

namespace pn {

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

bool ClickInside(const ListBox& box) {
  const InputState& input = Input();
  return input.mouseRow >= box.y1 && input.mouseRow <= box.y2 && input.mouseColumn >= box.x1 &&
         input.mouseColumn <= box.x2;
}

// A click inside the rectangle puts the cursor on the row clicked (on the
// last row for a click below it); false for a click elsewhere.
bool CursorToClickedRow(ListBox& box) {
  if (!ClickInside(box)) return false;
  box.cursor = Input().mouseRow - box.y1;
  if (box.cursor + box.top >= box.count) box.cursor = box.count - box.top - 1;
  return true;
}

// A click turns into key 0 (a row click moves the cursor there), Up or Down on
// the scroll-bar arrows, or kScrollBarJump after a jump on its track.
std::uint8_t TranslateClick(ListBox& box) {
  InputState& input = Input();
  input.extended = false;
  int mx = input.mouseColumn, my = input.mouseRow;
  if (my < box.y1 || my > box.y2) return key::kMouseClick;
  if (CursorToClickedRow(box)) return key::kMouseClick;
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
    EditCheckpoint();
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
      EditCheckpoint();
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
      EditCheckpoint();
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

int ClickedRow(const ListBox& box) {
  if (!ClickInside(box)) return -1;
  const int row = std::max(box.top, 0) + Input().mouseRow - box.y1;
  return row < box.count ? row : -1;
}

std::uint8_t RunListBox(ListBox& box) {
  std::uint8_t none = 0;
  return RunListBox(box, &none, 0);
}

void ActOnNewRow(ListBox& box, std::uint8_t code) {
  const InputState& input = Input();
  RecountRows(box);
  if (input.mouseClick) {
    if (!CursorToClickedRow(box)) box.cursor = box.newRowIndex;
    return;
  }
  box.cursor = box.newRowIndex;
  if (!input.extended || IsListBoxKey(code)) PushKey(code, input.extended);
}

void ReturnFromDiscardedRow(ListBox& box) {
  if (Input().mouseClick && CursorToClickedRow(box)) return;
  box.cursor = std::max(box.count - 1 - std::max(box.top, 0), 0);
}

void DrawEachRow(RowList& rows, int x1, int y1, int x2, int y2,
                 const std::function<void(RowList& rows, int y)>& drawRow) {
  int y = y1;
  {
    const SavedColors colors;
    for (; y <= y2 && rows.current != nullptr; ++y) {
      drawRow(rows, y);
      MoveCurrent(rows, 1);
    }
  }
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
// The setup program's text viewer

TextViewerColors& TextViewer() {
  static TextViewerColors colors;
  return colors;
}

void ShowTextList(std::string_view title, RowList& rows) {
  const TextViewerColors& colors = TextViewer();
  const SavedScreen saved;
  OpenWindow(1, 3, 80, 25, kWhite, kWhite, kWhite, colors.background, title);
  ListBox box;
  box.rows = rows;
  box.values = rows;
  InitListBox(box, 2, 4, 79, 24);
  SetListColors(box, colors.foreground, colors.background, kBlack, kLightGray);
  RunListBox(box);
}

}  // namespace pn
