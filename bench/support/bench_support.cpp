#include "bench/support/bench_support.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "advisor/analysis.h"
#include "model/pncase.h"
#include "tools/model_writer.h"
#include "ui/row_list.h"

namespace pn::bench {

void GenerateOpenModel(const benchmark::State& state) {
  GenerateModel(OpenModel(), OpenChoices(), static_cast<std::size_t>(state.range(0)),
                static_cast<std::size_t>(state.range(1)));
}

void ReportShapes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"choices", "factors"})
      ->Args({300, 200})
      ->Args({65535, 1})
      ->Args({1, 65535})
      ->Args({2, 32767})
      ->Args({255, 257})
      ->Args({30, 2000});
}

GeneratedModelFile::GeneratedModelFile(std::size_t choices, std::size_t factors) {
  // The process id keeps benchmarks run side by side apart.
  path = (std::filesystem::temp_directory_path() /
          ("pn_bench_" + std::to_string(::getpid()) + "_" + std::to_string(choices) + "x" +
           std::to_string(factors) + ".PNM"))
             .string();
  Model model;
  ChoiceSet set;
  GenerateModel(model, set, choices, factors);
  if (!WriteModelFile(path, model, set)) std::abort();
  ResetChoiceSet(set, "");
  ResetModel(model, "");
  bytes = std::filesystem::file_size(path);
}

GeneratedModelFile::~GeneratedModelFile() { std::filesystem::remove(path); }

void MeasureAdvice(benchmark::State& state, AdviceRows rows) {
  GenerateOpenModel(state);
  int count = 0;
  for (auto _ : state) {
    RowList advice;
    InitList(advice);
    writeAdvice(advice);
    if (rows == AdviceRows::WrappedForTheWindow) WrapList(advice, kAdviceWrapWidth);
    count = CountRows(advice);
    FreeList(advice);
  }
  state.counters["advice rows"] = count;
  ResetOpenModel("NEW");
}

}  // namespace pn::bench
