// Loading a model file, scoring it (prepareScores) and sorting the ranking, on
// generated models of 10 x 10, 100 x 100 and 300 choices x 200 factors.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "evaluation/compare.h"
#include "tools/model_writer.h"

namespace {

std::string ModelFile(std::size_t choices, std::size_t factors) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("pn_bench_" + std::to_string(::getpid()) + "_" +
                             std::to_string(choices) + "x" + std::to_string(factors) + ".PNM"))
                               .string();
  pn::Model model;
  pn::ChoiceSet set;
  pn::GenerateModel(model, set, choices, factors);
  if (!pn::WriteModelFile(path, model, set)) std::abort();
  pn::ResetChoiceSet(set, "");
  pn::ResetModel(model, "");
  return path;
}

void Load(benchmark::State& state) {
  const std::string path = ModelFile(state.range(0), state.range(1));
  for (auto _ : state) { benchmark::DoNotOptimize(pn::LoadModelFile(path)); }
  state.counters["cells"] = static_cast<double>(state.range(0) * state.range(1));
  pn::ResetOpenModel("NEW");
  std::filesystem::remove(path);
}

void PrepareScores(benchmark::State& state) {
  pn::GenerateModel(pn::OpenModel(), pn::OpenChoices(), state.range(0), state.range(1));
  for (auto _ : state) { benchmark::DoNotOptimize(pn::prepareScores()); }
  pn::freeScoreList();
  pn::ResetOpenModel("NEW");
}

// Alternates two modes so that every pass reorders the list.
void SortScoreList(benchmark::State& state) {
  pn::GenerateModel(pn::OpenModel(), pn::OpenChoices(), state.range(0), state.range(1));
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
