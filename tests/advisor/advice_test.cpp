// The advice text of checks 1 to 6, written from small models without a screen.
#include <gtest/gtest.h>

#include "tests/advisor/advisor_fixture.h"

namespace pn::test {
namespace {

using Lines = std::vector<std::string>;

// The first advice line when no choice is left to recommend, whether the model has none or the
// limits rule out those it has. The tests compare it whole, so wording and punctuation must match
// the advisor's exactly.
const char* const kAllEliminated =
    "All Choices have been eliminated! Review your Factors and Data inputs.";

// Two factors and two choices; the runner-up overtakes with Quality one step higher.
void BuildPriceAndQuality(OpenModelBuilder& model) {
  // A lower price earns more: A's 100 lies halfway along the range 0 to 200 and earns 25 of the 50
  // points, while B's 90 earns 27.5.
  model.Limited("  a", "Price", FactorType::LV, 50, 0, 200);
  // The scale counts from its lower limit, so A's 4 earns (4 - 1) / 4 of 100 points, which is 75,
  // and B's 3 earns 50. Over the importance total of 150, A scores 100 / 150 = 66.7 and B 77.5 /
  // 150 = 51.7. That top score and the lead of 15 leave the ranking checks nothing to say, so the
  // optimal-choice line can appear.
  model.Limited("  b", "Quality", FactorType::S2Hi, 100, 1, 5);
  Choice& a = model.AddChoice("  A", "A");
  model.Value(a, "  a", 100);
  model.Value(a, "  b", 4);
  Choice& b = model.AddChoice("  B", "B");
  model.Value(b, "  a", 90);
  model.Value(b, "  b", 3);
}

TEST(Advice, PriceAndQualityExampleInFullAndAfterReflow) {
  OpenModelBuilder model;
  BuildPriceAndQuality(model);
  const Lines verbalWarning = {
      "You should try to decrease the subjective nature of this decision. Change important "
      "Factor details",
      "to verifiable numerical data scales or ensure that the S scale Data (S1,S2) is objective.",
      " You might have another person rate these Choices using verbal scales, or you might ",
      "devise tests or other methods of obtaining hard data."};
  // The shares are verbal points over the choice's own total: 75 of 100 for A, and 50 of 77.5 for
  // B, which is 64.5% and prints as 65.
  Lines expected = {
      "Score Analysis indicates that for the Choices, Factors and Data you have input A is your "
      "optimal Choice.",
      "", " 75% of the total score for A is from verbal ratings",
      " 65% of the total score for B is from verbal ratings"};
  // Two choices are above half, yet the warning text comes once, after both share lines.
  expected.insert(expected.end(), verbalWarning.begin(), verbalWarning.end());
  // With Quality at 4 instead of 3, B would hold 27.5 + 75 = 102.5 points against A's 100, so a
  // single step changes the first place. No empty line follows this last line.
  expected.insert(
      expected.end(),
      {"", "Score analysis indicates that a first Choice ranking change will occur if you:", "",
       " - Set Quality higher for B"});
  EXPECT_EQ(Advice(), expected);

  // The re-flow joins the lines of a paragraph and breaks them anew. A line that begins with a
  // space leaves two spaces at the join ("objective.  You"), one that ends with a space leaves one
  // ("might devise"), and the last row of a joined paragraph keeps a trailing space. The
  // comparison is exact, so these spaces matter.
  const Lines reflowed = {
      "Score Analysis indicates that for the Choices, Factors and Data you have",
      "input A is your optimal Choice. ",
      "",
      " 75% of the total score for A is from verbal ratings",
      " 65% of the total score for B is from verbal ratings",
      "You should try to decrease the subjective nature of this decision. Change",
      "important Factor details to verifiable numerical data scales or ensure that",
      "the S scale Data (S1,S2) is objective.  You might have another person rate",
      "these Choices using verbal scales, or you might devise tests or other",
      "methods of obtaining hard data. ",
      "",
      "Score analysis indicates that a first Choice ranking change will occur if",
      "you: ",
      "",
      " - Set Quality higher for B"};
  EXPECT_EQ(ReflowedAdvice(), reflowed);
}

TEST(Advice, EmptyModelHasOnlyTheAllEliminatedMessage) {
  OpenModelBuilder model;
  EXPECT_EQ(Advice(), (Lines{kAllEliminated, ""}));
  // A factor alone must change nothing, since there is still no choice to rank. The single factor
  // also must not bring out a line about missing data.
  model.Limited("  a", "Speed", FactorType::HV, 100, 0, 100);
  EXPECT_EQ(Advice(), (Lines{kAllEliminated, ""}));
}

TEST(Advice, EveryChoiceEliminated) {
  OpenModelBuilder model;
  model.Limited("  a", "Speed", FactorType::HV, 100, 0, 100);
  // Both values lie above the upper limit of 100, so no choice is left standing and the count
  // below must be 2.
  model.Value(model.AddChoice("  A", "A"), "  a", 120);
  model.Value(model.AddChoice("  B", "B"), "  a", 150);
  const Lines advice = Advice();
  ASSERT_FALSE(advice.empty());
  EXPECT_EQ(advice[0], kAllEliminated);
  EXPECT_TRUE(HasLine(advice, "  2 Choice(s) eliminated due to data outside Factor limits."));
  // The two prefixes differ in one letter: "analysis" opens the ranking-change advice and
  // "Analysis" the optimal-choice line. The match is case-sensitive, so both have to be ruled out.
  EXPECT_FALSE(HasLineStarting(advice, "Score analysis indicates"));
  EXPECT_FALSE(HasLineStarting(advice, "Score Analysis indicates"));
}

// The leader is eliminated: check 1 names it, check 2 still measures the lead
// over the next entry, and the best choice is the first one left standing.
TEST(Advice, EliminatedLeaderWithBestChoiceBelowIt) {
  OpenModelBuilder model;
  model.Limited("  a", "Speed", FactorType::HV, 100, 0, 100);
  // The name carries trailing blanks and a double space inside. The messages below must drop the
  // former and keep the latter.
  model.Value(model.AddChoice("  A", "BIG  CAR       "), "  a", 120);
  model.Value(model.AddChoice("  B", "VAN"), "  a", 80);
  model.Value(model.AddChoice("  C", "BIKE"), "  a", 70);
  const Lines advice = Advice();
  // The score is not capped at 100: the value 120 counts as 120 points, so the lead over VAN is
  // 120 - 80 = 40.0 even though the leader is eliminated.
  const Lines expectedStart = {
      "BIG  CAR scores highest yet is eliminated. Can the eliminated Factor be adjusted to "
      "within specified limits?",
      "",
      "Your second Choice VAN is 40.0 points lower than your highest score.",
      "  - Are you being impartial?",
      "  - Is there an additional Choice that might be closer to BIG  CAR",
      ""};
  EXPECT_EQ(Head(advice, 6), expectedStart) << Joined(advice);
  EXPECT_TRUE(HasLine(advice, "  1 Choice(s) eliminated due to data outside Factor limits."));
  EXPECT_TRUE(HasLine(advice, "Are they truly the allowable limits?"));
  // The optimal-choice line is held back as soon as an earlier check has reported something, as
  // the eliminated leader and the distant runner-up do here.
  EXPECT_FALSE(HasLineStarting(advice, "Score Analysis indicates")) << "checks 1 to 4 spoke";
  // Only the choice below the best one is a candidate; 70 needs 20% more to reach 80.
  ASSERT_GE(advice.size(), 2u);
  EXPECT_EQ(advice[advice.size() - 2], "");
  // BIKE is measured against VAN's 80, not against the eliminated 120. A rise of 10% gives 77 and
  // falls short, 20% gives 84, so the text names 20 rather than the exact 14.3.
  EXPECT_EQ(advice.back(), " - Increase Speed by 20% for BIKE");
}

// One factor scored straight out of 100, so each choice's score is its value.
struct RankingCase {
  // ALPHA's value, which has to stay above runnerUp: the expected messages name ALPHA as first and
  // BETA as second.
  float leader;
  float runnerUp;
  // Expected when the top score is below 65, whatever the lead.
  bool weakLeader;
  // Expected when the lead is 5 points or less.
  bool close;
  // Expected when the lead is more than 20 points, so it cannot hold together with close.
  bool distant;
};

TEST(Advice, LeaderAndRunnerUpThresholds) {
  // The rows sit on both sides of the limits: 65 against 64 for the top score, and leads of 5, 20
  // and 21 points. Keep these values when adding rows, because a changed comparison such as < for
  // <= shows up only at the edge itself.
  const RankingCase cases[] = {
      {65, 50, false, false, false},  // 65 is not below 65; a lead of 15 is in between
      {64, 50, true, false, false},  {70, 65, false, true, false},  // a lead of exactly 5 is "only"
      {90, 70, false, false, false},  // a lead of exactly 20 is not distant
      {91, 70, false, false, true},
  };
  for (const RankingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.leader << " against " << c.runnerUp);
    OpenModelBuilder model;
    model.Limited("  a", "Speed", FactorType::HV, 100, 0, 100);
    model.Value(model.AddChoice("  A", "ALPHA"), "  a", c.leader);
    model.Value(model.AddChoice("  B", "BETA"), "  a", c.runnerUp);
    const Lines advice = Advice();
    // Comparing with the flag tests both directions: the line must be there when expected and
    // absent otherwise.
    EXPECT_EQ(HasLine(advice, "Your first Choice ALPHA Only"), c.weakLeader) << Joined(advice);
    EXPECT_EQ(HasLineStarting(advice, "ALPHA is only "), c.close);
    EXPECT_EQ(HasLineStarting(advice, "Your second Choice BETA is "), c.distant);
    // The optimal-choice line is the counterpart of the three flags, as this model has no missing
    // data, no value ranges and no eliminated choice that could silence it for another reason.
    const bool anyCheckSpoke = c.weakLeader || c.close || c.distant;
    EXPECT_EQ(HasLineStarting(advice, "Score Analysis indicates that"), !anyCheckSpoke);
  }
}

TEST(Advice, MessageTextsOfAWeakAndCloseLeader) {
  OpenModelBuilder model;
  model.Limited("  a", "Speed", FactorType::HV, 100, 0, 100);
  // Both values are exact in binary, so the printed digits do not hang on rounding in the input.
  // 62.5 is below 65 and the lead is 62.5 - 58.25 = 4.25, so the weak and the close message appear
  // together; the lead prints as 4.2.
  model.Value(model.AddChoice("  A", "ALPHA"), "  a", 62.5f);
  model.Value(model.AddChoice("  B", "BETA"), "  a", 58.25f);
  const Lines advice = Advice();
  const Lines expectedStart = {
      "Your first Choice ALPHA Only",
      "achieved 62.500 out of a possible 100. You may want to try to create a higher scoring "
      "alternative. If you are not able to find ",
      "one, you can check out your model by inputing an imaginary \"perfect\" Choice, which "
      "should score 100.",
      "Is ALPHA as good as it gets?",
      "",
      "ALPHA is only 4.2 points higher than BETA. To increase your confidence in making an",
      " optimized Choice, ensure that your data for these Choices is accurate and in as narrow a "
      "range as possible.",
      ""};
  EXPECT_EQ(Head(advice, 8), expectedStart) << Joined(advice);
}

TEST(Advice, UncertaintyAboveTwentyPercentAndNeverForAZeroHighScore) {
  struct Case {
    // Points above the lower end of the Speed range, not the values stored in the model.
    float high, low;
    const char* line;  // nullptr: no uncertainty message
  } cases[] = {
      {50, 40, nullptr},  // exactly 20 %
      {50, 39, "There is 22.0% uncertainty in ALPHA's score. Can the data be tightened up?"},
      {0, -10, nullptr},  // a high score of 0 is skipped, whatever the low score
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.high << " to " << c.low);
    OpenModelBuilder model;
    model.Limited("  a", "Speed", FactorType::HV, 100, -100, 100);
    // With importance 0 this factor adds nothing to any score or to the importance total. It lets
    // BETA have a value while scoring 0.
    model.Limited("  b", "Size", FactorType::HV, 0, 0, 100);
    // Taking off 100 shifts the case onto a range that starts at -100, which makes the score
    // proportional to the case's number. For 50 and 39 the stored values are -50 and -61, and the
    // uncertainty is (50 - 39) / 50 = 22%. In the last case the high score is 0, so the share
    // would be a division by zero.
    model.Value(model.AddChoice("  A", "ALPHA"), "  a", c.high - 100, c.low - 100);
    model.Value(model.AddChoice("  B", "BETA"), "  b", 1);
    const Lines advice = Advice();
    EXPECT_EQ(HasLineStarting(advice, "There is "), c.line != nullptr) << Joined(advice);
    if (c.line != nullptr) { EXPECT_TRUE(HasLine(advice, c.line)) << Joined(advice); }
  }
}

TEST(Advice, OverlapOfTheFirstThreeRanges) {
  OpenModelBuilder model;
  model.Limited("  a", "Speed", FactorType::HV, 100, 0, 100);
  model.Value(model.AddChoice("  A", "ALPHA"), "  a", 80, 60);
  model.Value(model.AddChoice("  B", "BETA"), "  a", 70, 50);
  model.Value(model.AddChoice("  C", "GAMMA"), "  a", 60, 60);
  model.Value(model.AddChoice("  D", "DELTA"), "  a", 59, 59);  // overlaps C, but is fourth
  const Lines advice = Advice();
  const std::string second =
      "that to be sure of an optimum Choice you must narrow some of your data ranges.";
  // The pairs are neighbours in the ranking: ALPHA's 60 to 80 meets BETA's 50 to 70, and GAMMA's
  // single value 60 lies within BETA's range. ALPHA and GAMMA meet at 60 as well, but get no
  // message between the two.
  const Lines expected = {"The overlapping uncertainty for ALPHA & BETA indicate", second, "",
                          "The overlapping uncertainty for BETA & GAMMA indicate", second, ""};
  EXPECT_EQ(LinesFrom(advice, expected[0], 6), expected) << Joined(advice);
  EXPECT_FALSE(HasLineStarting(advice, "The overlapping uncertainty for GAMMA"));
}

TEST(Advice, MissingDataAndFactorsOnWhichOnlyOneChoiceScores) {
  OpenModelBuilder model;
  model.Limited("  a", "Price", FactorType::LV, 100, 0, 100);
  model.Limited("  b", "Safe", FactorType::YN, 100, 0, 1);
  Choice& a = model.AddChoice("  A", "ALPHA");
  model.Value(a, "  a", 20);
  model.Value(a, "  b", 1);
  Choice& b = model.AddChoice("  B", "BETA");
  // A stored 0 is data, unlike the Price cell that BETA and GAMMA lack. So Safe is not reported as
  // unscored, but the 0 does not count as scoring better than 0 either.
  model.Value(b, "  b", 0);
  Choice& c = model.AddChoice("  C", "GAMMA");
  model.Value(c, "  b", 0);
  const Lines advice = Advice();
  // Price appears in both groups: two choices have no cell for it, which leaves ALPHA, with 80
  // points, as the one choice above 0.
  const Lines expected = {"Price for BETA was not scored",
                          "Price for GAMMA was not scored",
                          "",
                          "Only one Choice scored better than 0 for Price",
                          "Only one Choice scored better than 0 for Safe",
                          ""};
  EXPECT_EQ(LinesFrom(advice, expected[0], 6), expected) << Joined(advice);
  EXPECT_FALSE(HasLineStarting(advice, "Score Analysis indicates"));
}

TEST(Advice, SingleChoiceGetsNoRunnerUpOrOverlapButOneLinePerScoredFactor) {
  OpenModelBuilder model;
  model.Limited("  a", "Speed", FactorType::HV, 100, 0, 100);
  model.Limited("  b", "Comfort", FactorType::S2Hi, 10, 1, 5);
  model.Limited("  c", "Extras", FactorType::HV, 100, 0, 10);
  Choice& a = model.AddChoice("  A", "ALPHA");
  // The range of 85 to 90 is kept narrow: it costs 5 of 97.5 points, about 5%, so no uncertainty
  // message joins the list.
  model.Value(a, "  a", 90, 85);
  model.Value(a, "  b", 4);
  // A value at the lower limit scores 0, so no choice does better than 0 on Extras and the factor
  // gets no line.
  model.Value(a, "  c", 0);
  const Lines advice = Advice();
  // The score is (90 + 7.5 + 0) / 210, which is 46.429 out of 100: Extras earns nothing but its
  // importance still counts in the total. Comparing the whole advice also proves that nothing
  // about a runner-up, an overlap or a ranking change slips in.
  EXPECT_EQ(advice, (Lines{"Your first Choice ALPHA Only",
                           "achieved 46.429 out of a possible 100. You may want to try to create "
                           "a higher scoring alternative. If you are not able to find ",
                           "one, you can check out your model by inputing an imaginary "
                           "\"perfect\" Choice, which should score 100.",
                           "Is ALPHA as good as it gets?", "",
                           "Only one Choice scored better than 0 for Speed",
                           "Only one Choice scored better than 0 for Comfort", ""}));
}

TEST(Advice, VerbalShareAboveHalfOfTheHighScore) {
  struct Case {
    float speed;
    FactorType ratingType;
    const char* line;  // nullptr: no warning
  } cases[] = {
      {100, FactorType::S2Hi, nullptr},  // exactly 50 %
      {98.4f, FactorType::S2Hi, " 50% of the total score for ALPHA is from verbal ratings"},
      {0, FactorType::S2Hi, "100% of the total score for ALPHA is from verbal ratings"},
      {0, FactorType::YN, nullptr},  // yes/no ratings are not verbal
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed);
    OpenModelBuilder model;
    model.Limited("  a", "Speed", FactorType::HV, 100, 0, 100);
    // The limits and the top rating depend on the type: 0 to 1 for yes/no, 1 to 5 for the verbal
    // scale.
    const bool yesNo = c.ratingType == FactorType::YN;
    model.Limited("  b", "Comfort", c.ratingType, 100, yesNo ? 0 : 1, yesNo ? 1 : 5);
    Choice& a = model.AddChoice("  A", "ALPHA");
    model.Value(a, "  a", c.speed);
    model.Value(a, "  b", yesNo ? 1 : 5);
    const Lines advice = Advice();
    if (c.line == nullptr) {
      EXPECT_FALSE(HasLineStarting(advice, "You should try to decrease")) << Joined(advice);
      continue;
    }
    // Six lines make up the block: the share line, four lines of warning and an empty line.
    const Lines warning = LinesFrom(advice, c.line, 6);
    // Stops the test here if the share line is missing, since the checks below index into the
    // block.
    ASSERT_EQ(warning.size(), 6u) << Joined(advice);
    EXPECT_EQ(warning[1],
              "You should try to decrease the subjective nature of this decision. "
              "Change important Factor details");
    EXPECT_EQ(warning[4], "devise tests or other methods of obtaining hard data.");
    EXPECT_EQ(warning[5], "");
  }
}

TEST(Advice, VerbalWarningsFollowTheRankingEliminatedChoicesIncluded) {
  OpenModelBuilder model;
  model.Limited("  a", "Comfort", FactorType::S1Hi, 100, 1, 3);
  model.Limited("  b", "Speed", FactorType::HV, 10, 0, 100);
  Choice& low = model.AddChoice("  A", "LOW");
  // LOW has no Speed cell, so its 50 points all come from Comfort and its share is 100%. It is
  // added first, so model order would put it ahead of HIGH.
  model.Value(low, "  a", 2);
  Choice& high = model.AddChoice("  B", "HIGH");
  model.Value(high, "  a", 3);
  model.Value(high, "  b", 101);  // eliminated, still first
  const Lines advice = Advice();
  // HIGH holds 100 points from Comfort and 10.1 from Speed, and 100 / 110.1 is 90.8%, printed as
  // 91.
  const Lines expected = {" 91% of the total score for HIGH is from verbal ratings",
                          "100% of the total score for LOW is from verbal ratings"};
  EXPECT_EQ(LinesFrom(advice, expected[0], 2), expected) << Joined(advice);
}

TEST(Advice, LinesThatFindNoMemoryAreDropped) {
  OpenModelBuilder model;
  BuildPriceAndQuality(model);
  // Taken before the budget shrinks, as the yardstick for the last check.
  const Lines full = Advice();
  {
    // The model is already built, so a budget of 0 hits just the advice. The inner block ends the
    // budget before the advice is written again, which must then equal the first: a failed run
    // leaves no trace in the model.
    ScopedMemoryBudget noMemory(0);
    EXPECT_TRUE(Advice().empty());
  }
  EXPECT_EQ(Advice(), full);
}

}  // namespace
}  // namespace pn::test
