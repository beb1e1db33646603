/*
 * Checks how switches get into the list from a file, the command line or AddSwitch, and what
 * GetSwitch then answers for a key. The switch list and the command line outlive a single test, so
 * the fixture clears them between tests. Where a key comes twice the first one added wins, so the
 * order in which a test reads its sources decides what it expects.
 */
#include "ui/switches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/dos.h"
#include "platform/memory.h"
#include "support/temp_drive.h"

namespace pn {
namespace {

class SwitchesTest : public ::testing::Test {
 protected:
  void SetUp() override { FreeSwitches(); }
  // Runs while drive still exists, so a file handle left open is noticed before the drive goes
  // away.
  void TearDown() override {
    FreeSwitches();
    SetCommandLine(0, nullptr);
    EXPECT_EQ(dos::OpenFileCount(), 0);
  }

  testing::TempDrive drive;
};

std::string TextBefore(const std::vector<char>& buffer) {
  return {buffer.data(),
          static_cast<std::size_t>(std::find(buffer.begin(), buffer.end(), '\0') - buffer.begin())};
}

std::string SwitchValue(std::string_view key) {
  // Holds 80 characters and a NUL. The x filling shows up a missing NUL, because TextBefore would
  // run on into it.
  std::vector<char> value(81, 'x');
  if (!GetSwitch(key, value)) return "<absent>";
  return TextBefore(value);
}

TEST_F(SwitchesTest, SwitchKeysValuesAndFirstWins) {
  // Keys count to three characters: /VERBOSE=2 answers to VER but not to VERBOSE, and /MONO to MON
  // but not to MO. A switch with no value, or with nothing after its =, reads as ON.
  drive.WriteFile("pn.cfg",
                  "; a comment\r\n"
                  "\r\n"
                  "/ D=ignored\r\n"
                  "/D=A:\r\n"
                  "/d=B:\r\n"
                  "/m\r\n"
                  "/VERBOSE=2\r\n"
                  "/MONO\r\n"
                  "/E=\r\n"
                  "/P=C:\\PN\\DATA \r\n"
                  "/Q=a=b\r\n"
                  "/" +
                      std::string(100, 'L') + "\r\n");
  ASSERT_TRUE(ReadSwitchFile("PN.CFG"));
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {"D", "A:"},      {"d", "A:"},
      {"M", "ON"},      {"VER", "2"},
      {"ver", "2"},     {"VERBOSE", "<absent>"},
      {"MON", "ON"},    {"MO", "<absent>"},
      {"E", "ON"},      {"P", "C:\\PN\\DATA "},
      {"Q", "a=b"},     {"LLL", "ON"},
      {"", "<absent>"}, {"X", "<absent>"},
  };
  for (const Case& c : cases) EXPECT_EQ(SwitchValue(c.key), c.value) << "key " << c.key;

  EXPECT_FALSE(ReadSwitchFile("NONE.CFG"));
  EXPECT_EQ(SwitchValue("D"), "A:");  // what was read stays
}

TEST_F(SwitchesTest, CommandLineSwitchesComeFirstAndAreCutTo80) {
  // The cut counts the whole argument: "/L=" takes 3 of the 80 characters, which leaves 77 of the
  // 100 v's.
  const std::string longArgument = "/L=" + std::string(100, 'v');
  const char* argv[] = {"pnmain", "/D=C:", "plain", longArgument.c_str(), "/VER"};
  SetCommandLine(5, argv);
  ReadCommandSwitches();
  drive.WriteFile("pn.cfg", "/D=A:\r\n/C\r\n");
  ASSERT_TRUE(ReadSwitchFile("pn.cfg"));
  EXPECT_EQ(SwitchValue("D"), "C:");
  EXPECT_EQ(SwitchValue("C"), "ON");
  EXPECT_EQ(SwitchValue("VER"), "ON");
  EXPECT_EQ(SwitchValue("L"), std::string(77, 'v'));
}

TEST_F(SwitchesTest, GetSwitchCutsToTheBuffer) {
  AddSwitch("/D=ABCDEF");
  char value[4];
  ASSERT_TRUE(GetSwitch("D", value));
  EXPECT_EQ(std::string(value, 4), "ABCD");  // full: no NUL
  char roomy[8] = "zzzzzzz";
  ASSERT_TRUE(GetSwitch("D", roomy));
  EXPECT_STREQ(roomy, "ABCDEF");
  EXPECT_TRUE(GetSwitch("D", {}));  // presence only
  char cleared[4] = "old";
  EXPECT_FALSE(GetSwitch("Z", cleared));
  EXPECT_STREQ(cleared, "");
}

TEST_F(SwitchesTest, AddSwitchNeedsMemoryAndFreeGivesItBack) {
  {
    // 4 + 12 = 16 bytes are too few for this switch, so it must be missing afterwards.
    ScopedMemoryBudget budget(std::string_view("/A=1").size() + 12);
    AddSwitch("/A=1");
  }
  EXPECT_EQ(SwitchValue("A"), "<absent>");
  {
    ScopedMemoryBudget budget(4096);
    AddSwitch("/A=1");
    AddSwitch("/B");
    ASSERT_EQ(SwitchValue("A"), "1");
    FreeSwitches();
    EXPECT_EQ(SwitchValue("A"), "<absent>");
    EXPECT_TRUE(MemoryAvailable(4096));  // everything given back
  }
  {
    // Room for the record but not for its value: nothing stays behind.
    const std::string text = "/LONG=" + std::string(80, 'x');
    // 86 + 13 = 99 bytes. If AddSwitch kept the record after failing on the value, the check for
    // 99 free bytes below would fail.
    ScopedMemoryBudget budget(text.size() + 13);
    AddSwitch(text);
    EXPECT_EQ(SwitchValue("LON"), "<absent>");
    EXPECT_TRUE(MemoryAvailable(text.size() + 13));
  }
}

}  // namespace
}  // namespace pn
