// The program at scale, one benchmark per figure that scripts/bench.sh holds
// against its target: loading a large model file beside a plain read(2) of
// the same bytes, the evaluation and the advice on it, the advice and the
// evaluation at the model file's extreme shapes (65,535 records in a section).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "advisor/analysis.h"
#include "evaluation/compare.h"
#include "model/pncase.h"
#include "tools/model_writer.h"
#include "ui/list_box.h"

namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() /
          ("pn_scale_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

// A generated model of that shape written as a model file; removed at exit.
struct ModelFile {
  std::string path;
  std::size_t bytes = 0;
  ModelFile(std::size_t choices, std::size_t factors) {
    path = TempPath(std::to_string(choices) + "x" + std::to_string(factors) + ".PNM");
    pn::Model model;
    pn::ChoiceSet set;
    pn::GenerateModel(model, set, choices, factors);
    if (!pn::WriteModelFile(path, model, set)) std::abort();
    pn::ResetChoiceSet(set, "");
    pn::ResetModel(model, "");
    bytes = std::filesystem::file_size(path);
  }
  ~ModelFile() { std::filesystem::remove(path); }
};

const ModelFile& LargeFile() {
  static const ModelFile file(300, 200);
  return file;
}

void Generate(const benchmark::State& state) {
  pn::GenerateModel(pn::OpenModel(), pn::OpenChoices(), static_cast<std::size_t>(state.range(0)),
                    static_cast<std::size_t>(state.range(1)));
}

// The floor for loading: open, one read(2) of the whole file, close.
void RawRead(benchmark::State& state) {
  const ModelFile& file = LargeFile();
  std::vector<char> buffer(file.bytes + 1);
  for (auto _ : state) {
    const int fd = ::open(file.path.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
}

// Each pass replaces the model the previous pass loaded, as a second Open does.
void LoadModelFile(benchmark::State& state) {
  const ModelFile& file = LargeFile();
  for (auto _ : state) benchmark::DoNotOptimize(pn::LoadModelFile(file.path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
  pn::ResetOpenModel("NEW");
}

// What the evaluation screen does on entry: score and rank.
void Evaluation(benchmark::State& state) {
  Generate(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pn::prepareScores());
    pn::sortScoreList(pn::SortMode::ByHigh);
  }
  pn::freeScoreList();
  pn::ResetOpenModel("NEW");
}

void WriteAdvice(benchmark::State& state) {
  Generate(state);
  int rows = 0;
  for (auto _ : state) {
    pn::RowList advice;
    pn::InitList(advice);
    pn::writeAdvice(advice);
    rows = pn::CountRows(advice);
    pn::FreeList(advice);
  }
  state.counters["advice rows"] = rows;
  pn::ResetOpenModel("NEW");
}

// The format's extremes: 65,535 records in one section.
void Extremes(benchmark::internal::Benchmark* b) {
  b->Args({65535, 1})->Args({1, 65535})->Args({2, 32767})->Args({255, 257})->Args({30, 2000});
}

}  // namespace

BENCHMARK(RawRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadModelFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(Evaluation)
    ->Args({300, 200})
    ->Args({65535, 1})
    ->ArgNames({"choices", "factors"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WriteAdvice)
    ->Args({300, 200})
    ->Apply(Extremes)
    ->ArgNames({"choices", "factors"})
    ->Unit(benchmark::kMillisecond);
