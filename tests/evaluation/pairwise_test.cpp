#include "evaluation/pairwise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ui/strings.h"

namespace pn {
namespace {

// The answers of a published matrix, read from its upper triangle: a whole
// number says the row's factor matters that much more, a reciprocal "1/k"
// that the column's does.
std::vector<PairAnswer> AnswersOf(const std::vector<std::vector<std::string>>& rows) {
  std::vector<PairAnswer> answers;
  for (const FactorPair& pair : pairsOf(rows.size())) {
    const std::string& entry = rows[pair.first][pair.second];
    if (entry.starts_with("1/")) answers.push_back({std::stoi(entry.substr(2)), false});
    else answers.push_back({std::stoi(entry), true});
  }
  return answers;
}

PairwiseResult Weigh(const std::vector<std::vector<std::string>>& rows) {
  return weighComparisons(rows.size(), comparisonMatrix(rows.size(), AnswersOf(rows)));
}

// Importances as the program stores the decimals a user types.
std::vector<float> Typed(const std::vector<std::string>& texts) {
  std::vector<float> values;
  for (const std::string& text : texts) TextToReal(text, values.emplace_back());
  return values;
}

void ExpectWeights(const PairwiseResult& result, const std::vector<double>& expected) {
  ASSERT_EQ(result.weights.size(), expected.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(result.weights[i], expected[i], 0.0005) << "weight " << i;
    sum += result.weights[i];
  }
  EXPECT_NEAR(sum, 1.0, 1e-9);
}

// The expected figures below were worked out apart from this code, by power
// iteration in a short Python script; for the two published examples they
// agree with the published ones.

// Saaty's house example: size, transportation, neighbourhood, age, yard,
// modern facilities, general condition, financing.
const std::vector<std::vector<std::string>> kHouse = {
    {"1", "5", "3", "7", "6", "6", "1/3", "1/4"},
    {"1/5", "1", "1/3", "5", "3", "3", "1/5", "1/7"},
    {"1/3", "3", "1", "6", "3", "4", "6", "1/5"},
    {"1/7", "1/5", "1/6", "1", "1/3", "1/4", "1/7", "1/8"},
    {"1/6", "1/3", "1/3", "3", "1", "1/2", "1/5", "1/6"},
    {"1/6", "1/3", "1/4", "4", "2", "1", "1/5", "1/6"},
    {"3", "5", "1/6", "7", "5", "5", "1", "1/2"},
    {"4", "7", "5", "8", "6", "6", "2", "1"}};

// Saaty's wealth of nations: US, USSR, China, France, UK, Japan, West Germany.
const std::vector<std::vector<std::string>> kWealth = {
    {"1", "4", "9", "6", "6", "5", "5"},
    {"1/4", "1", "7", "5", "5", "3", "4"},
    {"1/9", "1/7", "1", "1/5", "1/5", "1/7", "1/5"},
    {"1/6", "1/5", "5", "1", "1", "1/3", "1/3"},
    {"1/6", "1/5", "5", "1", "1", "1/3", "1/3"},
    {"1/5", "1/3", "7", "3", "3", "1", "2"},
    {"1/5", "1/4", "5", "3", "3", "1/2", "1"}};

TEST(PairwiseTest, PublishedExamplesGiveTheirWeightsAndConsistency) {
  const PairwiseResult house = Weigh(kHouse);
  ExpectWeights(house, {0.173, 0.054, 0.188, 0.018, 0.031, 0.036, 0.167, 0.333});
  EXPECT_NEAR(house.principalEigenvalue, 9.669, 0.0005);
  EXPECT_NEAR(house.consistencyIndex, 0.238, 0.0005);
  EXPECT_NEAR(house.consistencyRatio, 0.169, 0.0005);
  // Neighbourhood 6 times general condition, where the weights say about 1.1.
  const FactorPair worst = pairsOf(8)[house.mostInconsistentPair];
  EXPECT_EQ(worst.first, 2u);
  EXPECT_EQ(worst.second, 6u);

  const PairwiseResult wealth = Weigh(kWealth);
  ExpectWeights(wealth, {0.427, 0.230, 0.021, 0.052, 0.052, 0.123, 0.094});
  EXPECT_NEAR(wealth.principalEigenvalue, 7.608, 0.0005);
  EXPECT_NEAR(wealth.consistencyRatio, 0.077, 0.0005);
  EXPECT_LE(wealth.consistencyRatio, kAcceptableConsistencyRatio);
  EXPECT_EQ(pairsOf(7)[wealth.mostInconsistentPair].second, 2u);  // US against China
}

TEST(PairwiseTest, TwelveFactorsAreWeighedLikeAnyOther) {
  // Strength 1 + 7k mod 9 for the k-th pair, the first factor mattering more
  // on even k: answers that contradict each other wildly.
  std::vector<PairAnswer> answers;
  for (std::size_t k = 0; k < pairsOf(12).size(); ++k)
    answers.push_back({static_cast<int>(1 + (7 * k) % 9), k % 2 == 0});
  const PairwiseResult result = weighComparisons(12, comparisonMatrix(12, answers));
  ExpectWeights(
      result, {0.082, 0.084, 0.096, 0.070, 0.073, 0.103, 0.079, 0.080, 0.095, 0.065, 0.071, 0.102});
  EXPECT_NEAR(result.principalEigenvalue, 30.421, 0.0005);
  EXPECT_NEAR(result.consistencyRatio, 1.132, 0.0005);
  const FactorPair worst = pairsOf(12)[result.mostInconsistentPair];
  EXPECT_EQ(worst.first, 9u);
  EXPECT_EQ(worst.second, 11u);
}

TEST(PairwiseTest, AConsistentMatrixHasRatioZeroAndItsExactWeights) {
  // Weights 8 : 4 : 2 : 1, every answer their ratio.
  const std::vector<std::vector<std::string>> consistent = {{"1", "2", "4", "8"},
                                                            {"1/2", "1", "2", "4"},
                                                            {"1/4", "1/2", "1", "2"},
                                                            {"1/8", "1/4", "1/2", "1"}};
  const PairwiseResult result = Weigh(consistent);
  ExpectWeights(result, {8.0 / 15, 4.0 / 15, 2.0 / 15, 1.0 / 15});
  EXPECT_NEAR(result.principalEigenvalue, 4.0, 1e-9);
  EXPECT_EQ(result.consistencyRatio, 0.0);
  EXPECT_EQ(importancesFromWeights(result.weights), Typed({"100", "50", "25", "12.5"}));
}

TEST(PairwiseTest, TwoFactorsAreAlwaysConsistent) {
  for (const PairAnswer answer : {PairAnswer{5, false}, PairAnswer{1, true}, PairAnswer{9, true}}) {
    const PairwiseResult result = weighComparisons(2, comparisonMatrix(2, {answer}));
    const double first = answer.firstMatters ? answer.strength : 1.0 / answer.strength;
    ExpectWeights(result, {first / (first + 1.0), 1.0 / (first + 1.0)});
    EXPECT_EQ(result.consistencyRatio, 0.0) << answer.strength;
  }
  EXPECT_EQ(randomIndex(2), 0.0);
  EXPECT_EQ(randomIndex(3), 0.58);
  EXPECT_EQ(randomIndex(12), 1.48);
}

TEST(PairwiseTest, ImportancesPutTheLargestAt100AndRoundTheRestToOneDecimal) {
  const PairwiseResult house = Weigh(kHouse);
  EXPECT_EQ(importancesFromWeights(house.weights),
            Typed({"51.9", "16.2", "56.5", "5.3", "9.3", "10.9", "50.1", "100"}));
  // Weights need not sum to 1; 16.67 rounds up.
  EXPECT_EQ(importancesFromWeights({1.0, 3.0, 0.5}), Typed({"33.3", "100", "16.7"}));
  EXPECT_TRUE(importancesFromWeights({}).empty());
}

}  // namespace
}  // namespace pn
