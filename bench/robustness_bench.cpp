// The robustness analysis at scale: 10,000 draws of a generated model of 300
// choices and 200 factors, every value a range (or a third of them), on all
// cores and on one; and a plain scalar loop over the same draws (the same
// generator, a float sum per choice, the best kept) to compare one core with.
// Also the analysis as pnreport runs it on the model files of its shapes (the
// generated model read back from its file), its share of that report.
#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>
#include <vector>

#include "bench/support/bench_support.h"
#include "evaluation/compare.h"
#include "evaluation/robustness.h"
#include "model/pncase.h"
#include "tools/model_writer.h"

namespace {

constexpr std::uint32_t kDraws = 10000;

// The generated model with a range on every value (ratings two steps wide
// where the scale has room, yes/no both answers), or on every third.
void RangedOpenModel(const benchmark::State& state, int everyNth) {
  pn::bench::GenerateOpenModel(state);
  int n = 0;
  for (pn::Choice* c = pn::OpenChoices().choices; c != nullptr; c = c->next) {
    for (pn::DataCell* cell = c->cells; cell != nullptr; cell = cell->next) {
      if (n++ % everyNth != 0) continue;
      const pn::Factor* f = pn::FindFactor(pn::OpenModel(), cell->factorCode);
      if (f->maxLimit > 5) {
        cell->low = std::min(cell->low, cell->high);
        cell->high = cell->low + 40;
      } else {
        cell->low = f->minLimit;
        cell->high = std::min(f->minLimit + 2, f->maxLimit);
      }
    }
  }
}

std::size_t DrawnCells() {
  std::size_t drawn = 0;
  for (const pn::Choice* c = pn::OpenChoices().choices; c != nullptr; c = c->next)
    for (const pn::DataCell* cell = c->cells; cell != nullptr; cell = cell->next)
      drawn += cell->low != cell->high ? 1 : 0;
  return drawn;
}

void Analyse(benchmark::State& state, int everyNth, unsigned threads) {
  RangedOpenModel(state, everyNth);
  const std::size_t drawn = DrawnCells();
  pn::RobustnessResult result;
  for (auto _ : state) {
    if (!pn::runRobustness({.draws = kDraws, .threads = threads}, result)) {
      state.SkipWithError("no memory");
      break;
    }
    benchmark::DoNotOptimize(result.choices.data());
  }
  state.counters["cores"] =
      threads != 0 ? threads : static_cast<double>(std::thread::hardware_concurrency());
  state.counters["drawn_cells"] = static_cast<double>(drawn);
  state.counters["draws"] = kDraws;
  pn::ResetOpenModel("NEW");
}

void RobustnessAllCores(benchmark::State& state) { Analyse(state, 1, 0); }
void RobustnessOneCore(benchmark::State& state) { Analyse(state, 1, 1); }
void RobustnessThirdRangedOneCore(benchmark::State& state) { Analyse(state, 3, 1); }

// The same draws in the plainest loop: each choice's value on each factor
// drawn from the same generator and summed as weight x part in a float.
void PlainScalarLoop(benchmark::State& state) {
  RangedOpenModel(state, 1);
  pn::computeFactorRanges();
  struct Cell {
    float low, span, minLimit, weight;
  };
  std::vector<std::vector<Cell>> choices;
  for (const pn::Choice* c = pn::OpenChoices().choices; c != nullptr; c = c->next) {
    std::vector<Cell>& cells = choices.emplace_back();
    for (const pn::DataCell* cell = c->cells; cell != nullptr; cell = cell->next) {
      const pn::Factor* f = pn::FindFactor(pn::OpenModel(), cell->factorCode);
      cells.push_back({cell->low, cell->high - cell->low, f->minLimit,
                       f->importance / (f->maxLimit - f->minLimit)});
    }
  }
  namespace draws = pn::robustness_draws;
  for (auto _ : state) {
    std::vector<std::uint32_t> firsts(choices.size());
    for (std::uint32_t d = 0; d < kDraws; ++d) {
      const std::uint64_t key = draws::drawKey(1, d);
      std::uint64_t stream = 0;
      float best = -INFINITY;
      std::size_t leader = 0;
      for (std::size_t c = 0; c < choices.size(); ++c) {
        float sum = 0.0f;
        for (const Cell& cell : choices[c]) {
          const float v = static_cast<float>(
              cell.low + draws::uniform(key, draws::streamOffset(stream++)) * cell.span);
          sum += cell.weight * (v - cell.minLimit);
        }
        if (sum > best) best = sum, leader = c;
      }
      ++firsts[leader];
    }
    benchmark::DoNotOptimize(firsts.data());
  }
  state.counters["drawn_cells"] = static_cast<double>(DrawnCells());
  state.counters["draws"] = kDraws;
  pn::ResetOpenModel("NEW");
}

// The default analysis, all cores, on the model as a file of that shape reads back.
void RobustnessOfModelFile(benchmark::State& state) {
  {
    const pn::bench::GeneratedModelFile file(static_cast<std::size_t>(state.range(0)),
                                             static_cast<std::size_t>(state.range(1)));
    if (!pn::ReadModelFile(file.path, pn::OpenModel(), pn::OpenChoices())) {
      state.SkipWithError("model file not read");
      return;
    }
  }
  pn::RobustnessResult result;
  for (auto _ : state) {
    if (!pn::runRobustness({}, result)) {
      state.SkipWithError("no memory");
      break;
    }
    benchmark::DoNotOptimize(result.choices.data());
  }
  pn::ResetOpenModel("NEW");
}

BENCHMARK(RobustnessAllCores)->Args({300, 200})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RobustnessOneCore)->Args({300, 200})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RobustnessThirdRangedOneCore)
    ->Args({300, 200})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(PlainScalarLoop)->Args({300, 200})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RobustnessOfModelFile)
    ->Apply(pn::bench::ReportShapes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
