// The edit history at the model file's extreme shapes: the check for an edit
// that every editing screen makes between keys (the model unchanged), an edit
// recorded, and an undo with its redo.
#include <benchmark/benchmark.h>

#include "bench/support/bench_support.h"
#include "model/model_history.h"
#include "model/pncase.h"

namespace {

// A value of the last choice, which an edit changes back and forth.
float& LastValue() {
  pn::Choice* choice = pn::OpenChoices().choices;
  while (choice->next != nullptr) choice = choice->next;
  return choice->cells != nullptr ? choice->cells->high : pn::OpenModel().factors->importance;
}

void Open(const benchmark::State& state) {
  pn::bench::GenerateOpenModel(state);
  pn::StartModelHistory();
}

void Close() {
  pn::FreeModelHistory();
  pn::ResetOpenModel("NEW");
}

void CheckUnchanged(benchmark::State& state) {
  Open(state);
  for (auto _ : state) pn::RecordModelEdit();
  Close();
}

void RecordEdit(benchmark::State& state) {
  Open(state);
  float& value = LastValue();
  for (auto _ : state) {
    value += 1.0f;
    pn::RecordModelEdit();
  }
  Close();
}

void UndoRedo(benchmark::State& state) {
  Open(state);
  LastValue() += 1.0f;
  pn::RecordModelEdit();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pn::UndoModelEdit());
    benchmark::DoNotOptimize(pn::RedoModelEdit());
  }
  Close();
}

void Shapes(benchmark::internal::Benchmark* b) {
  b->Args({300, 200})
      ->Args({65535, 1})
      ->Args({1, 65535})
      ->Args({2, 32767})
      ->ArgNames({"choices", "factors"});
}

}  // namespace

BENCHMARK(CheckUnchanged)->Apply(Shapes)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordEdit)->Apply(Shapes)->Unit(benchmark::kMillisecond);
BENCHMARK(UndoRedo)->Apply(Shapes)->Unit(benchmark::kMillisecond);
