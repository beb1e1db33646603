/*
 * Tests how switches from pn.cfg on a temporary drive become settings: data path, monochrome,
 * shaded panels and accent colours. Switches are shared state, filled by AddSwitch and
 * ReadConfiguration, so a test sets up its sources first, reads once, then queries.
 */
#include "shell/config.h"

#include <gtest/gtest.h>

#include <array>

#include "support/temp_drive.h"
#include "ui/colors.h"
#include "ui/strings.h"
#include "ui/switches.h"

namespace pn {
namespace {

class ConfigTest : public ::testing::Test {
 protected:
  // Switches outlive a test body; left in place, one test's D or M would still answer in the next.
  void TearDown() override { FreeSwitches(); }
  testing::TempDrive drive;
};

TEST_F(ConfigTest, CommandLineWinsAndTheFileSelectsMonochromeAndShadedPanels) {
  AddSwitch("/D=X:\\MINE");  // as collected from the command line
  drive.WriteFile("pn.cfg", "/C\r\n/d=C:\\PN\\DATA \r\n/m\r\n/VERBOSE=2\r\n/PF=LPT1\r\n");
  EXPECT_TRUE(ReadConfiguration());
  std::array<char, 65> path{};
  ASSERT_TRUE(GetSwitch("D", path));
  EXPECT_EQ(TextOf(path), "X:\\MINE");
  EXPECT_TRUE(MonochromeSwitch());
  EXPECT_TRUE(ShadedPanelsSwitch());
  EXPECT_EQ(AccentColors().foreground, 0);
  EXPECT_EQ(AccentColors().background, 7);
}

TEST_F(ConfigTest, LinuxLineEndsReadAsCrLf) {
  drive.WriteFile("pn.cfg", "/D=C:\\PN\\DATA\n/M\n");
  EXPECT_TRUE(ReadConfiguration());
  std::array<char, 65> path{};
  ASSERT_TRUE(GetSwitch("D", path));
  EXPECT_EQ(TextOf(path), "C:\\PN\\DATA");
  EXPECT_TRUE(MonochromeSwitch());
}

TEST_F(ConfigTest, WithoutAFileEverythingTakesItsDefault) {
  EXPECT_FALSE(ReadConfiguration());
  EXPECT_FALSE(MonochromeSwitch());
  EXPECT_FALSE(ShadedPanelsSwitch());
  EXPECT_EQ(AccentColors().foreground, 15);
  EXPECT_EQ(AccentColors().background, 4);
}

TEST_F(ConfigTest, AKeyOnlyCountsAsAWhole) {
  // Neither later line defines D: one has a blank after the slash, the other has no slash.
  drive.WriteFile("pn.cfg", "/MONO\r\n/ D=x\r\nD=y\r\n");
  EXPECT_TRUE(ReadConfiguration());
  EXPECT_FALSE(MonochromeSwitch());  // stored as MON
  EXPECT_FALSE(GetSwitch("D", {}));
}

}  // namespace
}  // namespace pn
