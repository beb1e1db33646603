// The toolkit's hot paths: number texts (every value on a data screen), row
// writes, highlights and the saved-screen stack around every pop-up.
#include <benchmark/benchmark.h>

#include "platform/memory_console.h"
#include "ui/screen.h"
#include "ui/strings.h"

namespace {

void BM_FormatFixed(benchmark::State& state) {
  pn::Text<25> out;
  float value = 1234.5678f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pn::FormatFixed(value, 1, out));
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_FormatFixed);

void BM_TextToReal(benchmark::State& state) {
  float value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pn::TextToReal("-1234.567E-2", value));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_TextToReal);

void BM_WriteRow(benchmark::State& state) {
  pn::ScopedMemoryConsole console;
  const std::string row(80, 'x');
  for (auto _ : state) pn::WriteAt(1, 10, row);
}
BENCHMARK(BM_WriteRow);

void BM_RecolorRow(benchmark::State& state) {
  pn::ScopedMemoryConsole console;
  for (auto _ : state) pn::RecolorCells(2, 10, 76, pn::kBlack, pn::kLightGray);
}
BENCHMARK(BM_RecolorRow);

void BM_SaveRestoreScreen(benchmark::State& state) {
  pn::ScopedMemoryConsole console;
  for (auto _ : state) {
    pn::SaveScreen();
    pn::RestoreScreen();
  }
}
BENCHMARK(BM_SaveRestoreScreen);

}  // namespace
