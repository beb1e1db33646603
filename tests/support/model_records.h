// A model and its choices of a test's own, released at the end of the scope
// so that one test's records never reach the next.
#pragma once

#include <string_view>

#include "model/pncase.h"
#include "model/record_builder.h"

namespace pn::testing {

struct ModelRecords {
  Model model;
  ChoiceSet choices;
  ModelRecords() = default;
  ModelRecords(const ModelRecords&) = delete;
  ModelRecords& operator=(const ModelRecords&) = delete;
  ~ModelRecords() {
    ResetChoiceSet(choices, "");
    ResetModel(model, "");
  }
};

// A factor named by its code, for tests that only score.
inline Factor* AddFactorByCode(Model& model, std::string_view code, FactorType type,
                               float importance, bool limited = false, float maxLimit = 0,
                               float minLimit = 0, float optimal = 0) {
  return AddFactor(model, {.code = code,
                           .name = code,
                           .type = type,
                           .importance = importance,
                           .limited = limited,
                           .maxLimit = maxLimit,
                           .minLimit = minLimit,
                           .optimalValue = optimal});
}

}  // namespace pn::testing
