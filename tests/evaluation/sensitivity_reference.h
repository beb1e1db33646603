// The weight sensitivity of a factor as the engine answers when asked at every
// whole importance from 0 to 100 in turn: what the search must find.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "evaluation/weight_sensitivity.h"

namespace pn::test {

inline WeightSensitivity SensitivityByEveryImportance(Factor& factor) {
  const float own = factor.importance;
  const Choice* leader = currentLeader();
  std::vector<const Choice*> leaders;
  for (int w = 0; w <= 100; ++w) {
    factor.importance = static_cast<float>(w);
    leaders.push_back(currentLeader());
  }
  factor.importance = own;
  WeightSensitivity expected;
  expected.factor = &factor;
  if (leader == nullptr || std::isnan(own)) return expected;
  for (int w = 0; w <= 100; ++w) {
    if (w > own && leaders[w] != leader && !expected.raisedTo) {
      expected.raisedTo = w, expected.leaderRaised = leaders[w];
    }
  }
  for (int w = 100; w >= 0; --w) {
    if (w < own && leaders[w] != leader && !expected.loweredTo) {
      expected.loweredTo = w, expected.leaderLowered = leaders[w];
    }
  }
  return expected;
}

// A finding as text, for comparisons that show what differs.
inline std::string Shown(const WeightSensitivity& s) {
  auto side = [](const std::optional<int>& at, const Choice* c) {
    return at ? std::to_string(*at) + " " + std::string(c ? c->name.view() : "none") : "-";
  };
  return "raised " + side(s.raisedTo, s.leaderRaised) + ", lowered " +
         side(s.loweredTo, s.leaderLowered);
}

}  // namespace pn::test
