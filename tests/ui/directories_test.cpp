/*
 * Selects drives and directories on a temporary drive C, and checks that a failed change reports
 * false and that paths start at the root, without a drive letter.
 */
#include "ui/directories.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_drive.h"

namespace pn {
namespace {

TEST(Directories, DrivesAndDirectories) {
  testing::TempDrive drive;
  drive.WriteFile("pn/data/x.pnm", "");
  EXPECT_EQ(GetDrive(), 'C');
  bool ok = false;
  SelectDrive('c', ok);
  EXPECT_TRUE(ok);
  SelectDrive('A', ok);  // below the drive count, but not there
  EXPECT_FALSE(ok);
  SelectDrive('Q', ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(GetDrive(), 'C');

  char path[65] = "junk";
  GetDir('C', path);
  EXPECT_STREQ(path, "\\");
  ChangeDir("\\PN\\DATA", ok);
  EXPECT_TRUE(ok);
  GetDir('C', path);
  EXPECT_STREQ(path, "\\pn\\data");
  ChangeDir("\\NOWHERE", ok);
  EXPECT_FALSE(ok);
  char small[4];
  GetDir('c', small);
  // The path is cut to 4 characters, leaving no terminator, so it is compared by length.
  EXPECT_EQ(std::string(small, 4), "\\pn\\");
  GetDir('Q', path);
  EXPECT_STREQ(path, "");
}

}  // namespace
}  // namespace pn
