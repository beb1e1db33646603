#include "shell/menus.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "platform/memory.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/text_file.h"

namespace pn {
namespace {

// A "#" line without a usable comma leaves its entry as it was first made:
// every byte blank, the number bytes included.
constexpr std::int16_t kBlankEntryNumber = 0x2020;
constexpr std::uint8_t kShadeCharacter = 176;

MenuEntry* firstEntry = nullptr;
Text<41> currentBar;
int pullDownPosition = 0;  // that of the first bar title
std::uint8_t highlightForeground = kWhite;
std::uint8_t highlightBackground = kRed;
// What the last command did, for the prompt line until the next key.
Text<80> promptMessage;
// The prompt line a note covers.
Cell underNote[kScreenColumns];
bool noteCovers = false;

bool IsLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// Whole text as a decimal number (leading blanks and a sign allowed).
bool ParseDecimal(std::string_view text, std::int16_t& number) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Empty text, blanks alone and a sign alone are refused. On any failure the caller's number is
  // left unchanged.
  if (i == text.size()) return false;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
    // Checked at every digit, so a long row of digits cannot overflow. 32768 passes here because
    // it is valid after a minus sign: "-32768" is accepted, and "32768" is refused below.
    if (value > 32768) return false;
  }
  if (negative) value = -value;
  if (value > 32767) return false;
  number = static_cast<std::int16_t>(value);
  return true;
}

// The blank number is 8224. BuildMenu reads at most three characters of a number, so no entry list
// can ask for such an entry.
void MakeBlank(MenuEntry& entry) {
  entry.number = kBlankEntryNumber;
  std::memset(entry.title.chars, ' ', sizeof entry.title.chars);
  std::memset(entry.description.chars, ' ', sizeof entry.description.chars);
}

// The text after the "#".
void ParseEntryLine(std::string_view rest, MenuEntry& entry) {
  MakeBlank(entry);
  // For "12,Goal,Edit the goal" the number is 12 and the rest is handed to SplitAt for title and
  // description. A comma that ends the line counts as none, so "12," stays blank.
  std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos || comma + 1 == rest.size()) return;
  // ParseDecimal leaves the number alone when it fails, so the blank number has to be replaced by
  // 0 here.
  if (!ParseDecimal(rest.substr(0, comma), entry.number)) entry.number = 0;
  SplitAt(rest.substr(comma + 1), ',', entry.title, entry.description);
}

// Before the first entry of a greater or equal number, but never before the
// head unless smaller than it.
void InsertEntry(MenuEntry* entry) {
  // Equal numbers matter because FindMenuEntry takes the first match. A second entry with the
  // head's number goes behind the head and is not found; elsewhere the later entry goes in front
  // and hides the earlier one.
  if (firstEntry == nullptr || entry->number < firstEntry->number) {
    entry->next = firstEntry;
    firstEntry = entry;
    return;
  }
  MenuEntry* before = firstEntry;
  while (before->next != nullptr && before->next->number < entry->number) before = before->next;
  entry->next = before->next;
  before->next = entry;
}

void SetHotColors(char c, std::uint8_t textColor, std::uint8_t background) {
  SetColors(IsLowerLetter(c) ? textColor : std::uint8_t{kLightRed}, background);
}

// Lower-case letters in the text colour, every other character in the
// hot-letter colour.
void DrawTitle(int column, int row, std::string_view title, std::uint8_t textColor) {
  // Written one character at a time because the colour can change at each.
  for (std::size_t i = 0; i < title.size(); ++i) {
    SetHotColors(title[i], textColor, kLightGray);
    WriteAt(column + static_cast<int>(i), row, title.substr(i, 1));
  }
}

// The Choices, Factors, Data and Evaluate titles (3rd to 6th) carry their level's colour.
std::uint8_t BarTitleColor(int index) {
  constexpr std::uint8_t kLevelColors[] = {kLightBlue, kLightGreen, kLightCyan, kWhite};
  return index >= 2 && index <= 5 ? kLevelColors[index - 2] : std::uint8_t{kBlack};
}

int BarColumn(const MenuItem& item) { return kMenuLeftColumn + item.position; }

// How much of a bar title starting at `column` fits in the menu area: a
// file's long titles must not run into the frame's right column.
int VisibleOnBar(int column, int width) {
  // A title that starts three columns before the right column shows at most four characters; one
  // that starts beyond it shows none.
  return std::max(0, std::min(width, kMenuRightColumn - column + 1));
}

void DrawBarTitle(const Menu& bar, int index) {
  const int column = BarColumn(bar.items[index]);
  const std::string_view title = bar.items[index].entry->title.view();
  DrawTitle(column, kMenuBarRow,
            title.substr(
                0, static_cast<std::size_t>(VisibleOnBar(column, static_cast<int>(title.size())))),
            BarTitleColor(index));
}

void DrawBarTitles(const Menu& bar) {
  SetColors(kBlack, kLightGray);
  ClearRegion(kMenuLeftColumn, kMenuBarRow, kMenuRightColumn, kMenuBarRow);
  for (int i = 0; i < bar.count; ++i) DrawBarTitle(bar, i);
}

void ShowPromptText(std::string_view text) {
  SetColors(kYellow, kBrown);
  ClearRegion(kMenuLeftColumn, kPromptRow, kMenuRightColumn, kPromptRow);
  WriteAt(kMenuLeftColumn, kPromptRow, text.substr(0, kMenuRightColumn - kMenuLeftColumn + 1));
}

void ShowDescription(const MenuEntry& entry) { ShowPromptText(entry.description.view()); }

// A taken title places the next pull-down under it: the box one column right
// of the title's position, its items in the title's column.
void TakeTitle(const MenuItem& item) { pullDownPosition = item.position; }

// The title that owns a column: the last one that starts at most `lead`
// columns to the right of it (the first title owns everything to its left).
int TitleAtColumn(const Menu& bar, int column, int lead) {
  // Relies on titles in ascending columns, as BuildMenu places them, and on at least one title.
  // With titles at 2, 12 and 22, column 11 belongs to the first for lead 0 and to the second for
  // lead 1.
  int index = 0;
  for (int i = 1; i < bar.count; ++i)
    if (BarColumn(bar.items[i]) - lead <= column) index = i;
  return index;
}

// Below the screen: GotoXY clamps it to the last row.
void ParkCursor() { GotoXY(1, 26); }

}  // namespace

// Fails only when the file cannot be opened. Entries are added to those already loaded. Lines
// before the first "#" belong to no entry and are dropped.
bool LoadMenuFile(std::string_view fileName) {
  TextFile file;
  if (!OpenText(file, fileName)) return false;
  Text<81> line;
  MenuEntry* entry = nullptr;  // the entry that takes the following lines
  MenuLine* lastLine = nullptr;
  while (ReadLine(file, line)) {
    std::string_view text = line.view();
    if (!text.empty() && text[0] == '#') {
      entry = NewRecord<MenuEntry>();
      lastLine = nullptr;
      if (entry == nullptr) continue;  // no room: the entry and its lines are skipped
      // Parsing must come before inserting, since the number decides the place in the list.
      ParseEntryLine(text.substr(1), *entry);
      InsertEntry(entry);
    } else if (entry != nullptr) {
      MenuLine* attached = NewRecord<MenuLine>();
      // Only this line is lost; lastLine still marks the end, so later lines join on behind it.
      if (attached == nullptr) continue;
      Assign(text, attached->text);
      if (lastLine == nullptr) entry->lines = attached;
      else lastLine->next = attached;
      lastLine = attached;
    }
    line = {};
  }
  CloseText(file);
  return true;
}

// Frees the lines of an entry before the entry that leads to them. The head ends as null, so a
// file can be loaded again.
void FreeMenus() {
  while (firstEntry != nullptr) {
    MenuEntry* entry = firstEntry;
    firstEntry = entry->next;
    while (entry->lines != nullptr) {
      MenuLine* attached = entry->lines;
      entry->lines = attached->next;
      DeleteRecord(attached);
    }
    DeleteRecord(entry);
  }
}

const MenuEntry* FirstMenuEntry() { return firstEntry; }

const MenuEntry* FindMenuEntry(int number) {
  for (const MenuEntry* entry = firstEntry; entry != nullptr; entry = entry->next)
    if (entry->number == number) return entry;
  return nullptr;
}

// The first character that is neither a blank nor a lower-case letter, so "eXit" gives X and a
// digit counts as well. A title without one gives 0, which means no hot key.
std::uint8_t TitleHotKey(std::string_view title) {
  for (char c : title)
    if (c != ' ' && !IsLowerLetter(c)) return static_cast<std::uint8_t>(c);
  return 0;
}

// Pieces that are no number or name no entry are skipped and take up no space on the bar. Items
// beyond kMaxMenuItems are left out.
Menu BuildMenu(std::string_view entryList) {
  Menu menu;
  int position = 0;
  while (!entryList.empty() && menu.count < kMaxMenuItems) {
    std::size_t comma = entryList.find(',');
    std::string_view piece = entryList.substr(0, comma);
    entryList = comma == std::string_view::npos ? std::string_view{} : entryList.substr(comma + 1);
    std::int16_t number = 0;
    // Just the first three characters of a piece count, so "1234" is read as 123.
    if (!ParseDecimal(piece.substr(0, 3), number)) continue;
    const MenuEntry* entry = FindMenuEntry(number);
    if (entry == nullptr) continue;
    MenuItem& item = menu.items[menu.count++];
    item.entry = entry;
    item.position = position;
    item.width = static_cast<int>(entry->title.view().size());
    item.hotKey = TitleHotKey(entry->title.view());
    // Two blank columns separate the titles: after a title of width 4 at position 0, the next one
    // starts at 6.
    position += item.width + 2;
    if (item.width > menu.widest) menu.widest = item.width;
  }
  return menu;
}

void UseMenuColors(bool monochrome) {
  highlightForeground = kWhite;
  highlightBackground = monochrome ? kBlack : kRed;
}

void ShowPrompt(int number) {
  const MenuEntry* entry = FindMenuEntry(number);
  if (entry == nullptr) return;
  noteCovers = false;
  SavedColors colors;
  ShowDescription(*entry);
  WriteAt(70, kPromptRow, "ESC : Menu");
}

void ShowPromptMessage(std::string_view text) {
  SavedColors colors;
  Assign(text, promptMessage);
  ShowPromptText(promptMessage.view());
}

void ShowPromptNote(std::string_view text) {
  if (!noteCovers) ActiveConsole().ReadCells(1, kPromptRow, underNote, kScreenColumns);
  noteCovers = true;
  SavedColors colors;
  ShowPromptText(text);
}

void RestorePrompt() {
  if (!noteCovers) return;
  ActiveConsole().WriteCells(1, kPromptRow, underNote, kScreenColumns);
  noteCovers = false;
}

void SetCurrentBar(std::string_view entryList) { Assign(entryList, currentBar); }

void DrawMenuBar(std::string_view entryList) {
  SavedColors colors;
  DrawBarTitles(BuildMenu(entryList));
}

std::uint8_t RunMenuBar(std::string_view entryList) {
  SetCurrentBar(entryList);
  Menu bar = BuildMenu(entryList);
  std::uint8_t result = 0;
  {
    const SavedScreen saved;
    SetColors(kYellow, kBrown);
    ClearRegion(kMenuLeftColumn, kPromptRow, kMenuRightColumn, kPromptRow);
    DrawBarTitles(bar);

    int current = 0;
    for (;;) {
      const MenuItem* item = bar.count > 0 ? &bar.items[current] : nullptr;
      if (!promptMessage.view().empty()) ShowPromptText(promptMessage.view());
      else if (item != nullptr) ShowDescription(*item->entry);
      if (item != nullptr) {
        RecolorCells(BarColumn(*item), kMenuBarRow, VisibleOnBar(BarColumn(*item), item->width),
                     highlightForeground, highlightBackground);
      }
      std::uint8_t key = ReadKey();
      promptMessage = {};
      bool extended = Input().extended;
      if (item != nullptr) DrawBarTitle(bar, current);
      if (!extended) {
        if (key == key::kEsc) {
          result = key::kEsc;
        } else if (key == key::kEnter) {
          result = item != nullptr ? item->hotKey : 0;
          if (item != nullptr) TakeTitle(*item);
        } else {
          result = key;
          for (int i = 0; i < bar.count; ++i)
            if (bar.items[i].hotKey != 0 && AsciiUpper(key) == bar.items[i].hotKey) {
              current = i;
              TakeTitle(bar.items[i]);
              break;
            }
        }
        break;
      }
      if (key == key::kLeft || key == key::kRight) {
        if (bar.count > 0)
          current = (current + (key == key::kLeft ? bar.count - 1 : 1)) % bar.count;
        continue;
      }
      if (key == key::kDown) {
        result = item != nullptr ? item->hotKey : 0;
        if (item != nullptr) TakeTitle(*item);
        Input().extended = false;  // the title's hot key is a character
      } else {
        result = key;
      }
      break;
    }
  }
  ParkCursor();

  InputState& input = Input();
  if (input.extended && result == key::kMouseClick && input.mouseClick) {
    if (input.mouseRow == kMenuBarRow && bar.count > 0) {
      // On the bar each title owns its columns up to the next title's start.
      const MenuItem& clicked = bar.items[TitleAtColumn(bar, input.mouseColumn, 0)];
      TakeTitle(clicked);
      result = clicked.hotKey;
      input.extended = false;
    } else {
      result = 0;
    }
  }
  return result;
}

std::uint8_t RunPullDown(std::string_view entryList) {
  DrawMenuBar(currentBar.view());
  Menu menu = BuildMenu(entryList);
  const int left = pullDownPosition + 1;
  const int itemColumn = left + 1;
  const int width = menu.widest;
  const int lastRow = kPullDownTopRow + menu.count - 1;

  std::uint8_t result = 0;
  {
    const SavedScreen saved;
    if (menu.count > 0) {
      SetColors(kDarkGray, kBlack);
      for (int row = kPullDownTopRow + 1; row <= lastRow + 1; ++row) {
        GotoXY(left + 1, row);
        WriteRepeated(static_cast<char>(kShadeCharacter), width + 3);
      }
      SetColors(kBlack, kLightGray);
      ClearRegion(left, kPullDownTopRow, left + width + 2, lastRow);
      for (int i = 0; i < menu.count; ++i)
        DrawTitle(itemColumn, kPullDownTopRow + i, menu.items[i].entry->title.view(), kBlack);
    }

    int current = 0;
    for (;;) {
      const MenuItem* item = menu.count > 0 ? &menu.items[current] : nullptr;
      const int row = kPullDownTopRow + current;
      if (item != nullptr) {
        ShowDescription(*item->entry);
        RecolorCells(itemColumn, row, width, highlightForeground, highlightBackground);
      }
      std::uint8_t key = ReadKey();
      bool extended = Input().extended;
      if (item != nullptr) {
        SetColors(kBlack, kLightGray);
        ClearRegion(itemColumn, row, itemColumn + width - 1, row);
        DrawTitle(itemColumn, row, item->entry->title.view(), kBlack);
      }
      if (extended && (key == key::kUp || key == key::kDown)) {
        if (menu.count > 0)
          current = (current + (key == key::kUp ? menu.count - 1 : 1)) % menu.count;
        continue;
      }
      if (!extended && key == key::kEnter) result = item != nullptr ? item->hotKey : 0;
      else result = key;
      break;
    }
  }
  ParkCursor();

  InputState& input = Input();
  if (input.extended && result == key::kMouseClick && input.mouseClick) {
    bool insideColumns = input.mouseColumn >= left && input.mouseColumn <= left + width + 2;
    bool onItemRow = input.mouseRow >= kPullDownTopRow && input.mouseRow <= lastRow;
    result = insideColumns && onItemRow ? menu.items[input.mouseRow - kPullDownTopRow].hotKey : 0;
    input.extended = result == 0;  // an item's hot key is a character
  }
  return result;
}

// Brings a typed letter to upper case and turns an Alt scan code into its letter, so both can be
// compared with a hot key.
std::uint8_t MenuItemOfKey(std::uint8_t code, bool extended) {
  return extended ? static_cast<std::uint8_t>(LetterOfAltScanCode(code)) : AsciiUpper(code);
}

std::uint8_t RunPullDownItem(std::string_view entryList) {
  // The flag is read in a separate statement because RunPullDown changes it; within one call the
  // order of the arguments would not be fixed.
  const std::uint8_t code = RunPullDown(entryList);
  return MenuItemOfKey(code, Input().extended);
}

// Each title owns its columns up to two before the next title's start.
std::uint8_t TitleUnderMouseColumn(int column, std::string_view entryList) {
  Menu bar = BuildMenu(entryList);
  if (bar.count == 0) return 0;
  int index = TitleAtColumn(bar, column, 1);
  // Not a mere lookup: it also moves the next pull-down under the title found.
  TakeTitle(bar.items[index]);
  return bar.items[index].hotKey;
}

void SetPullDownPosition(int position) { pullDownPosition = position; }
int PullDownPosition() { return pullDownPosition; }

}  // namespace pn
