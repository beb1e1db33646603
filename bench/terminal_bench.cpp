// The real terminal's per-wait work: rendering a frame (the whole screen after
// a resize, a moved highlight on most keys) and decoding what the terminal sent.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/key_decoder.h"
#include "platform/terminal_render.h"

namespace {

pn::TerminalImage BusyScreen() {
  pn::TerminalImage image;
  for (int row = 0; row < pn::kScreenRows; ++row)
    for (int column = 0; column < pn::kScreenColumns; ++column)
      image.cells[row][column] = pn::Cell{static_cast<std::uint8_t>(0xB0 + (row * 7 + column) % 64),
                                          static_cast<std::uint8_t>(row % 3 == 0 ? 0x1F : 0x4E)};
  return image;
}

void BM_RenderFullFrame(benchmark::State& state) {
  const pn::TerminalImage screen = BusyScreen();
  std::string out;
  for (auto _ : state) {
    out.clear();
    pn::RenderFrame(nullptr, screen, pn::ColorDepth::Sixteen, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_RenderFullFrame);

// A list box moving its highlight one row down: two rows recoloured.
void BM_RenderMovedHighlight(benchmark::State& state) {
  const pn::TerminalImage before = BusyScreen();
  pn::TerminalImage after = before;
  for (int column = 1; column < 60; ++column) {
    after.cells[9][column].attribute = 0x1F;
    after.cells[10][column].attribute = 0x70;
  }
  std::string out;
  for (auto _ : state) {
    out.clear();
    pn::RenderFrame(&before, after, pn::ColorDepth::Sixteen, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_RenderMovedHighlight);

void BM_RenderUnchanged(benchmark::State& state) {
  const pn::TerminalImage screen = BusyScreen();
  std::string out;
  for (auto _ : state) {
    out.clear();
    pn::RenderFrame(&screen, screen, pn::ColorDepth::Sixteen, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RenderUnchanged);

void BM_DecodeMixedInput(benchmark::State& state) {
  const std::string bytes =
      "abc\x1b[A\x1bOB\x1b[15~\x1b[1;5C\x1b"
      "f\xC3\xA9\r\x7f\x1b[<0;12;7M\x1b[<0;12;7m\x1b[Z";
  for (auto _ : state) {
    pn::DecodedBatch batch = pn::DecodeAll(bytes, true);
    benchmark::DoNotOptimize(batch.events.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeMixedInput);

}  // namespace
