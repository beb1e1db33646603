// The menu definition file and the menus built from it: the numbered entries,
// the prompt line (row 2), the menu bar (row 3) and the pull-downs (from row 4).
//
// Menus are given as lists of entry numbers ("31,30,2"); an entry number the
// file lacks simply leaves its title or item out.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/strings.h"

namespace pn {

struct MenuLine {
  Text<80> text;
  MenuLine* next = nullptr;
};

struct MenuEntry {
  std::int16_t number = 0;
  Text<25> title;
  Text<80> description;
  MenuLine* lines = nullptr;  // attached text lines, in file order
  MenuEntry* next = nullptr;  // ascending number
};

// Layout of the menu area.
constexpr int kMenuLeftColumn = 2;
constexpr int kMenuRightColumn = 79;
constexpr int kPromptRow = 2;
constexpr int kMenuBarRow = 3;
constexpr int kPullDownTopRow = 4;
constexpr int kMaxMenuItems = 13;

// Reads the file into the entry list (added to what is there); FALSE only when
// it cannot be opened.
bool LoadMenuFile(std::string_view fileName);
void FreeMenus();  // exit action
const MenuEntry* FirstMenuEntry();
const MenuEntry* FindMenuEntry(int number);

// The first character of a title that is neither a blank nor a lower-case
// letter; 0 when there is none.
std::uint8_t TitleHotKey(std::string_view title);

// One item of a built menu: `position` counts from 0 at the menu's first
// column and grows by the title's length plus 2.
struct MenuItem {
  const MenuEntry* entry = nullptr;
  int position = 0;
  int width = 0;
  std::uint8_t hotKey = 0;
};
struct Menu {
  MenuItem items[kMaxMenuItems];
  int count = 0;
  int widest = 0;
};
Menu BuildMenu(std::string_view entryList);

// Highlight colours: white on red, or white on black with the monochrome switch.
void UseMenuColors(bool monochrome);

// Clears the prompt line and shows entry n's description with "ESC : Menu";
// nothing when the file has no entry n.
void ShowPrompt(int number);
// A word on the prompt line in place of what it shows (why a key was
// refused); RestorePrompt puts back what the first of such words covered.
void ShowPromptNote(std::string_view text);
void RestorePrompt();

// What a command did ("CAR.PNM backed up to C:\PN\BACKUP"), on the prompt
// line at once and again by the next run of the menu bar, in place of its
// first title's description, until a key is read there.
void ShowPromptMessage(std::string_view text);

// The current bar list, redrawn by every pull-down.
void SetCurrentBar(std::string_view entryList);
void DrawMenuBar(std::string_view entryList);

// Runs the bar: Esc gives 27, Enter / Down the current title's hot key, other
// characters themselves, extended keys their scan code; a click gives the hot
// key of the title under it on the bar row and 0 elsewhere. The extended flag
// tells scan codes apart: it is clear for every hot key given back.
std::uint8_t RunMenuBar(std::string_view entryList);

// Runs a pull-down under the remembered title position: Esc 27, Enter the item's
// hot key, other characters themselves, extended keys but Up / Down their scan
// code; a click gives the hot key of the item under it, 0 outside the box. The
// extended flag is clear for every hot key given back.
std::uint8_t RunPullDown(std::string_view entryList);

// The item a key from the menu bar or a pull-down names: a character as
// typed (letters in capitals), Alt+letter as its letter, and 0 for any other
// extended key. A character never passes for the scan code of the same
// number nor a scan code for a character ("1" is not Alt+N, F10 not "D").
std::uint8_t MenuItemOfKey(std::uint8_t code, bool extended);
// RunPullDown's answer as such an item.
std::uint8_t RunPullDownItem(std::string_view entryList);

// The hot key of the bar title that covers a mouse column (each title owns its
// columns up to two before the next title's start); that title becomes the
// current one and its position is remembered for the next pull-down.
std::uint8_t TitleUnderMouseColumn(int column, std::string_view entryList);

// The next pull-down's left column is this position plus 1.
void SetPullDownPosition(int position);
int PullDownPosition();

}  // namespace pn
