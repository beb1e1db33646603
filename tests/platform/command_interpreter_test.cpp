/*
 * Runs DOS command lines through RunCommandLine and checks the files, the screen and the result
 * they leave. The file tests work on a temporary drive that the fixture sets up anew for each
 * test: they put files on it, run a line, then read back content and names through host paths. The
 * screen test uses a console in memory instead. A line that can't be carried out has to return
 * false and leave the drive as it was.
 */
#include "platform/command_interpreter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/dos.h"
#include "platform/memory_console.h"
#include "support/temp_drive.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

// A set compares without regard to the order in which the directory lists its entries, but keeps
// letter case, which the copy test relies on.
std::set<std::string> Names(const fs::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

class CommandInterpreterTest : public ::testing::Test {
 protected:
  testing::TempDrive drive;
};

TEST_F(CommandInterpreterTest, EchoWritesAndAppendsLines) {
  // This file is only here so that the directory PROG exists; redirection does not create
  // directories.
  drive.WriteFile("PROG/x", "");
  EXPECT_TRUE(RunCommandLine("ECHO /C > \\prog\\pn.cfg"));
  // Appends to the file made in lower case by the line before: names match in any case, and the
  // file keeps the spelling it was created with. Spaces around the text are dropped, and no space
  // is needed after the arrows.
  EXPECT_TRUE(RunCommandLine("echo   /D=C:\\PN\\DATA   >>\\PROG\\PN.CFG"));
  EXPECT_TRUE(RunCommandLine("Echo >> \\prog\\pn.cfg"));
  EXPECT_EQ(drive.ReadFile("PROG/pn.cfg"), "/C\r\n/D=C:\\PN\\DATA\r\nECHO is on\r\n");
  EXPECT_TRUE(RunCommandLine("ECHO again > \\prog\\pn.cfg"));
  EXPECT_EQ(drive.ReadFile("PROG/pn.cfg"), "again\r\n");
  // Appending to a file that doesn't exist creates it.
  EXPECT_TRUE(RunCommandLine("ECHO new >> NEW.TXT"));
  EXPECT_EQ(drive.ReadFile("NEW.TXT"), "new\r\n");
}

TEST_F(CommandInterpreterTest, LinesItCannotCarryOutDoNothing) {
  drive.WriteFile("KEEP.TXT", "kept");
  fs::permissions(drive.root() / "KEEP.TXT", fs::perms::owner_read);
  for (const char* line : {
           "ECHO x > KEEP.TXT",          // read-only, for every user
           "ECHO x > \\NONE\\OUT.TXT",   // no such directory
           "ECHO x | MORE",              // no pipes
           "ECHO x < IN.TXT > OUT.TXT",  // no input redirection
           "ECHO x >",                   // no file
           "ECHO x",                     // no screen output
           "DEL KEEP.TXT",               // unknown command
           "CLS now",
           "",
       })
    EXPECT_FALSE(RunCommandLine(line)) << line;
  // Also shows that no refused line created its output file, such as OUT.TXT in the line with
  // input redirection.
  EXPECT_EQ(Names(drive.root()), std::set<std::string>{"KEEP.TXT"});
  EXPECT_EQ(drive.ReadFile("KEEP.TXT"), "kept");
}

TEST_F(CommandInterpreterTest, ShellCharactersAreText) {
  // The host's current directory, where a real shell would have run the touch commands; the
  // drive's own root is checked separately.
  const fs::path here = fs::current_path();
  for (const char* line : {
           "echo a;touch ONE > OUT.TXT",
           "echo $(touch TWO) `touch THREE` >> OUT.TXT",
           "echo (touch FOUR) {touch FIVE} & touch SIX >> OUT.TXT",
       })
    EXPECT_TRUE(RunCommandLine(line)) << line;
  EXPECT_EQ(
      drive.ReadFile("OUT.TXT"),
      "a;touch ONE\r\n$(touch TWO) `touch THREE`\r\n(touch FOUR) {touch FIVE} & touch SIX\r\n");
  EXPECT_EQ(Names(drive.root()), std::set<std::string>{"OUT.TXT"});
  for (const char* name : {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX"})
    EXPECT_FALSE(fs::exists(here / name)) << name;
}

TEST_F(CommandInterpreterTest, CopyFillsTheCurrentDirectoryReplacingFilesOfTheSameName) {
  drive.WriteFile("PROG/pnmain", "program");
  // The execute bit is added so the test can see that a copy carries it along.
  fs::permissions(drive.root() / "PROG/pnmain", fs::perms::owner_exec, fs::perm_options::add);
  drive.WriteFile("PROG/PNL.men", "menus");
  drive.WriteFile("PROG/hlp/KEYS.DOC", "keys");  // a directory: not copied by *.*
  drive.WriteFile("PN/pnl.MEN", "old menus");
  drive.WriteFile("PN/MINE.TXT", "mine");
  // The targets "." and the names without a path below are taken from this directory.
  bool ok = dos::ChangeDirectory("\\PN");
  ASSERT_TRUE(ok);

  EXPECT_TRUE(RunCommandLine("COPY C:\\PROG\\*.* . "));
  // The replaced file keeps its old spelling, pnl.MEN, while its content comes from PNL.men.
  EXPECT_EQ(Names(drive.root() / "PN"), (std::set<std::string>{"pnmain", "pnl.MEN", "MINE.TXT"}));
  EXPECT_EQ(drive.ReadFile("PN/pnmain"), "program");
  EXPECT_NE(fs::status(drive.root() / "PN/pnmain").permissions() & fs::perms::owner_exec,
            fs::perms::none);
  EXPECT_EQ(drive.ReadFile("PN/pnl.MEN"), "menus");
  EXPECT_EQ(drive.ReadFile("PN/MINE.TXT"), "mine");

  // One file to a name, a directory's files, and nothing to copy.
  EXPECT_TRUE(RunCommandLine("copy \\PROG\\PNL.MEN COPY.MEN"));
  EXPECT_EQ(drive.ReadFile("PN/COPY.MEN"), "menus");
  ASSERT_TRUE(dos::MakeDirectory("HLP"));
  EXPECT_TRUE(RunCommandLine("COPY \\PROG\\HLP HLP"));
  EXPECT_EQ(drive.ReadFile("PN/HLP/KEYS.DOC"), "keys");
  EXPECT_FALSE(RunCommandLine("COPY \\PROG\\*.TXT ."));
  // The pattern matches two files and the target is no directory, so there is no single name to
  // copy them to.
  EXPECT_FALSE(RunCommandLine("COPY \\PROG\\*.* NOTADIR"));
  EXPECT_FALSE(RunCommandLine("COPY PNMAIN ."));  // onto itself
  EXPECT_EQ(drive.ReadFile("PN/pnmain"), "program");
}

// A copy cut short by a full disk leaves the old file under the target name
// and no partial one beside it.
TEST_F(CommandInterpreterTest, ACopyThatFailsPartWayLeavesTheTargetAsItWas) {
  // Large enough, at 262144 bytes, to need more than one write, so that allowing just one stops
  // the copy in the middle.
  drive.WriteFile("SRC/BIG.DAT", std::string(256 * 1024, 'x'));
  drive.WriteFile("DST/BIG.DAT", "old");
  ASSERT_TRUE(dos::ChangeDirectory("\\DST"));

  dos::FailWritesAfter(1);
  const bool copied = RunCommandLine("COPY \\SRC\\*.* .");
  // Lifted before the checks, as the second copy below has to succeed.
  dos::FailWritesAfter(-1);
  EXPECT_FALSE(copied);
  EXPECT_EQ(drive.ReadFile("DST/BIG.DAT"), "old");
  EXPECT_EQ(Names(drive.root() / "DST"), std::set<std::string>{"BIG.DAT"});

  EXPECT_TRUE(RunCommandLine("COPY \\SRC\\*.* ."));
  EXPECT_EQ(drive.ReadFile("DST/BIG.DAT"), std::string(256 * 1024, 'x'));
}

TEST(CommandInterpreterScreen, ClsBlanksTheScreenAndHomesTheCursor) {
  ScopedMemoryConsole console;
  // Character and colour both differ from the blank cell expected later, so clearing only one of
  // them would be noticed. Every position is filled, counting columns and rows from 1.
  const Cell red{'#', 0x4F};
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      console->WriteCells(column, row, &red, 1);
  // Moved away from the corner; otherwise the cursor checks could pass without CLS touching it.
  console->SetCursor(40, 12);
  EXPECT_TRUE(RunCommandLine("cls"));
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      ASSERT_EQ(console->CellAt(column, row), (Cell{' ', 0x07})) << column << ", " << row;
  EXPECT_EQ(console->CursorColumn(), 1);
  EXPECT_EQ(console->CursorRow(), 1);
}

}  // namespace
}  // namespace pn
