// The decision record at scale, one benchmark per figure that scripts/bench.sh
// holds against its target: pnreport --format json end to end (the program
// started on a model file, its output thrown away) at 300 x 200 and at the
// model file's extreme shapes, the shortest text of a number, and the weight
// sensitivity search at 200 and 800 factors, whose cost per value should not
// grow with them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/support/bench_support.h"
#include "evaluation/weight_sensitivity.h"
#include "model/pncase.h"
#include "ui/strings.h"

namespace {

// One model file per shape, written once.
const pn::bench::GeneratedModelFile& FileOf(std::size_t choices, std::size_t factors) {
  static std::map<std::pair<std::size_t, std::size_t>,
                  std::unique_ptr<pn::bench::GeneratedModelFile>>
      files;
  auto& file = files[{choices, factors}];
  if (!file) file = std::make_unique<pn::bench::GeneratedModelFile>(choices, factors);
  return *file;
}

// pnreport --format json FILE > /dev/null, waited for.
void PnreportJson(benchmark::State& state) {
  const auto& file =
      FileOf(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    const pid_t child = ::fork();
    if (child < 0) std::abort();
    if (child == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::execl(PONDERA_PNREPORT, PONDERA_PNREPORT, "--format", "json", file.path.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("pnreport failed");
  }
}

// Numbers as a record holds them: data values, importances and scores.
void FormatShortest(benchmark::State& state) {
  std::vector<float> values;
  std::uint32_t seed = 7;
  for (int i = 0; i < 4096; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float raw = static_cast<float>(seed >> 8) / 16777216.0f;
    values.push_back(i % 3 == 0 ? raw * 100 : i % 3 == 1 ? std::floor(raw * 100000) / 100 : raw);
  }
  char text[48];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pn::FormatShortest(values[i++ % values.size()], text));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// Every factor's search on the open model; "ns per value" divides by the cells.
void WeightSensitivities(benchmark::State& state) {
  pn::bench::GenerateOpenModel(state);
  for (auto _ : state) benchmark::DoNotOptimize(pn::weightSensitivities());
  const double cells = static_cast<double>(state.range(0) * state.range(1));
  state.counters["ns per value"] =
      benchmark::Counter(cells * static_cast<double>(state.iterations()) * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  pn::ResetOpenModel("NEW");
}

}  // namespace

BENCHMARK(PnreportJson)
    ->Apply(pn::bench::ReportShapes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(FormatShortest)->Unit(benchmark::kNanosecond);
BENCHMARK(WeightSensitivities)
    ->ArgNames({"choices", "factors"})
    ->Args({300, 200})
    ->Args({300, 800})
    ->Unit(benchmark::kMillisecond);
