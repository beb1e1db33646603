// The advisor on generated models: the advice alone (checks 1 to 7 and the
// re-flow), and the whole run with its wait box and window on the in-memory
// console, closed at once with Esc.
#include <benchmark/benchmark.h>

#include "advisor/analysis.h"
#include "model/pncase.h"
#include "platform/memory_console.h"
#include "tools/model_writer.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "ui/screen.h"
#include "ui/toolkit.h"

namespace {

void Generate(const benchmark::State& state) {
  pn::GenerateModel(pn::OpenModel(), pn::OpenChoices(), static_cast<std::size_t>(state.range(0)),
                    static_cast<std::size_t>(state.range(1)));
}

void AdviceOnGeneratedModel(benchmark::State& state) {
  Generate(state);
  int rows = 0;
  for (auto _ : state) {
    pn::RowList advice;
    pn::InitList(advice);
    pn::writeAdvice(advice);
    pn::WrapList(advice, pn::kAdviceWrapWidth);
    rows = pn::CountRows(advice);
    pn::FreeList(advice);
  }
  state.counters["advice rows"] = rows;
  pn::ResetOpenModel("NEW");
}

void AdvisorRunOnGeneratedModel(benchmark::State& state) {
  Generate(state);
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
