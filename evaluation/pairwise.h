// Importance from comparisons of factors in pairs: the user says for every
// pair which matters more and how much on the 1-9 scale (1 equal, 3
// moderately, 5 strongly, 7 very strongly, 9 extremely, the even numbers
// between). The weights are the principal eigenvector of the comparison
// matrix; the consistency ratio says how well the answers agree with each
// other. No drawing here: the screen is in editing/pairwise_screen.
#pragma once

#include <cstddef>
#include <vector>

namespace pn {

// The most factors compared at once (66 pairs); a model with more compares
// its most important ones.
constexpr std::size_t kMaxPairwiseFactors = 12;

// Above this ratio the answers contradict each other too much to trust.
constexpr double kAcceptableConsistencyRatio = 0.10;

// One answer for the pair (first, second), first < second: `strength` 1 to 9,
// and whether the first matters more (for strength 1 the side is moot).
struct PairAnswer {
  int strength = 1;
  bool firstMatters = true;
};

// The pairs of n factors in the order they are asked: (0,1), (0,2), ...,
// (0,n-1), (1,2), ...
struct FactorPair {
  std::size_t first = 0;
  std::size_t second = 0;
};
std::vector<FactorPair> pairsOf(std::size_t factorCount);

// The reciprocal matrix of the answers, row by row (n x n): entry (i, j) says
// how many times factor i matters more than factor j. `answers` holds one per
// pair of pairsOf(n), in that order.
std::vector<double> comparisonMatrix(std::size_t factorCount,
                                     const std::vector<PairAnswer>& answers);

struct PairwiseResult {
  std::vector<double> weights;  // the principal eigenvector, summing to 1
  double principalEigenvalue = 0.0;
  double consistencyIndex = 0.0;  // (eigenvalue - n) / (n - 1)
  double consistencyRatio = 0.0;  // the index over the random index of n; 0 for n < 3
  // The comparison that strays farthest from what the weights imply (the
  // greatest |log(a(i,j) w(j) / w(i))|), as an index into pairsOf(n).
  std::size_t mostInconsistentPair = 0;
};

// The average consistency index of random reciprocal matrices of order n
// (Saaty's table); 0 for orders 1 and 2, which cannot be inconsistent.
double randomIndex(std::size_t factorCount);

// Weights and consistency of a positive reciprocal matrix of order n (at least
// 1), by power iteration.
PairwiseResult weighComparisons(std::size_t factorCount, const std::vector<double>& matrix);

// Importances from weights: the largest becomes 100, the others in proportion,
// each rounded to one decimal.
std::vector<float> importancesFromWeights(const std::vector<double>& weights);

}  // namespace pn
