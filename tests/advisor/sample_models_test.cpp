// The advisor on the sample models that ship: between them they bring out
// every kind of advice, and the re-flowed advice fits the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/advisor/advisor_fixture.h"
#include "tests/support/sample_models.h"

namespace pn::test {
namespace {

namespace fs = std::filesystem;

struct AdviceKind {
  const char* name;
  const char* marker;  // a piece of text only that kind of line holds
};

// The markers leave out names and numbers, which vary with the model. Case matters: "Score
// analysis" belongs to the ranking change, not to the optimal choice.
constexpr AdviceKind kKinds[] = {
    {"all eliminated", "All Choices have been eliminated!"},
    {"eliminated leader", " scores highest yet is eliminated."},
    {"weak top score", " out of a possible 100. You may want to try"},
    {"close runner-up", " points higher than "},
    {"distant runner-up", " points lower than your highest score."},
    {"high uncertainty", "% uncertainty in "},
    {"overlapping ranges", "The overlapping uncertainty for "},
    {"missing data", " was not scored"},
    {"only one scored", "Only one Choice scored better than 0 for "},
    {"optimal choice", " is your optimal Choice."},
    {"eliminated count", " Choice(s) eliminated due to data outside Factor limits."},
    {"verbal-heavy score", "% of the total score for "},
    {"ranking change", "Score analysis indicates that a first Choice ranking change"},
};

TEST(SampleModelAdvice, TogetherTheSamplesShowEveryKindOfAdvice) {
  const std::vector<fs::path> files = pn::testing::SampleModelFiles();
  ASSERT_FALSE(files.empty());

  // Gathered over all files, since no single model has to show every kind.
  std::set<std::string> seen;
  std::string report;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    OpenModelBuilder model;  // empties the open model afterwards
    ASSERT_TRUE(LoadModelFile(file.string()));
    const std::vector<std::string> raw = Advice();
    ASSERT_FALSE(raw.empty());
    // Holds in both directions: an empty last line if there are no change lines, and a non-empty
    // one if there are. The prefix has one leading space, so the questions that begin with "  - "
    // are not mistaken for change lines.
    EXPECT_EQ(raw.back().empty(), !HasLineStarting(raw, " - "))
        << "only the change lines end the advice without an empty line";
    for (const AdviceKind& kind : kKinds) {
      for (const std::string& line : raw) {
        if (line.find(kind.marker) != std::string::npos) seen.insert(kind.name);
      }
    }
    report += file.filename().string() + ":\n" + Joined(raw);
    // The limit applies to the re-flowed rows; the raw lines may be longer.
    for (const std::string& row : ReflowedAdvice()) EXPECT_LE(row.size(), 75u) << row;
  }
  for (const AdviceKind& kind : kKinds) {
    // The set holds a name once at most, so 1 means that some line showed this kind. On failure
    // the report prints the raw advice of every sample, to show what the models do bring out.
    EXPECT_EQ(seen.count(kind.name), 1u) << "no sample model shows: " << kind.name << "\n"
                                         << report;
  }
}

}  // namespace
}  // namespace pn::test
