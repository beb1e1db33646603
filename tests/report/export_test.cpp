#include "report/export.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/model_file_writer.h"
#include "model/model_text.h"
#include "model/pncase.h"
#include "platform/key_codes.h"
#include "platform/memory_console.h"
#include "report/data_csv.h"
#include "report/report.h"
#include "shell/menus.h"
#include "support/sample_models.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "ui/block_stack.h"
#include "ui/directories.h"
#include "ui/switches.h"

namespace pn {
namespace {

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::StartScreenToolkit();
    ASSERT_TRUE(LoadMenuFile(PONDERA_SOURCE_DIR "/data/PNL.men"));
    drive.WriteFile("PN/DATA/CAR.PNM", testing::FileBytes(testing::SampleModelFile("CAR.PNM")));
    bool ok = false;
    ChangeDir("\\PN", ok);
    ASSERT_TRUE(ok);
    AddSwitch("/D=C:\\PN\\DATA");
    RememberPlace();
    GoToDataDirectory();
    ASSERT_TRUE(LoadAsOpenModel("CAR.PNM"));
    ReturnToRememberedPlace();
  }
  void TearDown() override {
    FreeMenus();
    FreeSwitches();
    FreeBlocks();
    ResetOpenModel("NEW");
  }
  // The form's letter in the pull-down, then Enter on the offered name.
  void Export(const char* form) {
    console->Text(form).Key(key::kEnter);
    ExportModel();
  }
  std::string Prompt() {
    std::string text = console->TextAt(2, 2, 78);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  testing::TempDrive drive;
  ScopedMemoryConsole console;
};

TEST_F(ExportTest, TheTextFormCompilesBackToTheSameModel) {
  Export("t");
  EXPECT_EQ(Prompt(), "CAR.TXT written to C:\\PN\\DATA");
  std::istringstream text(drive.ReadFile("PN/DATA/CAR.TXT"));
  Model compiled;
  ChoiceSet compiledChoices;
  std::string name;
  ModelTextError error;
  ASSERT_TRUE(CompileModelText(text, compiled, compiledChoices, name, error)) << error.message;
  std::vector<std::uint8_t> open, back;
  ASSERT_TRUE(EncodeModelFile(OpenModel(), OpenChoices(), open));
  ASSERT_TRUE(EncodeModelFile(compiled, compiledChoices, back));
  EXPECT_EQ(back, open);
  EXPECT_EQ(name, "CAR");
  ResetChoiceSet(compiledChoices, "");
  ResetModel(compiled, "");
}

TEST_F(ExportTest, TheDataTableAndTheReportAreThoseOfTheirWriters) {
  Export("c");
  std::ostringstream csv;
  writeDataCsv(OpenModel(), OpenChoices(), csv);
  EXPECT_EQ(drive.ReadFile("PN/DATA/CAR.CSV"), csv.str());
  EXPECT_EQ(Prompt(), "CAR.CSV written to C:\\PN\\DATA");

  Export("j");
  const std::string json = drive.ReadFile("PN/DATA/CAR.JSON");
  std::ostringstream report;
  WriteReport(ReportFormat::Json, report);
  EXPECT_EQ(json, report.str());
  const nlohmann::json parsed = nlohmann::json::parse(json);
  EXPECT_EQ(parsed["model"], "CAR");
  EXPECT_EQ(parsed["leader"], "ESTATE 1.6");

  // The page carries the day it was made, so only its start is compared.
  Export("w");
  const std::string page = drive.ReadFile("PN/DATA/CAR.HTML");
  std::ostringstream html;
  WriteReport(ReportFormat::Html, html);
  ASSERT_GT(page.size(), 1000u);
  EXPECT_EQ(page.substr(0, 1000), html.str().substr(0, 1000));
  EXPECT_EQ(Prompt(), "CAR.HTML written to C:\\PN\\DATA");
}

TEST_F(ExportTest, ANameOfTheUsersOwnAndAFileOfThatNameAskedAbout) {
  std::string box, question;
  console->Text("c")
      .Then(
          [&](const MemoryConsole& c) { box = c.TextAt(21, 12, 39) + "|" + c.TextAt(21, 13, 39); })
      .Text("table")
      .Key(key::kEnter);
  ExportModel();
  EXPECT_EQ(box, "          Export the model as          |               CAR     .CSV            ");
  const std::string table = drive.ReadFile("PN/DATA/TABLE.CSV");
  ASSERT_FALSE(table.empty());

  drive.WriteFile("PN/DATA/TABLE.CSV", "mine");
  console->Text("c").Text("table").Key(key::kEnter).Then([&](const MemoryConsole& c) {
    question = c.TextAt(21, 13, 39);
  });
  console->Text("n");
  ExportModel();
  EXPECT_NE(question.find("Replace TABLE.CSV (Y/N)?"), std::string::npos) << question;
  EXPECT_EQ(drive.ReadFile("PN/DATA/TABLE.CSV"), "mine");
  console->Text("c").Text("table").Key(key::kEnter).Text("y");
  ExportModel();
  EXPECT_EQ(drive.ReadFile("PN/DATA/TABLE.CSV"), table);

  // Esc in the pull-down or the name box writes nothing.
  console->Key(key::kEsc);
  ExportModel();
  console->Text("t").Key(key::kEsc);
  ExportModel();
  EXPECT_TRUE(drive.ReadFile("PN/DATA/CAR.TXT").empty());
  EXPECT_TRUE(console->ScriptDone());
}

}  // namespace
}  // namespace pn
