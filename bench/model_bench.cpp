// Loading a model file, scoring it (prepareScores) and sorting the ranking, on
// generated models of 10 x 10, 100 x 100 and 300 choices x 200 factors.
#include <benchmark/benchmark.h>

#include "bench/support/bench_support.h"
#include "evaluation/compare.h"
#include "model/pncase.h"

namespace {

void Load(benchmark::State& state) {
  const pn::bench::GeneratedModelFile file(static_cast<std::size_t>(state.range(0)),
                                           static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) { benchmark::DoNotOptimize(pn::LoadModelFile(file.path)); }
  state.counters["cells"] = static_cast<double>(state.range(0) * state.range(1));
  pn::ResetOpenModel("NEW");
}

void PrepareScores(benchmark::State& state) {
  pn::bench::GenerateOpenModel(state);
  for (auto _ : state) { benchmark::DoNotOptimize(pn::prepareScores()); }
  pn::freeScoreList();
  pn::ResetOpenModel("NEW");
}

// Alternates two modes so that every pass reorders the list.
void SortScoreList(benchmark::State& state) {
  pn::bench::GenerateOpenModel(state);
  pn::prepareScores();
  bool byHigh = false;
  for (auto _ : state) {
    pn::sortScoreList((byHigh = !byHigh) ? pn::SortMode::ByHigh : pn::SortMode::ByLow);
    benchmark::ClobberMemory();
  }
  pn::freeScoreList();
  pn::ResetOpenModel("NEW");
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({10, 10})->Args({100, 100})->Args({300, 200})->ArgNames({"choices", "factors"});
}

}  // namespace

BENCHMARK(Load)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrepareScores)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortScoreList)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
