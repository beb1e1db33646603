#include "report/print_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/pncase.h"
#include "platform/memory_console.h"
#include "support/sample_models.h"
#include "support/screen_toolkit.h"
#include "support/temp_drive.h"
#include "tools/model_writer.h"
#include "ui/switches.h"

namespace pn {
namespace {

// Each Print item on a sample model, printed to a file: the whole text as
// its printout in tests/report/printouts/ has it (pages, headings, tables).
class PrintMenuTest : public ::testing::TestWithParam<std::pair<char, const char*>> {
 protected:
  void SetUp() override {
    testing::StartScreenToolkit();
    ASSERT_TRUE(
        ReadModelFile(testing::SampleModelFile("CAR.PNM").string(), OpenModel(), OpenChoices()));
    AddSwitch("/PF=PRINT.TXT");
  }
  void TearDown() override {
    FreeSwitches();
    ResetOpenModel("NEW");
  }
  testing::TempDrive drive;
  ScopedMemoryConsole console;
};

TEST_P(PrintMenuTest, EachItemPrintsItsPartOfTheRecord) {
  const auto [item, expected] = GetParam();
  PrintReport(item);
  EXPECT_EQ(drive.ReadFile("PRINT.TXT"),
            testing::FileBytes(std::filesystem::path(PONDERA_SOURCE_DIR) / "tests" / "report" /
                               "printouts" / expected));
}

INSTANTIATE_TEST_SUITE_P(
    CarModel, PrintMenuTest,
    ::testing::Values(std::pair{'Q', "car_quick.txt"}, std::pair{'E', "car_evaluation.txt"},
                      std::pair{'T', "car_table.txt"}, std::pair{'D', "car_data.txt"},
                      std::pair{'A', "car_advice.txt"}, std::pair{'C', "car_choices.txt"},
                      std::pair{'F', "car_factors.txt"}),
    [](const auto& info) { return std::string(1, info.param.first); });

}  // namespace
}  // namespace pn
