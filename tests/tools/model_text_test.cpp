// The model text format as a user tool: compile, dump, and the round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include "model/model_text.h"
#include "model/pncase.h"
#include "tests/support/model_records.h"
#include "tests/support/sample_models.h"
#include "tools/model_writer.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const fs::path& file) {
  const std::string bytes = testing::FileBytes(file);
  return {bytes.begin(), bytes.end()};
}

TEST(ModelText, EverySampleModelDumpsToATextThatCompilesToTheSameBytes) {
  const auto files = testing::SampleModelFiles();
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    testing::ModelRecords loaded;
    ASSERT_TRUE(ReadModelFile(file.string(), loaded.model, loaded.choices));
    std::ostringstream text;
    EXPECT_TRUE(DumpModelText(loaded.model, loaded.choices, text).empty());

    testing::ModelRecords compiled;
    std::string name;
    ModelTextError error;
    std::istringstream in(text.str());
    ASSERT_TRUE(CompileModelText(in, compiled.model, compiled.choices, name, error))
        << error.message;
    EXPECT_EQ(name + ".PNM", file.filename().string());
    std::vector<std::uint8_t> image;
    ASSERT_TRUE(EncodeModelFile(compiled.model, compiled.choices, image));
    EXPECT_EQ(image, Bytes(file));
  }
}

TEST(ModelText, AMistakeNamesItsLineAndWhatWasExpected) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"model A\nfactor Price | LV\n", 2, "factor needs: name | type | importance"},
      {"model A\nfactor Price | XX | 50\n", 2, "unknown factor type \"XX\""},
      {"model A\nfactor Price | LV | 150\n", 2, "importance is 0 to 100"},
      {"model A\nfactor Fit | OV | 50\n", 2, "an OV factor needs \"optimal <value>\""},
      {"model A\nfactor Tow | YN | 5\nchoice B\n  Tow: Yes to No\n", 4,
       "a yes/no answer is not a range"},
      {"model A\nfactor Looks | S1Hi | 5\nchoice B\n  Looks: Great\n", 4,
       "scale 1 rating must be n/a, Low, Medium or High"},
      {"model A\n  Price: 5\n", 2, "a value line before any choice"},
      {"model A\nchoice lower\n", 2, "choice names are entered in capitals"},
      {"title No model line\n", 0, "no \"model\" line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::ModelRecords records;
    std::string name;
    ModelTextError error;
    std::istringstream in(c.text);
    EXPECT_FALSE(CompileModelText(in, records.model, records.choices, name, error));
    EXPECT_EQ(error.line, c.line);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
}

TEST(ModelText, DumpSaysWhatTheTextCannotCarry) {
  {  // Codes out of the order the text gives them: only the comparison notices.
    testing::ModelRecords records;
    SetField(records.model.name, "ODD     ");
    SetField(records.choices.name, "ODD     ");
    ASSERT_NE(AddFactor(records.model,
                        {.code = "  q", .name = "Price", .type = FactorType::LV, .importance = 50}),
              nullptr);
    std::ostringstream text;
    const auto notes = DumpModelText(records.model, records.choices, text);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "compiled again, the text gives a different file from factor 1 on");
    EXPECT_NE(text.str().find("factor   Price | LV | 50\n"), std::string::npos) << text.str();
  }
  {  // Control bytes (an ESC that would act on the terminal) are written as ?.
    testing::ModelRecords records;
    SetField(records.model.name, "ODD     ");
    SetField(records.choices.name, "ODD     ");
    SetField(records.model.title, "a\x1B[2Jb");
    ASSERT_NE(
        AddFactor(records.model,
                  {.code = "  a", .name = "Pr\x07ice", .type = FactorType::LV, .importance = 50}),
        nullptr);
    std::ostringstream text;
    const auto notes = DumpModelText(records.model, records.choices, text);
    EXPECT_EQ(text.str().find('\x1B'), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("title    a?[2Jb\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("factor   Pr?ice | LV"), std::string::npos) << text.str();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], "control characters in its texts are written as ?");
    EXPECT_NE(notes[1].find("different file"), std::string::npos) << notes[1];
  }
  {  // A type the text has no name for, and so a value of no factor it holds.
    testing::ModelRecords records;
    SetField(records.model.name, "ODD     ");
    ASSERT_NE(AddFactor(records.model,
                        {.code = "  a", .name = "Ranked", .type = FactorType::R, .importance = 10}),
              nullptr);
    Choice* choice = AddChoice(records.choices, "  A", "ONE");
    ASSERT_NE(choice, nullptr);
    ASSERT_NE(AddCell(*choice, "  a", 1.0f, 1.0f), nullptr);
    std::ostringstream text;
    const auto notes = DumpModelText(records.model, records.choices, text);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_NE(notes[0].find("factor \"Ranked\" has type 4"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("names no factor"), std::string::npos) << notes[1];
    EXPECT_NE(notes[2].find("different file from the file header"), std::string::npos) << notes[2];
  }
}

TEST(ModelText, RealTextIsTheShortestTextThatReadsBackExactly) {
  struct Case {
    const char* typed;
    const char* written;
  };
  // Typed values are read truncating, as the program reads them.
  const Case cases[] = {
      {"5.8", "5.8"},       {"90", "90"},       {"-3", "-3"},         {"0.001", "0.001"},
      {"1.5E30", "1.5E30"}, {"1E-20", "1E-20"}, {"221.69", "221.69"}, {"123456789", "123456790"}};
  for (const Case& c : cases) {
    float value = 0.0f;
    ASSERT_TRUE(TextToReal(c.typed, value));
    EXPECT_EQ(RealText(value), c.written) << c.typed;
  }
  EXPECT_EQ(RealText(std::numeric_limits<float>::infinity()), "?");
}

class PnModelTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pn_pnmodel_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Run(const std::string& arguments) {
    const std::string command = std::string(PONDERA_BINARY_DIR) + "/tools/pnmodel " + arguments +
                                " >" + (dir / "out").string() + " 2>" + (dir / "errors").string();
    const int status = std::system(command.c_str());
    std::ifstream out(dir / "out"), errors(dir / "errors");
    output.assign(std::istreambuf_iterator<char>(out), {});
    messages.assign(std::istreambuf_iterator<char>(errors), {});
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
  std::string output, messages;
};

TEST_F(PnModelTool, CompilesDumpsAndReportsAMistakeWithoutWritingAnything) {
  const fs::path sample = testing::SampleModelFile("CAR.PNM");
  ASSERT_EQ(Run("dump " + sample.string()), 0) << messages;
  std::ofstream(dir / "car.txt") << output;
  ASSERT_EQ(Run("compile " + (dir / "car.txt").string() + " -o " + (dir / "CAR.PNM").string()), 0)
      << messages;
  EXPECT_EQ(Bytes(dir / "CAR.PNM"), Bytes(sample));

  std::ofstream(dir / "bad.txt") << "model BAD\n\nfactor Price | LV | 500\n";
  EXPECT_EQ(Run("compile " + (dir / "bad.txt").string() + " -o " + (dir / "BAD.PNM").string()), 1);
  EXPECT_EQ(messages, (dir / "bad.txt").string() + ":3: importance is 0 to 100\n");
  EXPECT_FALSE(fs::exists(dir / "BAD.PNM"));

  EXPECT_EQ(Run("dump " + (dir / "missing.PNM").string()), 1);
  EXPECT_NE(messages.find("is not a model file"), std::string::npos);
  EXPECT_EQ(Run("compile only-one-argument"), 2);
  EXPECT_NE(messages.find("usage: pnmodel"), std::string::npos);
}

}  // namespace
}  // namespace pn
