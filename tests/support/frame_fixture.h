// The fixture of the frame and goal screen tests: the toolkit started, framed
// panels, no hot key pending, a new open model and a blank white-on-black
// screen on a fresh memory console.
#pragma once

#include <gtest/gtest.h>

#include "model/pncase.h"
#include "platform/memory_console.h"
#include "shell/frame.h"
#include "shell/hot_keys.h"
#include "support/screen_toolkit.h"
#include "ui/block_stack.h"
#include "ui/colors.h"
#include "ui/screen.h"

namespace pn::testing {

class FrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    StartScreenToolkit();
    UsePanelStyle(false, false);
    ResetHotKeys();
    ResetOpenModel("NEW");
    SetColors(kWhite, kBlack);
    ClearRegion(1, 1, 80, 25);
  }
  void TearDown() override {
    ResetOpenModel("NEW");
    UsePanelStyle(false, false);
    FreeBlocks();
  }

  ScopedMemoryConsole console;
};

}  // namespace pn::testing
