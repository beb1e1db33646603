#include "report/data_csv.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/record_builder.h"
#include "support/sample_models.h"
#include "tools/model_writer.h"

namespace pn {
namespace {

class DataCsvTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ResetChoiceSet(choices, "");
    ResetModel(model, "");
  }
  std::string Csv() {
    std::ostringstream out;
    writeDataCsv(model, choices, out);
    return out.str();
  }
  Model model;
  ChoiceSet choices;
};

TEST_F(DataCsvTest, ASampleModelGivesARowPerChoiceAndTwoColumnsForAFactorWithARange) {
  ASSERT_TRUE(ReadModelFile(testing::SampleModelFile("CAR.PNM").string(), model, choices));
  EXPECT_EQ(Csv(),
            "Choice,Price low,Price high,Fuel use l/100 km,Boot space litres,Comfort,Safety,"
            "Tow bar,Insurance group\r\n"
            "ESTATE 1.6,21500,21500,5.8,540,Good,Good,Yes,18\r\n"
            "PEOPLE CARRIER,27500,29500,7.2,720,Very Good,Very Good,Yes,24\r\n"
            "COMPACT SUV,25900,25900,6.9,510,Good,Very Good,Yes,27\r\n"
            "HATCHBACK,16500,16500,5.1,380,Fair,Good,No,12\r\n");
}

TEST_F(DataCsvTest, TextsAreQuotedAsNeededAndNeverFormulasAndMissingValuesAreEmpty) {
  AddFactor(model, {.code = "  a", .name = "Price, in \"EUR\"", .type = FactorType::LV});
  AddFactor(model, {.code = "  b", .name = "=1+1", .type = FactorType::S1Hi});
  AddFactor(model, {.code = "  c", .name = "Unused", .type = FactorType::HV});
  Choice* first = AddChoice(choices, "  A", "-minus\x82");
  AddCell(*first, "  a", 120.5f, 120.5f);
  AddCell(*first, "  b", 3.0f, 3.0f);
  Choice* second = AddChoice(choices, "  B", " padded");
  AddCell(*second, "  b", 0.0f, 0.0f);  // n/a
  EXPECT_EQ(Csv(),
            "Choice,\"Price, in \"\"EUR\"\"\",'=1+1,Unused\r\n"
            "'-minus\xC3\xA9,120.5,High,\r\n"
            "\" padded\",,n/a,\r\n");
}

}  // namespace
}  // namespace pn
