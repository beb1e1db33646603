// What the benchmarks share: generated models, open or written as a model
// file, and the advice on the open model.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace pn::bench {

// The open model generated at the benchmark's arguments: choices, factors.
void GenerateOpenModel(const benchmark::State& state);

// The shapes pnreport is held to: 300 x 200 and the model file's extremes
// (65,535 records in one section), as choices and factors.
void ReportShapes(benchmark::internal::Benchmark* b);

// A generated model of that shape written as a model file in the temporary
// directory; the file goes with the object.
struct GeneratedModelFile {
  GeneratedModelFile(std::size_t choices, std::size_t factors);
  ~GeneratedModelFile();
  GeneratedModelFile(const GeneratedModelFile&) = delete;
  GeneratedModelFile& operator=(const GeneratedModelFile&) = delete;

  std::string path;
  std::size_t bytes = 0;
};

enum class AdviceRows { AsWritten, WrappedForTheWindow };

// Each pass writes the advice on the open model generated at the benchmark's
// arguments into a fresh list; the rows of the last pass are the "advice
// rows" counter. The open model is new again afterwards.
void MeasureAdvice(benchmark::State& state, AdviceRows rows);

}  // namespace pn::bench
