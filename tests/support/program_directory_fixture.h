// A test whose program runs in C:\PROG with its models in C:\DATA (the /D
// switch), starting on a new open model; what a test parks, switches and the
// open model are put back at its end. Files go into `drive` in SetUp.
#pragma once

#include <gtest/gtest.h>

#include "model/pncase.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "ui/block_stack.h"
#include "ui/directories.h"
#include "ui/switches.h"

namespace pn::testing {

class ProgramDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartScreenToolkit();
    ResetOpenModel("NEW");
    drive.WriteFile("PROG/keep.txt", "");
    bool ok = false;
    ChangeDir("\\PROG", ok);
    ASSERT_TRUE(ok);
    AddSwitch("/D=\\DATA");
  }
  void TearDown() override {
    ResetOpenModel("NEW");
    FreeSwitches();
    FreeBlocks();
  }

  TempDrive drive;
};

}  // namespace pn::testing
