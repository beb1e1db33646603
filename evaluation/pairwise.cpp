#include "evaluation/pairwise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ui/strings.h"

namespace pn {

namespace {

// Saaty's random indices for orders 1 to 15.
constexpr std::array<double, 15> kRandomIndex = {0.0,  0.0,  0.58, 0.90, 1.12, 1.24, 1.32, 1.41,
                                                 1.45, 1.49, 1.51, 1.48, 1.56, 1.57, 1.59};

constexpr int kMaxIterations = 10000;
constexpr double kConverged = 1e-13;

}  // namespace

std::vector<FactorPair> pairsOf(std::size_t factorCount) {
  std::vector<FactorPair> pairs;
  for (std::size_t i = 0; i < factorCount; ++i)
    for (std::size_t j = i + 1; j < factorCount; ++j) pairs.push_back({i, j});
  return pairs;
}

std::vector<double> comparisonMatrix(std::size_t factorCount,
                                     const std::vector<PairAnswer>& answers) {
  std::vector<double> matrix(factorCount * factorCount, 1.0);
  const std::vector<FactorPair> pairs = pairsOf(factorCount);
  for (std::size_t k = 0; k < pairs.size() && k < answers.size(); ++k) {
    const auto strength = static_cast<double>(std::clamp(answers[k].strength, 1, 9));
    const double ratio = answers[k].firstMatters ? strength : 1.0 / strength;
    matrix[pairs[k].first * factorCount + pairs[k].second] = ratio;
    matrix[pairs[k].second * factorCount + pairs[k].first] = 1.0 / ratio;
  }
  return matrix;
}

double randomIndex(std::size_t factorCount) {
  if (factorCount == 0) return 0.0;
  return kRandomIndex[std::min(factorCount, kRandomIndex.size()) - 1];
}

PairwiseResult weighComparisons(std::size_t factorCount, const std::vector<double>& matrix) {
  const std::size_t n = factorCount;
  PairwiseResult result;
  if (n == 0 || matrix.size() < n * n) return result;
  auto at = [&](std::size_t i, std::size_t j) { return matrix[i * n + j]; };

  // A positive matrix has one greatest eigenvalue, with a positive
  // eigenvector, so the power iteration from equal weights converges to it.
  std::vector<double> weights(n, 1.0 / static_cast<double>(n));
  std::vector<double> next(n);
  double eigenvalue = static_cast<double>(n);
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      next[i] = 0.0;
      for (std::size_t j = 0; j < n; ++j) next[i] += at(i, j) * weights[j];
      sum += next[i];
    }
    // The weights sum to 1, so the sum of A w is the eigenvalue's estimate.
    eigenvalue = sum;
    double change = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      next[i] /= sum;
      change = std::max(change, std::fabs(next[i] - weights[i]));
    }
    weights.swap(next);
    if (change < kConverged) break;
  }

  result.weights = weights;
  result.principalEigenvalue = eigenvalue;
  if (n > 1) {
    // The eigenvalue of a reciprocal matrix is never below n; rounding may
    // leave a consistent one a hair under it.
    result.consistencyIndex =
        std::max(0.0, (eigenvalue - static_cast<double>(n)) / static_cast<double>(n - 1));
  }
  const double index = randomIndex(n);
  result.consistencyRatio = index > 0.0 ? result.consistencyIndex / index : 0.0;

  double worst = -1.0;
  const std::vector<FactorPair> pairs = pairsOf(n);
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    const std::size_t i = pairs[k].first, j = pairs[k].second;
    const double stray = std::fabs(std::log(at(i, j) * weights[j] / weights[i]));
    if (stray > worst) {
      worst = stray;
      result.mostInconsistentPair = k;
    }
  }
  return result;
}

std::vector<float> importancesFromWeights(const std::vector<double>& weights) {
  std::vector<float> importances(weights.size(), 0.0f);
  if (weights.empty()) return importances;
  const double largest = *std::max_element(weights.begin(), weights.end());
  if (!(largest > 0.0)) return importances;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // Stored as the program reads the decimal typed in, so an importance
    // shown as 33.3 is the one a user typing 33.3 would set.
    const auto tenths = static_cast<long>(std::lround(weights[i] / largest * 1000.0));
    const std::string text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    TextToReal(text, importances[i]);
  }
  return importances;
}

}  // namespace pn
