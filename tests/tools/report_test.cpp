// The decision record: the same engine and the same advice as the program's
// screens, in three formats, and where each factor's importance turns the lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "model/model_text.h"
#include "report/report.h"
#include "report/report_record.h"
#include "tests/advisor/advisor_fixture.h"
#include "tests/support/sample_models.h"
#include "tests/tools/report_properties.h"

namespace pn::test {
namespace {

namespace fs = std::filesystem;

std::string Report(ReportFormat format) {
  std::ostringstream out;
  WriteReport(format, out);
  return out.str();
}

// The lines of a text section: from the line after `heading` and its rule to
// the next empty line before a heading.
std::vector<std::string> AdviceSection(const std::string& report) {
  std::istringstream in(report.substr(report.find("\nAdvice\n======\n") + 15));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line) && line != "Weight sensitivity";)
    lines.push_back(line);
  lines.pop_back();  // the empty line before the next heading
  return lines;
}

TEST(Report, OnEverySampleTheAdviceIsTheAdvisorWindowsAndTheScoresTheEnginesInEachFormat) {
  for (const fs::path& file : pn::testing::SampleModelFiles()) {
    SCOPED_TRACE(file.filename().string());
    OpenModelBuilder builder;
    ASSERT_TRUE(LoadModelFile(file.string()));
    const std::vector<std::string> shown = ReflowedAdvice();
    ASSERT_FALSE(shown.empty());

    const std::string text = Report(ReportFormat::Text);
    EXPECT_EQ(AdviceSection(text), shown);
    const std::string markdown = Report(ReportFormat::Markdown);
    EXPECT_NE(markdown.find("```\n" + Joined(shown) + "```\n"), std::string::npos);
    EXPECT_NE(markdown.find(
                  "\n## Ranking\n\n| Rank | Choice | High | Average | Low | Eliminated |\n|---|"),
              std::string::npos);

    const std::string json = Report(ReportFormat::Json);
    EXPECT_EQ(ReportAgreement::Check(json, text), "");
    const auto record = nlohmann::json::parse(json);
    prepareScores();
    sortScoreList(SortMode::ByHigh);
    std::size_t rank = 0;
    for (const ScoreEntry* entry = scoreList(); entry != nullptr; entry = entry->next, ++rank) {
      ASSERT_LT(rank, record["ranking"].size());
      EXPECT_EQ(static_cast<float>(record["ranking"][rank]["high"].get<double>()),
                entry->highScore);
    }
    freeScoreList();
  }
}

TEST(Report, EliminationsNameTheirFactorAndTheBreakdownUsesTheScoreScale) {
  OpenModelBuilder model;
  model.Limited("  a", "Price", FactorType::LV, 50, 0, 100);
  model.Limited("  b", "Tow bar", FactorType::YN, 50, 1, 1);
  Choice& cheap = model.AddChoice("  A", "CHEAP");
  model.Value(cheap, "  a", 20);
  model.Value(cheap, "  b", 0);  // No: eliminated
  Choice& dear = model.AddChoice("  B", "DEAR");
  model.Value(dear, "  a", 80);
  model.Value(dear, "  b", 1);

  const std::string text = Report(ReportFormat::Text);
  EXPECT_NE(text.find("  CHEAP: eliminated by Tow bar\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("DEAR: eliminated"), std::string::npos);
  EXPECT_NE(text.find("Leader (the highest high score not eliminated): DEAR\n"), std::string::npos);
  // CHEAP: (100 - 20) * 50/100 points of 100 importance = 40.0 on the score scale.
  EXPECT_NE(
      text.find("\nCHEAP\n  Factor   High points  Low points\n  -------  -----------  ----------\n"
                "  Price    40.0         40.0\n"),
      std::string::npos)
      << text;
}

// Texts are shown as the program shows them: each byte its glyph, so a file's
// control bytes never reach the terminal and the tables line up by glyphs.
TEST(Report, TextsShowTheirGlyphsAndControlBytesNeverPassThrough) {
  OpenModelBuilder model;
  SetField(OpenModel().title, "Caf\x82 \x1B[31mred");
  model.Limited("  a", "Pr\x82is", FactorType::HV, 50, 0, 10);
  Choice& one = model.AddChoice("  A", "\x01NE");
  model.Value(one, "  a", 5);
  for (ReportFormat format :
       {ReportFormat::Text, ReportFormat::Markdown, ReportFormat::Json, ReportFormat::Html}) {
    const std::string report = Report(format);
    EXPECT_EQ(report.find('\x1B'), std::string::npos) << report;
    EXPECT_EQ(report.find('\x01'), std::string::npos) << report;
    EXPECT_NE(report.find("Caf\u00e9 \u2190[31mred"), std::string::npos) << report;
    EXPECT_NE(report.find("\u263aNE"), std::string::npos) << report;
  }
  // "Pr\u00e9is" takes 5 columns: the data table's column after it lines up.
  const std::string text = Report(ReportFormat::Text);
  EXPECT_NE(text.find("  Choice  Pr\u00e9is\n  ------  -----\n  \u263aNE     5\n"),
            std::string::npos)
      << text;
}

// Numbers print as the shortest text that reads back, also those no decimal
// rounded to nearest reads back as (221.69); a value that is no number is
// null in JSON and "?" in the text; codes come without their padding; and
// the JSON agrees with the text throughout.
TEST(Report, NumbersReadBackCodesAreBareAndJsonAgreesWithTheText) {
  OpenModelBuilder model;
  float typed = 0.0f;
  ASSERT_TRUE(TextToReal("86.694", typed));
  model.Limited("  a", "Price", FactorType::LV, typed, 0, 1000);
  model.Unlimited("  b", "Size", FactorType::HV, 15);
  Choice& one = model.AddChoice("  A", "ONE");
  ASSERT_TRUE(TextToReal("221.69", typed));
  model.Value(one, "  a", typed);
  model.Value(one, "  b", std::numeric_limits<float>::quiet_NaN());
  Choice& two = model.AddChoice("  B", "TWO");
  model.Value(two, "  a", 300, 100);
  model.Value(two, "  b", 2);

  const std::string text = Report(ReportFormat::Text);
  EXPECT_NE(text.find("  a     Price   86.694      LV    0 to 1000"), std::string::npos) << text;
  EXPECT_NE(text.find("  ONE     221.69      ? to ?\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  TWO     100 to 300  2\n"), std::string::npos) << text;
  const std::string json = Report(ReportFormat::Json);
  EXPECT_EQ(ReportAgreement::Check(json, text), "");
  EXPECT_NE(json.find("{\"code\": \"a\", \"name\": \"Price\", \"importance\": 86.694,"),
            std::string::npos)
      << json;
  EXPECT_NE(
      json.find("{\"factor\": \"a\", \"text\": \"221.69\", \"low\": 221.69, \"high\": 221.69}"),
      std::string::npos)
      << json;
  EXPECT_NE(json.find("{\"factor\": \"b\", \"text\": \"? to ?\", \"low\": null, \"high\": null}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"importance\": 15,"), std::string::npos) << json;
}

// The page shows every text as text: markup in a name, a title, a goal line or
// the advice is escaped wherever it lands, in elements and in attributes.
TEST(ReportPage, TextsAreEscapedWhereverTheyLand) {
  OpenModelBuilder model;
  SetField(OpenModel().title, "<i>Title</i> & co");
  AddGoalLine(OpenModel(), "<p onclick='x'>\"goal\"</p>");
  model.Limited("  a", "<b>Cost</b> & \"fees\"", FactorType::LV, 50, 0, 100);
  Choice& one = model.AddChoice("  A", "<ONE> 'A'");
  model.Value(one, "  a", 20);
  Choice& two = model.AddChoice("  B", "TWO & <SCRIPT>");
  model.Value(two, "  a", 30);

  const std::string page = Report(ReportFormat::Html);
  for (const char* raw : {"<i>", "<b>", "<p onclick", "<ONE>", "<SCRIPT>", "'A'", "'x'"}) {
    EXPECT_EQ(page.find(raw), std::string::npos) << raw;
  }
  for (const char* escaped :
       {"<h1>&lt;i&gt;Title&lt;/i&gt; &amp; co</h1>",
        "&lt;p onclick=&#39;x&#39;&gt;&quot;goal&quot;&lt;/p&gt;",
        "<td>&lt;b&gt;Cost&lt;/b&gt; &amp; &quot;fees&quot;</td>",
        "aria-label=\"&lt;ONE&gt; &#39;A&#39;: low", "TWO &amp; &lt;SCRIPT&gt;"}) {
    EXPECT_NE(page.find(escaped), std::string::npos) << escaped;
  }
}

TEST(ReportPage, TheDateIsTodayOrTheOneSourceDateEpochNames) {
  OpenModelBuilder model;
  ASSERT_EQ(setenv("SOURCE_DATE_EPOCH", "1767225600", 1), 0);
  const std::string page = Report(ReportFormat::Html);
  unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_NE(page.find("decision record of <time>2026-01-01</time>"), std::string::npos);
  char today[16];
  const std::time_t now = std::time(nullptr);
  std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));
  EXPECT_NE(Report(ReportFormat::Html).find(std::string("<time>") + today), std::string::npos);
}

// Wide data tables are split by factors so that a printed page holds each one;
// every part names the choices again.
TEST(ReportPage, TheDataTableTakesEightFactorsAtATime) {
  OpenModelBuilder model;
  Choice& one = model.AddChoice("  A", "ONE");
  for (char code = 'a'; code <= 'j'; ++code) {
    const std::string name = std::string("Factor ") + code;
    model.Limited(std::string("  ") + code, name, FactorType::HV, 10, 0, 10);
    model.Value(one, std::string("  ") + code, static_cast<float>(code - 'a'));
  }
  const std::string page = Report(ReportFormat::Html);
  const std::string data = page.substr(page.find("<section id=\"data\">"));
  EXPECT_NE(data.find("<thead><tr><th>Choice</th><th>Factor a</th>"), std::string::npos);
  EXPECT_NE(data.find("<th>Factor h</th></tr></thead>\n<tbody>\n<tr><td>ONE</td><td>0</td>"),
            std::string::npos);
  EXPECT_NE(data.find("<thead><tr><th>Choice</th><th>Factor i</th><th>Factor j</th></tr></thead>"
                      "\n<tbody>\n<tr><td>ONE</td><td>8</td><td>9</td></tr>"),
            std::string::npos)
      << data;
}

// The Robustness section: the analysis with the options given, in the text
// and Markdown tables and in JSON (shares as fractions), on every sample.
TEST(Report, TheRobustnessSectionIsTheAnalysisInEachFormat) {
  const RobustnessOptions options{.draws = 2000, .seed = 7, .spread = 10};
  for (const fs::path& file : pn::testing::SampleModelFiles()) {
    SCOPED_TRACE(file.filename().string());
    OpenModelBuilder builder;
    ASSERT_TRUE(LoadModelFile(file.string()));
    RobustnessResult expected;
    ASSERT_TRUE(runRobustness(options, expected));

    std::ostringstream json, text, markdown;
    WriteReport(ReportFormat::Json, json, options);
    WriteReport(ReportFormat::Text, text, options);
    WriteReport(ReportFormat::Markdown, markdown, options);
    const auto record = nlohmann::json::parse(json.str()).at("robustness");
    EXPECT_EQ(record.at("draws"), 2000);
    EXPECT_EQ(record.at("seed"), 7);
    EXPECT_EQ(record.at("spread"), 10);
    ASSERT_EQ(record.at("choices").size(), expected.choices.size());
    const std::string section = text.str().substr(text.str().find("\nRobustness\n=========="));
    EXPECT_NE(section.find("  2000 draws, seed 7, importance spread 10."), std::string::npos);
    EXPECT_NE(markdown.str().find("\n## Robustness\n"), std::string::npos);
    EXPECT_NE(markdown.str().find("| Choice | 1st % | 95 % interval | 2nd % | 3rd % |"),
              std::string::npos);
    for (std::size_t i = 0; i < expected.choices.size(); ++i) {
      const ChoiceRobustness& c = expected.choices[i];
      const auto& entry = record.at("choices")[i];
      EXPECT_EQ(entry.at("choice"), report::ChoiceName(c.choice));
      ASSERT_EQ(entry.at("rankShares").size(), c.rankCounts.size());
      for (std::size_t r = 0; r < c.rankCounts.size(); ++r)
        EXPECT_EQ(entry.at("rankShares")[r].get<float>(),
                  static_cast<float>(c.rankCounts[r] / 2000.0));
      EXPECT_EQ(entry.at("eliminatedShare").get<float>(),
                static_cast<float>(c.eliminatedCount / 2000.0));
      const auto& interval = entry.at("firstShareInterval");
      EXPECT_LE(interval[0].get<float>(), entry.at("rankShares")[0].get<float>());
      EXPECT_GE(interval[1].get<float>(), entry.at("rankShares")[0].get<float>());
      EXPECT_EQ(entry.at("centralImportances").is_null(), c.centralImportances.empty());
      // The text row: the name, then first place in percent.
      std::ostringstream row;
      row << "\n  " << report::ChoiceName(c.choice);
      const std::size_t at = section.find(row.str() + " ");
      ASSERT_NE(at, std::string::npos) << row.str();
      std::istringstream cells(section.substr(at + row.str().size()));
      std::string first;
      cells >> first;
      EXPECT_NEAR(std::stod(first), c.rankCounts[0] / 20.0, 0.0501) << first;
    }
    if (expected.runnerUp >= 0) {
      EXPECT_EQ(record.at("pairwise").at("runnerUpAboveShare").get<float>(),
                static_cast<float>(expected.runnerUpAboveCount / 2000.0));
    } else {
      EXPECT_TRUE(record.at("pairwise").is_null());
    }
  }
}

}  // namespace
}  // namespace pn::test
