// The data tool that turns sample-model sources into model files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "model/pncase.h"

namespace pn {
namespace {

namespace fs = std::filesystem;

class BuildModels : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pn_build_models_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    ResetChoiceSet(choices, "");
    ResetModel(model, "");
    fs::remove_all(dir);
  }

  // Runs the tool on one source; returns its exit status and keeps its messages.
  int Run(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    const std::string command = std::string(PONDERA_BINARY_DIR) + "/tools/build_models " +
                                dir.string() + " " + (dir / name).string() + " 2>" +
                                (dir / "errors").string();
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "errors");
    errors.assign(std::istreambuf_iterator<char>(in), {});
    return status;
  }

  fs::path dir;
  std::string errors;
  Model model;
  ChoiceSet choices;
};

TEST_F(BuildModels, SourceBecomesTheModelItDescribes) {
  ASSERT_EQ(Run("tiny.txt",
                "model TINY\n"
                "title A tiny model\n"
                "goal    Keep   the spacing.\n"
                "factor Cost | LV | 80 | limits 10 to 20\n"
                "factor Feel | S2Hi | 50\n"
                "factor Lock | YN | 40 | eliminate no\n"
                "factor Size | OV | 30 | optimal 7\n"
                "# a comment\n"
                "\n"
                "choice FIRST\n"
                "  cost: 12 to 15\n"
                "  Feel: fair to Good\n"
                "  Lock: Yes\n"
                "choice SECOND\n"
                "  Size: 6.5\n"),
            0)
      << errors;
  ASSERT_TRUE(LoadModelFile((dir / "TINY.PNM").string(), model, choices));
  EXPECT_EQ(std::string(model.name.chars, 9), std::string("TINY    \0", 9));  // padded to 8
  EXPECT_EQ(model.goalLines->text.view(), "Keep   the spacing.");
  const Factor* cost = model.factors;
  EXPECT_EQ(std::string(cost->code.chars, 3), "  a");
  EXPECT_EQ(cost->type, FactorType::LV);
  EXPECT_EQ(cost->limited, 1);
  EXPECT_EQ(cost->minLimit, 10.0f);
  EXPECT_EQ(cost->maxLimit, 20.0f);
  const Factor* feel = cost->next;
  EXPECT_EQ(feel->limited, 1);
  EXPECT_EQ(feel->maxLimit, 5.0f);
  EXPECT_EQ(feel->minLimit, 1.0f);
  const Factor* lock = feel->next;  // a No eliminates
  EXPECT_EQ(lock->maxLimit, 1.0f);
  EXPECT_EQ(lock->minLimit, 1.0f);
  const Factor* size = lock->next;
  EXPECT_EQ(size->optimalValue, 7.0f);
  EXPECT_EQ(size->limited, 0);

  const Choice* first = choices.choices;
  EXPECT_EQ(std::string(first->code.chars, 3), "  A");
  EXPECT_EQ(first->cells->low, 12.0f);
  EXPECT_EQ(first->cells->high, 15.0f);
  EXPECT_EQ(first->cells->next->low, 3.0f);
  EXPECT_EQ(first->cells->next->high, 4.0f);
  EXPECT_EQ(first->cells->next->next->high, 1.0f);
  const Choice* second = first->next;
  EXPECT_EQ(std::string(second->cells->factorCode.chars, 3), "  d");
  EXPECT_EQ(std::string(second->cells->choiceCode.chars, 3), "  B");
}

TEST_F(BuildModels, MistakesNameTheLine) {
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"model BAD\nfactor Cost | XX | 50\n", "bad.txt:2: unknown factor type \"XX\""},
      {"model BAD\nfactor Size | OV | 50\n", "needs \"optimal <value>\""},
      {"model BAD\nfactor Lock | YN | 50 | eliminate yes\n", "can only \"eliminate no\""},
      {"model BAD\nfactor Feel | S1Hi | 50\nchoice A\n  Feel: Fair\n", "bad.txt:4: scale 1 rating"},
      {"model BAD\nchoice A\n  Cost: 5\n", "no factor \"Cost\""},
      {"model BAD\nfactor A factor name too long for it | HV | 5\n", "longer than 25"},
      {"model BAD\nchoice lower case\n", "capitals"},
      {"model OTHER\n", "must name it BAD"},
      {"title no model line\n", "no \"model\" line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_NE(Run("bad.txt", c.source), 0);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(dir / "BAD.PNM"));
  }
}

}  // namespace
}  // namespace pn
