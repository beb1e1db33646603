#include "model/backup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/model.h"
#include "model/pncase.h"
#include "platform/dos.h"
#include "platform/key_codes.h"
#include "platform/memory_console.h"
#include "shell/menus.h"
#include "support/sample_models.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "ui/block_stack.h"
#include "ui/directories.h"
#include "ui/switches.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::StartScreenToolkit();
    ResetOpenModel("NEW");
    car = testing::FileBytes(testing::SampleModelFile("CAR.PNM"));
    ASSERT_FALSE(car.empty());
    drive.WriteFile("PN/DATA/CAR.PNM", car);
    drive.WriteFile("PN/DATA/JOB.PNM", testing::FileBytes(testing::SampleModelFile("JOB.PNM")));
    drive.WriteFile("PN/pn.cfg", "");
    bool ok = false;
    ChangeDir("\\PN", ok);
    ASSERT_TRUE(ok);
    AddSwitch("/D=C:\\PN\\DATA");
    console->Key(key::kEsc);
    NewModel();  // a model of no file, as at start-up
  }
  void TearDown() override {
    ResetOpenModel("NEW");
    FreeSwitches();
    FreeBlocks();
  }

  void Open(int down) {
    for (int i = 0; i < down; ++i) console->Key(key::kDown, true);
    console->Key(key::kEnter);
    ASSERT_TRUE(LoadModel());
  }
  std::string Prompt() { return Trimmed(console->TextAt(2, 2, 78)); }
  static std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // A line of the message box, without the blanks that centre it.
  static std::string BoxLine(const MemoryConsole& c, int row) {
    const std::string text = Trimmed(c.TextAt(21, row, 39));
    return text.substr(std::min(text.size(), text.find_first_not_of(' ')));
  }
  static std::string Here() { return std::string(1, GetDrive()) + ":" + dos::CurrentDirectory(0); }
  static std::string Title() { return Trimmed(std::string(OpenModel().title.view())); }

  testing::TempDrive drive;
  ScopedMemoryConsole console;
  std::string car;
};

TEST_F(BackupTest, BackupThenRestoreBringsBackTheFileOverAChangedModel) {
  Open(0);
  const std::string title = Title();
  EXPECT_EQ(BackupDirectoryName(), "C:\\PN\\BACKUP");  // beside the data directory
  BackupModel();
  EXPECT_EQ(drive.ReadFile("PN/BACKUP/CAR.PNM"), car);
  EXPECT_EQ(Prompt(), "CAR.PNM backed up to C:\\PN\\BACKUP");
  EXPECT_EQ(Here(), "C:\\PN");

  // The model changes and is saved over its file.
  SetField(OpenModel().title, "A changed car");
  ASSERT_TRUE(SaveModel());
  ASSERT_NE(drive.ReadFile("PN/DATA/CAR.PNM"), car);

  std::string picker, question;
  console->Then([&](const MemoryConsole& c) { picker = c.Region(4, 4, 40, 6); })
      .Key(key::kEnter)
      .Then([&](const MemoryConsole& c) { question = BoxLine(c, 13); })
      .Text("y");
  RestoreModel();
  EXPECT_EQ(picker,
            "┌[Restore Model]─────────────────────\n"
            "│CAR      : Choosing a family car    \n"
            "│                                    ");
  EXPECT_EQ(question, "Replace CAR (Y/N)?");
  EXPECT_EQ(drive.ReadFile("PN/DATA/CAR.PNM"), car);
  // The open model was that file: it is the restored one now, unchanged.
  EXPECT_EQ(Title(), title);
  EXPECT_FALSE(ModelChanged());
  EXPECT_EQ(Prompt(), "Restored CAR.PNM from C:\\PN\\BACKUP to C:\\PN\\DATA");
  EXPECT_EQ(Here(), "C:\\PN");
}

TEST_F(BackupTest, RestoreOverUnsavedChangesSaysSoAndNoKeepsBoth) {
  Open(0);
  BackupModel();
  SetField(OpenModel().title, "Not saved");
  std::string warning;
  console->Key(key::kEnter)
      .Then([&](const MemoryConsole& c) { warning = BoxLine(c, 12); })
      .Click(40, 13);  // a click inside the box is no answer
  RestoreModel();
  EXPECT_EQ(warning, "The open model has changes that");
  EXPECT_EQ(Title(), "Not saved");
  EXPECT_TRUE(ModelChanged());

  // A backup of a model that is not open, and not in the data directory any
  // more, comes back without a question; the open model stays.
  Open(1);
  BackupModel();
  Open(0);
  fs::remove(drive.root() / "PN" / "DATA" / "JOB.PNM");
  console->Key(key::kDown, true).Key(key::kEnter);
  RestoreModel();
  EXPECT_TRUE(console->ScriptDone());
  EXPECT_EQ(drive.ReadFile("PN/DATA/JOB.PNM"),
            testing::FileBytes(testing::SampleModelFile("JOB.PNM")));
  EXPECT_EQ(Title(), "Choosing a family car");
}

TEST_F(BackupTest, TheBackupSwitchNamesTheDirectoryWhichIsMadeWithItsParents) {
  const fs::path outside = drive.root().string() + "-backups";
  FreeSwitches();
  AddSwitch("/D=C:\\PN\\DATA");
  AddSwitch("/B=" + (outside / "models" / "old").string());
  Open(0);
  BackupModel();
  EXPECT_EQ(testing::FileBytes(outside / "models" / "old" / "CAR.PNM"), car);
  EXPECT_EQ(Prompt().substr(0, 21), "CAR.PNM backed up to ");
  fs::remove_all(outside);
}

TEST_F(BackupTest, NothingToBackUpOrRestoreSaysWhy) {
  std::string box;
  auto read = [&](const MemoryConsole& c) { box = BoxLine(c, 12); };
  console->Then(read).Key(key::kEnter);
  BackupModel();  // a new model has no file
  EXPECT_EQ(box, "The model has no file yet:");
  EXPECT_FALSE(fs::exists(drive.root() / "PN" / "BACKUP"));

  console->Then(read).Key(key::kEnter);
  RestoreModel();
  EXPECT_EQ(box, "There are no backups yet in");
  EXPECT_TRUE(console->ScriptDone());
  EXPECT_EQ(Here(), "C:\\PN");

  // A file that cannot be written: the old backup stays.
  Open(0);
  BackupModel();
  fs::permissions(drive.root() / "PN" / "BACKUP" / "CAR.PNM", fs::perms::owner_read);
  SetField(OpenModel().title, "Changed");
  ASSERT_TRUE(SaveModel());
  console->Then(read).Key(key::kEnter);
  BackupModel();
  EXPECT_EQ(box, "The backup could not be written:");
  EXPECT_EQ(drive.ReadFile("PN/BACKUP/CAR.PNM"), car);
}

}  // namespace
}  // namespace pn
