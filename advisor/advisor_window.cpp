#include "advisor/advisor_window.h"

#include <chrono>
#include <cstdint>

#include "advisor/analysis.h"
#include "platform/console.h"
#include "shell/frame.h"
#include "shell/screen_protocol.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "ui/screen.h"

namespace pn {

namespace {

// How often the moving indicator is sent to the display while a run works.
constexpr auto kProgressInterval = std::chrono::milliseconds{50};
constexpr std::uint32_t kAdvancesPerClockCheck = 256;

// The indicator of the wait box; nothing of it survives a run.
struct WaitBox {
  int position = 0;
  bool toggle = false;
  bool shown = false;  // the box is on screen
  std::uint32_t advances = 0;
  std::chrono::steady_clock::time_point lastPresented{};
};

WaitBox waitBox;

// The engine's progress, shown in the wait box once the checks begin.
class WaitBoxProgress : public AdviceProgress {
 public:
  void ChecksBegin() override { showWaitBox(); }
  void Step() override { advanceProgress(); }
};

}  // namespace

void showWaitBox() {
  SetColors(kDarkGray, kBlack);
  for (int row = 12; row <= 16; ++row) {
    GotoXY(21, row);
    WriteRepeated('\xB0', 61 - 21 + 1);
  }
  SetColors(kWhite, kRed);
  ClearRegion(20, 11, 60, 15);
  DrawFrame(20, 11, 60, 15);
  WriteAt(33, 12, "Analysing Data");
  WriteAt(33, 14, "  Please Wait");
  SetColors(kWhite, kBlack);
  for (int pair = 0; pair < 12; ++pair) WriteAt(28 + 2 * pair, 13, "\xDC\xDF");
  waitBox.position = 0;
  waitBox.toggle = false;
  waitBox.shown = true;
  ActiveConsole().Present();
  waitBox.lastPresented = std::chrono::steady_clock::now();
}

void advanceProgress() {
  if (waitBox.shown) {
    SetColors(kWhite, kBlack);
    WriteAt(28 + waitBox.position, 13, waitBox.toggle ? "\xDF" : "\xDC");
    // The display only sees what is presented; the run itself never waits.
    if (++waitBox.advances % kAdvancesPerClockCheck == 0) {
      const auto now = std::chrono::steady_clock::now();
      if (now - waitBox.lastPresented >= kProgressInterval) {
        ActiveConsole().Present();
        waitBox.lastPresented = now;
      }
    }
  }
  waitBox.position = (waitBox.position + 1) % 25;
  waitBox.toggle = !waitBox.toggle;
}

void showAdvice(RowList& advice) {
  constexpr int kWindowTop = 6;
  // A click anywhere above the window closes it.
  constexpr AreaCells kAboveTheWindow{1, 1, kScreenColumns, kWindowTop - 1, {}};
  SetColors(kYellow, kLightGray);
  WriteAt(33, kWindowTop - 1, " PND ADVISOR ");
  SetColors(kWhite, kLightGray);
  DrawScrollFrame(1, kWindowTop, 78, 25, 0);
  ListBox box;
  box.rows = advice;
  box.values = advice;
  InitListBox(box, 2, kWindowTop + 1, 77, 24);
  SetListColors(box, kYellow, kLightGray, kWhite, kBlack);
  box.showThumb = true;
  for (;;) {
    const std::uint8_t key = RunListBox(box);
    const InputState& input = Input();
    if (key == key::kF1 && input.extended) {
      ShowHelpBox(help_topic::kAdvisor);  // gives the window back as it was
      continue;
    }
    if (key == key::kEsc && !input.extended) break;
    if (input.mouseClick && ClickedOn(kAboveTheWindow)) break;
  }
}

void runAdvisor() {
  waitBox = WaitBox{};
  {
    const SavedScreen saved;
    RowList advice;
    InitList(advice);
    WaitBoxProgress progress;
    writeAdviceAsShown(advice, progress);
    showAdvice(advice);
    FreeList(advice);
  }
  waitBox = WaitBox{};
}

}  // namespace pn
