// A model and its choices of a test's own, released at the end of the scope
// so that one test's records never reach the next.
#pragma once

#include "model/pncase.h"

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

}  // namespace pn::testing
