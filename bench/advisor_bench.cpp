// The advisor on generated models: the advice alone (checks 1 to 7 and the
// re-flow), and the whole run with its wait box and window on the in-memory
// console, closed at once with Esc.
#include <benchmark/benchmark.h>

#include "advisor/advisor_window.h"
#include "advisor/analysis.h"
#include "bench/support/bench_support.h"
#include "model/pncase.h"
#include "platform/memory_console.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace {

void AdviceOnGeneratedModel(benchmark::State& state) {
  pn::bench::MeasureAdvice(state, pn::bench::AdviceRows::WrappedForTheWindow);
}

void AdvisorRunOnGeneratedModel(benchmark::State& state) {
  pn::bench::GenerateOpenModel(state);
  pn::ScopedMemoryConsole console;
  pn::StartToolkit();
  for (auto _ : state) {
    console->Key(pn::key::kEsc);
    pn::runAdvisor();
  }
  pn::StopToolkit();
  pn::ResetOpenModel("NEW");
}

BENCHMARK(AdviceOnGeneratedModel)
    ->Args({10, 10})
    ->Args({100, 100})
    ->Args({300, 200})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AdvisorRunOnGeneratedModel)->Args({300, 200})->Unit(benchmark::kMillisecond);

}  // namespace
