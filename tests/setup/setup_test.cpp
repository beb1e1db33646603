#include "setup/setup.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/memory_console.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "ui/block_stack.h"
#include "ui/directories.h"
#include "ui/entry_field.h"
#include "ui/input.h"
#include "ui/screen.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kCtrlY = 25;  // deletes to the end of a field
const std::string kDefaultConfiguration = "/C\r\n/D=C:\\PN\\DATA\r\n/PF=LPT1\r\n";

// The distribution on D: (made current, as the setup is started there) and
// an empty target drive C:.
class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dist.WriteFile("PROG/pnmain", "program");
    fs::permissions(dist.root() / "PROG/pnmain", fs::perms::owner_exec, fs::perm_options::add);
    dist.WriteFile("PROG/PNL.men", "menus");
    dist.WriteFile("PROG/pn.cfg", "old");
    dist.WriteFile("PROG/hlp/000INDEX.DOC", "index");
    dist.WriteFile("PROG/hlp/KEYS.DOC", "keys");
    dist.WriteFile("DATA/CAR.PNM", "car");
    dist.WriteFile("DATA/JOB.PNM", "job");
    dist.WriteFile("README.TXT", testing::Crlf("First line of the read-me\nSecond line\n"));
    ASSERT_TRUE(dos::MapDrive('C', target.root()));
    testing::StartScreenToolkit();
    Input().mousePresent = false;  // the setup never asks for a mouse
  }
  void TearDown() override { FreeBlocks(); }

  // Runs the whole program on the scripted keys (which must end it).
  void Run() {
    RunSetup();
    EXPECT_TRUE(console->ScriptDone());
  }
  std::string Configuration() const { return dist.ReadFile("PROG/pn.cfg"); }
  bool Installed(const std::string& path) const { return fs::exists(target.root() / path); }
  static std::string Here() { return std::string(1, GetDrive()) + ":" + dos::CurrentDirectory(0); }

  testing::TempDrive target{'C'};
  testing::TempDrive dist{'D'};  // replaces the drive table: C: is mapped again in SetUp
  ScopedMemoryConsole console;
};

struct Placed {
  int column, row;
  std::string text;
  std::uint8_t foreground, background;
};

void ExpectPlaced(const MemoryConsole& c, const std::vector<Placed>& texts) {
  for (const Placed& p : texts) {
    EXPECT_EQ(c.TextAt(p.column, p.row, static_cast<int>(p.text.size())), p.text)
        << "at (" << p.column << ", " << p.row << ")\n"
        << c.Dump();
    for (int i = 0; i < static_cast<int>(p.text.size()); ++i) {
      EXPECT_EQ(c.Foreground(p.column + i, p.row), p.foreground)
          << p.text << " at column " << p.column + i;
      EXPECT_EQ(c.Background(p.column + i, p.row), p.background)
          << p.text << " at column " << p.column + i;
    }
  }
}

std::string Spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

TEST_F(SetupTest, StartShowsTheMainScreenRewritesTheConfigurationAndEscEnds) {
  console->Then([this](const MemoryConsole& c) {
    EXPECT_EQ(Configuration(), kDefaultConfiguration);
    ExpectPlaced(c, {
                        {1, 1, "Pondera Setup Program" + Spaces(59), kBlue, kCyan},
                        {1, 25, "ESC to Exit Setup Program", kBlue, kCyan},
                        {40, 4, "\xDA" + std::string(38, '\xC4') + "\xBF", kYellow, kBlue},
                        {40, 20, "\xC0" + std::string(38, '\xC4') + "\xD9", kYellow, kBlue},
                        {41, 5, " Help" + Spaces(33), kYellow, kBlue},
                        {42, 7, "Settings", kYellow, kBlue},
                        {42, 8, "    Set Monitor Type and Program and", kYellow, kBlue},
                        {42, 9, "    Data Directories", kYellow, kBlue},
                        {42, 11, "Install", kYellow, kBlue},
                        {42, 12, "    Copy Program to your Hard Drive", kYellow, kBlue},
                        {42, 14, "Sample Models", kYellow, kBlue},
                        {42, 15, "    Copy Sample Models to your Hard", kYellow, kBlue},
                        {42, 16, "    Drive", kYellow, kBlue},
                        {42, 18, "Read Me", kYellow, kBlue},
                        {42, 19, "    Information not in the manual", kYellow, kBlue},
                        {2, 15, Spaces(35), kYellow, kBlue},
                        {2, 16, " Current Settings" + Spaces(18), kYellow, kBlue},
                        {2, 17, "   Monitor      : ", kYellow, kBlue},
                        {20, 17, "COLOR", kWhite, kBlue},
                        {2, 18, "   Program Path : ", kYellow, kBlue},
                        {20, 18, "C:\\PN" + Spaces(11), kWhite, kBlue},
                        {2, 19, "   Data Path    : ", kYellow, kBlue},
                        {20, 19, "C:\\PN\\DATA" + Spaces(6), kWhite, kBlue},
                        {5, 3, "\xDA" + std::string(29, '\xC4') + "\xBF", kYellow, kBlue},
                        {5, 9, "\xC0" + std::string(29, '\xC4') + "\xD9", kYellow, kBlue},
                        {5, 4, "\xB3", kYellow, kBlue},
                        {35, 8, "\xB3", kYellow, kBlue},
                        {6, 4, "Change Settings" + Spaces(14), kLightBlue, kLightGray},
                        {6, 5, "Install" + Spaces(22), kWhite, kBlue},
                        {6, 6, "Sample Models" + Spaces(16), kWhite, kBlue},
                        {6, 7, "Read Me File" + Spaces(17), kWhite, kBlue},
                        {6, 8, Spaces(29), kWhite, kBlue},
                    });
  });
  console->Key(key::kEsc);
  Run();
  // The end: the screen cleared and the starting directory current.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(console->RowText(row), Spaces(80));
  EXPECT_EQ(console->Attribute(40, 12), 0x07);
  EXPECT_EQ(Here(), "D:\\");
  EXPECT_FALSE(Installed("PN"));
}

TEST_F(SetupTest, SettingsAreEditedCleanedShownAndWritten) {
  console->Key(key::kEnter).Then([](const MemoryConsole& c) {
    ExpectPlaced(c, {
                        {1, 25, Spaces(25), kWhite, kCyan},
                        {10, 10, "\xDA" + std::string(59, '\xC4') + "\xBF", kWhite, kBlue},
                        {10, 20, "\xC0" + std::string(59, '\xC4') + "\xD9", kWhite, kBlue},
                        {11, 11, " Pondera Settings", kWhite, kBlue},
                        {11, 13, " Colour (Yes/No)  : ", kWhite, kBlue},
                        {11, 15, " Drive Letter     : ", kWhite, kBlue},
                        {11, 16, " Program Path     : ", kWhite, kBlue},
                        {11, 17, " Data Path        : ", kWhite, kBlue},
                        {11, 19, " ESC to return to menu", kWhite, kBlue},
                        {31, 13, "YES" + Spaces(6), kYellow, kCyan},
                        {31, 15, "C", kYellow, kCyan},
                        {31, 16, "\\PN" + Spaces(33), kYellow, kCyan},
                        {31, 17, "\\PN\\DATA" + Spaces(28), kYellow, kCyan},
                    });
  });
  console
      ->Text("no")  // colour: the word typed
      .Then([](const MemoryConsole& c) {
        EXPECT_EQ(c.TextAt(31, 13, 9), "NO       ");
        EXPECT_EQ(c.Tones(), 0);
      })
      .Key(key::kTab);
  console->Text("e").Key(key::kEnter);                               // drive
  console->Key(kCtrlY).Text("\\my prog<|>").Key(key::kTab);          // program directory
  console->Key(kCtrlY).Text("\\a b>cdefghijklmnop").Key(key::kEsc);  // data directory
  console->Then([this](const MemoryConsole& c) {
    // Back on the main screen, which the settings box had covered.
    ExpectPlaced(c, {
                        {1, 25, "ESC to Exit Setup Program", kBlue, kCyan},
                        {11, 11, Spaces(25), kBlue, kCyan},
                        {20, 17, "MONO ", kWhite, kBlue},
                        {20, 18, "E:\\MYPROG" + Spaces(7), kWhite, kBlue},
                        {20, 19, "E:\\ABCDEFGHIJKL>", kWhite, kBlue},
                    });
    EXPECT_EQ(Configuration(), "/M\r\n/D=E:\\ABCDEFGHIJKLMNOP\r\n/PF=LPT1\r\n");
  });
  console->Key(key::kEsc);
  Run();
  EXPECT_EQ(SetupValues().programDirectory.view(), "\\MYPROG");
  EXPECT_FALSE(Entry().uppercase);
}

TEST_F(SetupTest, TheFirstLetterOfTheColourFieldChoosesColour) {
  struct Case {
    const char* typed;
    bool color;
  };
  for (const Case& c : {Case{"y", true}, Case{"n", false}, Case{"Y", true}, Case{"x", false}}) {
    ResetSetupState();
    SetupValues().color = !c.color;
    console->Text(c.typed).Key(key::kEsc);
    editSettings();
    EXPECT_EQ(SetupValues().color, c.color) << c.typed;
    EXPECT_EQ(Configuration().substr(0, 4), c.color ? "/C\r\n" : "/M\r\n") << c.typed;
  }
}

TEST(SetupPathField, SixteenColumnsWithAMarkWhenLonger) {
  EXPECT_EQ(PathField("C:\\PN").view(), "C:\\PN           ");
  EXPECT_EQ(PathField("C:\\ABCDEFGHIJKLM").view(), "C:\\ABCDEFGHIJKLM");
  EXPECT_EQ(PathField("C:\\ABCDEFGHIJKLMN").view(), "C:\\ABCDEFGHIJKL>");
  EXPECT_EQ(PathField("").view(), Spaces(16));
}

TEST_F(SetupTest, InstallCopiesProgramAndHelpAndMakesTheDataDirectory) {
  console->Key(key::kDown, true).Key(key::kEnter).Then([](const MemoryConsole& c) {
    ExpectPlaced(c, {
                        {20, 10, "\xDA" + std::string(39, '\xC4') + "\xBF", kWhite, kBlue},
                        {21, 11, Spaces(39), kWhite, kBlue},
                        {22, 12, " SUCCESSFUL INSTALLATION", kWhite, kBlue},
                        {22, 13, "Press any key to continue", kWhite, kBlue},
                        {20, 15, "\xC0" + std::string(39, '\xC4') + "\xD9", kWhite, kBlue},
                    });
    EXPECT_EQ(c.TextAt(1, 1, 27), "Please Wait : Copying Files");
  });
  console->Key(' ').Then([](const MemoryConsole& c) {
    EXPECT_EQ(c.TextAt(1, 1, 21), "Pondera Setup Program");
    EXPECT_EQ(c.TextAt(6, 5, 7), "Install");
    EXPECT_EQ(c.Background(6, 5), kLightGray);
  });
  console->Key(key::kEsc);
  Run();
  EXPECT_EQ(target.ReadFile("PN/pnmain"), "program");
  EXPECT_NE(fs::status(target.root() / "PN/pnmain").permissions() & fs::perms::owner_exec,
            fs::perms::none);
  EXPECT_EQ(target.ReadFile("PN/PNL.men"), "menus");
  EXPECT_EQ(target.ReadFile("PN/pn.cfg"), kDefaultConfiguration);
  EXPECT_EQ(target.ReadFile("PN/hlp/000INDEX.DOC"), "index");
  EXPECT_EQ(target.ReadFile("PN/hlp/KEYS.DOC"), "keys");
  EXPECT_TRUE(fs::is_directory(target.root() / "PN/DATA"));
  EXPECT_TRUE(fs::is_empty(target.root() / "PN/DATA"));
  EXPECT_EQ(Here(), "D:\\");
}

TEST_F(SetupTest, SampleModelsCopiesTheModelsAndMakesOnlyTheDirectories) {
  console->Key(key::kDown, true)
      .Key(key::kDown, true)
      .Key(key::kEnter)
      .Then([](const MemoryConsole& c) {
        ExpectPlaced(c, {
                            {20, 10, "\xDA", kWhite, kRed},
                            {22, 12, "SUCCESSFUL INSTALLATION", kWhite, kRed},
                            {22, 13, "Press any key to continue", kWhite, kRed},
                        });
      });
  console->Key(key::kEnter).Key(key::kEsc);
  Run();
  EXPECT_EQ(target.ReadFile("PN/DATA/CAR.PNM"), "car");
  EXPECT_EQ(target.ReadFile("PN/DATA/JOB.PNM"), "job");
  EXPECT_FALSE(Installed("PN/pnmain"));
  EXPECT_FALSE(Installed("PN/hlp"));
}

TEST_F(SetupTest, AnExistingTargetIsUsedAsItIsAndFilesOfTheSameNameReplaced) {
  target.WriteFile("PN/KEEP.TXT", "mine");
  target.WriteFile("PN/pnl.MEN", "old menus");
  target.WriteFile("PN/hlp/OLD.DOC", "old page");
  console->Key(key::kDown, true).Key(key::kEnter).Key(key::kEnter).Key(key::kEsc);
  Run();
  EXPECT_EQ(target.ReadFile("PN/KEEP.TXT"), "mine");
  EXPECT_EQ(target.ReadFile("PN/pnl.MEN"), "menus");
  EXPECT_FALSE(Installed("PN/PNL.men"));  // the same name in another case is the same file
  EXPECT_EQ(target.ReadFile("PN/hlp/OLD.DOC"), "old page");
  EXPECT_EQ(target.ReadFile("PN/hlp/KEYS.DOC"), "keys");
}

TEST_F(SetupTest, ATargetThatCanBeNeitherEnteredNorMadeShowsTheErrorBox) {
  struct Case {
    const char* what;
    const char* drive;
    const char* programDirectory;
  };
  for (const Case& c :
       {Case{"unmapped drive", "Q", "\\PN"}, Case{"missing parent", "C", "\\NO\\PN"}}) {
    ResetSetupState();
    Assign(c.drive, SetupValues().driveLetter);
    Assign(c.programDirectory, SetupValues().programDirectory);
    console->Then([&c](const MemoryConsole& screen) {
      ExpectPlaced(screen, {
                               {20, 10, "\xDA", kWhite, kRed},
                               {22, 12, "ERROR : UNABLE TO COPY FILES", kWhite, kRed},
                               {22, 13, "        check your setup directory", kWhite, kRed},
                           });
      EXPECT_EQ(screen.TextAt(22, 14, 10), Spaces(10)) << c.what;
    });
    console->Key(key::kEnter);
    EXPECT_FALSE(copyProgramFiles("PROG", true)) << c.what;
    EXPECT_TRUE(console->ScriptDone()) << c.what;
    EXPECT_EQ(Here(), "D:\\") << c.what;
  }
  EXPECT_FALSE(Installed("PN"));
  EXPECT_FALSE(Installed("NO"));

  // Without the show flag a failure shows nothing.
  Assign("\\NO\\DATA", SetupValues().dataDirectory);
  EXPECT_FALSE(copyDataFiles("DATA", false));
  EXPECT_EQ(console->Waits(), 2);
}

TEST_F(SetupTest, ACopyThatFailsIsReportedAsAFailure) {
  struct Case {
    const char* what;
    bool program;
    const char* readOnlyTarget;  // a file of the same name that COPY may not replace
    const char* missingSource;   // a distribution directory that is not there
  };
  for (const Case& c : {Case{"read-only program file", true, "PN/PNL.men", nullptr},
                        Case{"read-only help page", true, "PN/hlp/KEYS.DOC", nullptr},
                        Case{"no help pages", true, nullptr, "PROG/hlp"},
                        Case{"read-only model", false, "PN/DATA/CAR.PNM", nullptr},
                        Case{"no models", false, nullptr, "DATA"}}) {
    ResetSetupState();
    fs::remove_all(target.root() / "PN");
    if (c.readOnlyTarget != nullptr) {
      target.WriteFile(c.readOnlyTarget, "theirs");
      fs::permissions(target.root() / c.readOnlyTarget, fs::perms::owner_read);
    }
    const fs::path moved = dist.root().parent_path() / "moved-away";
    if (c.missingSource != nullptr) fs::rename(dist.root() / c.missingSource, moved);
    console->Then([&c](const MemoryConsole& screen) {
      ExpectPlaced(screen, {{22, 12, "ERROR : UNABLE TO COPY FILES", kWhite, kRed}});
      EXPECT_EQ(screen.TextAt(22, 13, 25), "        check your setup ") << c.what;
    });
    console->Key(key::kEnter);
    const bool ok = c.program ? copyProgramFiles("PROG", true) : copyDataFiles("DATA", true);
    EXPECT_FALSE(ok) << c.what;
    EXPECT_TRUE(console->ScriptDone()) << c.what;
    if (c.readOnlyTarget != nullptr) {
      EXPECT_EQ(target.ReadFile(c.readOnlyTarget), "theirs") << c.what;
    }
    if (c.missingSource != nullptr) fs::rename(moved, dist.root() / c.missingSource);
    EXPECT_EQ(Here(), "D:\\") << c.what;
  }
}

// A directory typed without its leading backslash is rooted at the target
// drive: pn2 is \PN2, whatever directory a copy left current there.
TEST_F(SetupTest, ADirectoryWithoutALeadingBackslashIsRootedAtTheDrive) {
  console
      ->Key(key::kEnter)  // Change Settings
      .Key(key::kTab)
      .Key(key::kTab)
      .Key(kCtrlY)
      .Text("pn2")
      .Key(key::kTab)
      .Key(kCtrlY)
      .Text("pn2\\data")
      .Key(key::kEsc)
      .Then([](const MemoryConsole& c) {
        EXPECT_EQ(c.TextAt(20, 18, 16), "C:\\PN2" + Spaces(10));
        EXPECT_EQ(c.TextAt(20, 19, 16), "C:\\PN2\\DATA" + Spaces(5));
      })
      .Key(key::kDown, true)
      .Key(key::kEnter)  // Install
      .Key(key::kEnter)
      .Key(key::kDown, true)
      .Key(key::kEnter)  // Sample Models
      .Then([](const MemoryConsole& c) {
        EXPECT_EQ(c.TextAt(22, 12, 23), "SUCCESSFUL INSTALLATION");
      })
      .Key(key::kEnter)
      .Key(key::kEsc);
  Run();
  EXPECT_EQ(SetupValues().programDirectory.view(), "\\PN2");
  EXPECT_EQ(Configuration(), "/C\r\n/D=C:\\PN2\\DATA\r\n/PF=LPT1\r\n");
  EXPECT_EQ(target.ReadFile("PN2/pnmain"), "program");
  EXPECT_EQ(target.ReadFile("PN2/hlp/KEYS.DOC"), "keys");
  EXPECT_EQ(target.ReadFile("PN2/DATA/CAR.PNM"), "car");
  EXPECT_FALSE(Installed("PN2/hlp/PN2"));
}

TEST_F(SetupTest, ADirectoryStartingWithASlashStaysOnTheTargetDrive) {
  // A host directory outside both drives, and the same path on the target drive.
  std::string made = (fs::temp_directory_path() / "pn-XXXXXX").string();
  ASSERT_NE(mkdtemp(made.data()), nullptr);
  const fs::path outside = made;
  ASSERT_LE(made.size() + 5, SetupValues().dataDirectory.capacity());
  const fs::path onTarget = target.root() / outside.relative_path();
  fs::create_directories(onTarget);
  for (bool program : {true, false}) {
    ResetSetupState();
    const std::string directory = outside.string() + (program ? "/PN" : "/DATA");
    Assign(directory, program ? SetupValues().programDirectory : SetupValues().dataDirectory);
    EXPECT_TRUE(program ? copyProgramFiles("PROG", false) : copyDataFiles("DATA", false));
  }
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_TRUE(fs::is_directory(onTarget / "PN"));
  EXPECT_TRUE(fs::is_directory(onTarget / "DATA"));
  EXPECT_EQ(Here(), "D:\\");
  fs::remove_all(outside);
}

TEST_F(SetupTest, DirectoryNamesWithShellCharactersAreOnlyNames) {
  const std::string marker = "PWNED";
  console->Key(key::kEnter).Key(key::kEnter).Key(key::kEnter);  // colour and drive as they are
  console->Key(kCtrlY).Text("\\a;$`(){}").Key(key::kEnter);
  console->Key(kCtrlY).Text("\\d;$(touch " + marker + ")`touch " + marker + "`").Key(key::kEsc);
  console->Key(key::kDown, true).Key(key::kEnter).Key(key::kEnter);  // Install
  console->Key(key::kDown, true).Key(key::kEnter).Key(key::kEnter);  // Sample Models
  console->Key(key::kEsc);
  Run();
  EXPECT_EQ(target.ReadFile("A;$`(){}/pnmain"), "program");
  EXPECT_EQ(target.ReadFile("A;$`(){}/hlp/KEYS.DOC"), "keys");
  const std::string data = "D;$(TOUCH" + marker + ")`TOUCH" + marker + "`";
  EXPECT_EQ(target.ReadFile(data + "/CAR.PNM"), "car");
  EXPECT_EQ(Configuration(), "/C\r\n/D=C:\\" + data + "\r\n/PF=LPT1\r\n");
  // Nothing but the two directories was made.
  auto names = [](const fs::path& place) {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(place))
      found.insert(entry.path().filename().string());
    return found;
  };
  EXPECT_EQ(names(target.root()), (std::set<std::string>{"A;$`(){}", data}));
  EXPECT_EQ(names(dist.root()), (std::set<std::string>{"PROG", "DATA", "README.TXT"}));
}

TEST_F(SetupTest, AReadOnlyDistributionKeepsItsConfiguration) {
  fs::permissions(dist.root() / "PROG/pn.cfg", fs::perms::owner_read);
  console->Key(key::kEsc);
  Run();
  EXPECT_EQ(Configuration(), "old");
}

TEST_F(SetupTest, ReadMeShowsTheFileAndAMissingOneNothing) {
  console->Key(key::kDown, true).Key(key::kDown, true).Key(key::kDown, true);
  console->Key(key::kEnter).Then([](const MemoryConsole& c) {
    ExpectPlaced(c, {
                        {1, 3, "\xC9", kWhite, kBlue},
                        {2, 3, "[ Read Me ]", kWhite, kBlue},
                        {2, 4, "First line of the read-me", kBlack, kLightGray},
                        {2, 5, "Second line" + Spaces(67), kYellow, kBlue},
                        {80, 25, "\xBC", kWhite, kBlue},
                    });
  });
  console->Key(key::kEsc).Then([](const MemoryConsole& c) {
    EXPECT_EQ(c.TextAt(1, 1, 21), "Pondera Setup Program");
    EXPECT_EQ(c.TextAt(42, 5, 4), "Help");
  });
  console->Key(key::kEsc);
  Run();

  fs::remove(dist.root() / "README.TXT");
  std::string before;
  console->Key(key::kDown, true).Key(key::kDown, true).Key(key::kDown, true);
  console->Then([&before](const MemoryConsole& c) { before = c.Dump(); });
  console->Key(key::kEnter).Then([&before](const MemoryConsole& c) {
    EXPECT_EQ(c.Dump(), before);
  });
  console->Key(key::kEsc);
  Run();
}

}  // namespace
}  // namespace pn
