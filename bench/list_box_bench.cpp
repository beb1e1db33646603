// The list box behind every list: one keystroke (redraw, highlight, move) near
// the end of long lists, and the re-wrap of a long advice report.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/memory_console.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "ui/screen.h"

namespace {

void BM_ListBoxKeystroke(benchmark::State& state) {
  pn::ScopedMemoryConsole console;
  pn::InputInit();
  pn::ListBox box;
  const int rows = static_cast<int>(state.range(0));
  for (int i = 0; i < rows; ++i) pn::AddTextRow(box.rows, "row number " + std::to_string(i));
  box.values = box.rows;
  pn::InitListBox(box, 4, 5, 75, 23);
  box.showThumb = true;
  char value[32];
  for (auto _ : state) {
    box.top = rows - 19;
    box.cursor = 0;
    console->Key(pn::key::kDown, true).Key(pn::key::kEsc);
    benchmark::DoNotOptimize(pn::RunListBox(box, value, sizeof value));
  }
  pn::FreeList(box.rows);
}
BENCHMARK(BM_ListBoxKeystroke)->Arg(100)->Arg(10000);

void BM_WrapAdviceReport(benchmark::State& state) {
  std::string line;
  while (line.size() < 150) line += "the runner-up would need a higher score ";
  for (auto _ : state) {
    state.PauseTiming();
    pn::RowList list;
    for (int item = 0; item < 50; ++item) {
      for (int i = 0; i < 3; ++i) pn::AddTextRow(list, line);
      pn::AddTextRow(list, "");
    }
    state.ResumeTiming();
    pn::WrapList(list, 76);
    state.PauseTiming();
    pn::FreeList(list);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WrapAdviceReport);

}  // namespace
