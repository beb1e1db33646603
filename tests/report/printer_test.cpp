#include "report/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/pncase.h"
#include "platform/key_codes.h"
#include "platform/memory_console.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "ui/switches.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

TEST(PrinterTest, DevicesAreTheSystemsPrinterAndAnythingElseIsAFile) {
  for (const char* device : {"", "LPT1", "lpt2", "PRN", "prn:", "LPT9:"})
    EXPECT_TRUE(PrinterNamed(device).systemPrinter) << device;
  for (const char* file : {"PRINT.TXT", "C:\\PN\\OUT.PRN", "/tmp/printout", "LPT10", "LPT"}) {
    const PrinterTarget target = PrinterNamed(file);
    EXPECT_FALSE(target.systemPrinter) << file;
    EXPECT_EQ(target.file, file);
  }
}

class PrintToTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::StartScreenToolkit();
    ResetOpenModel("NEW");
    SetField(OpenModel().title, "Where to go this summer");
    if (const char* path = std::getenv("PATH")) oldPath = path;
  }
  void TearDown() override {
    ::setenv("PATH", oldPath.c_str(), 1);
    FreeSwitches();
    ResetOpenModel("NEW");
  }
  std::string BoxLine(int row) {
    std::string text = console->TextAt(21, row, 39);
    text.erase(text.find_last_not_of(' ') + 1);
    return text.substr(std::min(text.size(), text.find_first_not_of(' ')));
  }

  testing::TempDrive drive;
  ScopedMemoryConsole console;
  std::string oldPath;
};

TEST_F(PrintToTest, AFileIsAppendedToPageAfterPage) {
  AddSwitch("/PF=OUT\\PRINT.TXT");
  drive.WriteFile("OUT/keep", "");
  PrintLines("The advice", {"first job"});
  EXPECT_EQ(drive.ReadFile("OUT/PRINT.TXT"),
            "Where to go this summer" + std::string(51, ' ') + "Page 1\n\nfirst job\n");
  std::string prompt = console->TextAt(2, 2, 60);
  prompt.erase(prompt.find_last_not_of(' ') + 1);
  EXPECT_EQ(prompt, "The advice printed to OUT\\PRINT.TXT: 1 page");
  PrintLines("The factors", {"second job"});
  EXPECT_EQ(drive.ReadFile("OUT/PRINT.TXT"),
            "Where to go this summer" + std::string(51, ' ') + "Page 1\n\nfirst job\n\f" +
                "Where to go this summer" + std::string(51, ' ') + "Page 1\n\nsecond job\n");
}

TEST_F(PrintToTest, AFileThatCannotBeWrittenStaysAsItWasAndSaysSo) {
  AddSwitch("/PF=PRINT.TXT");
  drive.WriteFile("PRINT.TXT", "earlier\n");
  fs::permissions(drive.root() / "PRINT.TXT", fs::perms::owner_read);
  std::string box;
  console->Then([&](const MemoryConsole&) { box = BoxLine(12) + "|" + BoxLine(13); });
  console->Key(key::kEnter);
  PrintLines("The advice", {"lost"});
  EXPECT_EQ(box, "Nothing was printed:|PRINT.TXT did not take it.");
  EXPECT_EQ(drive.ReadFile("PRINT.TXT"), "earlier\n");
}

TEST_F(PrintToTest, LPT1WithoutAPrintCommandSaysHowToNameAFile) {
  AddSwitch("/PF=LPT1");
  ::setenv("PATH", (drive.root() / "nothing").c_str(), 1);
  std::vector<std::string> box;
  console->Then([&](const MemoryConsole&) {
    for (int row = 12; row <= 14; ++row) box.push_back(BoxLine(row));
  });
  console->Key(key::kEnter);
  PrintLines("The advice", {"text"});
  EXPECT_EQ(box, (std::vector<std::string>{
                     "No printer is set up here. To print",
                     "to a file, name it in pn.cfg:", "/PF=PRINT.TXT   (press a key)"}));
  EXPECT_TRUE(console->ScriptDone());
}

TEST_F(PrintToTest, LPT1HandsThePrintoutToThePrintCommand) {
  const fs::path bin = drive.root() / "bin";
  fs::create_directories(bin);
  std::ofstream(bin / "lp") << "#!/bin/sh\nexec /bin/cat > '" << (drive.root() / "queued").string()
                            << "'\n";
  fs::permissions(bin / "lp", fs::perms::owner_all);
  ::setenv("PATH", bin.c_str(), 1);
  PrintLines("The factors", {"a line"});  // no /PF: LPT1
  EXPECT_EQ(drive.ReadFile("queued"),
            "Where to go this summer" + std::string(51, ' ') + "Page 1\n\na line\n");
  std::string prompt = console->TextAt(2, 2, 60);
  prompt.erase(prompt.find_last_not_of(' ') + 1);
  EXPECT_EQ(prompt, "The factors printed to the printer: 1 page");
}

}  // namespace
}  // namespace pn
