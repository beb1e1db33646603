// The menu definition file on any bytes, then the bar and the pull-downs drawn
// from it on the in-memory console. Entries come out in ascending number
// order; the bar paints only its row; a pull-down shows its items' titles in
// their rows; Esc leaves the bar or a pull-down with 27 and the screen as it
// was found.
#include <string>
#include <vector>

#include "platform/memory_console.h"
#include "shell/menus.h"
#include "shell/screen_protocol.h"
#include "tests/fuzz/fuzz_support.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn {
namespace {

// The shell's pull-down lists, and one more made of the file's own entries.
constexpr std::string_view kPullDowns[] = {
    menu_entries::kFilePullDown,     menu_entries::kFactorsPullDown, menu_entries::kDataPullDown,
    menu_entries::kEvaluatePullDown, menu_entries::kPrintPullDown,   menu_entries::kSortPullDown};

MemoryConsole& Script() { return static_cast<MemoryConsole&>(ActiveConsole()); }

void CheckPullDown(std::string_view entryList) {
  const Menu menu = BuildMenu(entryList);
  DrawMenuBar(menu_entries::kMenuBar);
  const fuzz::Screen before = fuzz::Snapshot();
  const int itemColumn = PullDownPosition() + 2;
  Script()
      .Key(key::kDown, true)
      .Then([&](const MemoryConsole& c) {
        for (int i = 0; i < menu.count; ++i) {
          const std::string_view title = menu.items[i].entry->title.view();
          const int visible =
              std::min<int>(static_cast<int>(title.size()), kScreenColumns - itemColumn + 1);
          const int row = kPullDownTopRow + i;
          if (visible <= 0 || row > kScreenRows) continue;
          fuzz::Check(c.TextAt(itemColumn, row, visible) == title.substr(0, visible),
                      "a pull-down item's title", fuzz::Escaped(title));
        }
      })
      .Key(key::kUp, true)
      .Key(key::kDown, true)
      .Key(key::kEsc);
  const std::uint8_t result = RunPullDown(entryList);
  fuzz::Check(Script().ScriptDone(), "the pull-down did not take its keys");
  fuzz::Check(result == key::kEsc, "Esc did not leave the pull-down with 27");
  if (!(fuzz::Snapshot() == before))
    fuzz::Fail("the pull-down did not restore the screen",
               fuzz::Difference(before, fuzz::Snapshot()));
}

}  // namespace
}  // namespace pn

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pn;
  fuzz::SetUp();
  fuzz::NewConsole();
  fuzz::WriteFile("PNL.men", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::Check(LoadMenuFile("PNL.men"), "the menu file did not open");

  std::string ownList;
  int count = 0;
  for (const MenuEntry* entry = FirstMenuEntry(); entry != nullptr; entry = entry->next) {
    fuzz::Check(++count < 100000, "a cycle in the entry list");
    if (entry->next != nullptr)
      fuzz::Check(entry->number <= entry->next->number, "entries out of number order");
    if (count <= kMaxMenuItems) ownList += std::to_string(entry->number) + ",";
  }

  // The bar paints its own row only, and Esc leaves it as it found the screen.
  SetColors(kLightGray, kBlack);
  ClearRegion(1, 1, kScreenColumns, kScreenRows);
  const fuzz::Screen blank = fuzz::Snapshot();
  DrawMenuBar(menu_entries::kMenuBar);
  const std::string outside = fuzz::DifferenceOutside(blank, fuzz::Snapshot(), kMenuLeftColumn,
                                                      kMenuBarRow, kMenuRightColumn, kMenuBarRow);
  fuzz::Check(outside.empty(), "the menu bar painted outside its row", outside);
  const fuzz::Screen withBar = fuzz::Snapshot();
  Script().Key(key::kRight, true).Key(key::kRight, true).Key(key::kLeft, true).Key(key::kEsc);
  fuzz::Check(RunMenuBar(menu_entries::kMenuBar) == key::kEsc, "Esc did not leave the bar with 27");
  if (!(fuzz::Snapshot() == withBar))
    fuzz::Fail("the bar did not restore the screen", fuzz::Difference(withBar, fuzz::Snapshot()));

  for (std::string_view list : kPullDowns) CheckPullDown(list);
  CheckPullDown(ownList);
  SetPullDownPosition(0);
  FreeMenus();
  return 0;
}
