// Weight sensitivity: for each factor, the nearest whole importance from 0 to
// 100 below and above its own at which another choice leads, all else as it
// stands.
//
// A choice leads at an importance when it is the first of the ranking by high
// score that is not eliminated, the ranking being the engine's (sortScoreList
// by high score, then low score; choices equal in both stay as its exchange
// sort leaves them). So a choice that only ties the leader takes the lead
// where the engine ranks it first.
//
// Every choice's score is linear in one factor's importance over the common
// total, up to the truncation of each step: the search bounds that error,
// so that only the importances at which another choice may lead are scored
// exactly, with the engine's own steps, on the choices that may lead there.
#pragma once

#include <optional>
#include <vector>

#include "model/pncase.h"

namespace pn {

struct WeightSensitivity {
  const Factor* factor = nullptr;
  // The nearest whole importance above the factor's own at which another
  // choice leads, and that choice; absent when none in the range does.
  std::optional<int> raisedTo;
  const Choice* leaderRaised = nullptr;
  // The same below the factor's own importance.
  std::optional<int> loweredTo;
  const Choice* leaderLowered = nullptr;
};

// The leader of the open model as it stands (scores it afresh); nullptr when
// every choice is eliminated or there is none.
const Choice* currentLeader();

// For every factor of the open model, in model order; the model is left as it
// was. Scores the model afresh first: the score list is discarded.
std::vector<WeightSensitivity> weightSensitivities();

// The same for one factor of the open model.
WeightSensitivity weightSensitivity(Factor& factor);

}  // namespace pn
