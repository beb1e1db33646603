// The program at scale, one benchmark per figure that scripts/bench.sh holds
// against its target: loading a large model file beside a plain read(2) of
// the same bytes, the evaluation and the advice on it, the advice and the
// evaluation at the model file's extreme shapes (65,535 records in a
// section), the bytes a scripted session sends to the terminal, and the
// program's start-up to the about box on a pseudo-terminal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bench/support/bench_support.h"
#include "bench/support/program_run.h"
#include "evaluation/compare.h"
#include "model/pncase.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/memory_console.h"
#include "platform/terminal_render.h"

namespace {

// The model file of the benchmark's shape (choices, factors), made once.
const pn::bench::GeneratedModelFile& FileOfShape(const benchmark::State& state) {
  static std::map<std::pair<std::int64_t, std::int64_t>,
                  std::unique_ptr<pn::bench::GeneratedModelFile>>
      files;
  auto& file = files[{state.range(0), state.range(1)}];
  if (!file)
    file = std::make_unique<pn::bench::GeneratedModelFile>(
        static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  return *file;
}

// The floor for loading: open, one read(2) of the whole file, close.
void RawRead(benchmark::State& state) {
  const pn::bench::GeneratedModelFile& file = FileOfShape(state);
  std::vector<char> buffer(file.bytes + 1);
  for (auto _ : state) {
    const int fd = ::open(file.path.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
}

// Each pass replaces the model the previous pass loaded, as a second Open does,
// and names the file as the model picker does: by its name in the current
// directory of a drive.
void LoadModelFile(benchmark::State& state) {
  const pn::bench::GeneratedModelFile& file = FileOfShape(state);
  const std::filesystem::path path(file.path);
  pn::dos::UnmapAllDrives();
  pn::dos::MapDrive('C', path.parent_path());
  pn::dos::SelectDrive(3);
  const std::string name = path.filename().string();
  for (auto _ : state) benchmark::DoNotOptimize(pn::LoadModelFile(name));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes));
  pn::ResetOpenModel("NEW");
}

// The least a loader of these records does beside the read: the data values'
// blocks of the file, already in memory, each copied into a DataCell of an
// array laid out one after another and linked to the next (no open, no read,
// no lookup of the choice, no old model to take over, nothing else loaded).
void PlacingTheValuesAlone(benchmark::State& state) {
  namespace L = pn::file_layout;
  const pn::bench::GeneratedModelFile& file = FileOfShape(state);
  std::vector<std::uint8_t> bytes(file.bytes);
  const int fd = ::open(file.path.c_str(), O_RDONLY);
  if (fd < 0 || ::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    std::abort();
  ::close(fd);
  const std::size_t values = static_cast<std::size_t>(state.range(0) * state.range(1));
  const std::uint8_t* first = bytes.data() + L::kHeader + L::kModel +
                              L::kFactor * static_cast<std::size_t>(state.range(1)) +
                              L::kChoiceSet + L::kChoice * static_cast<std::size_t>(state.range(0));
  std::vector<pn::DataCell> cells(values);
  for (auto _ : state) {
    pn::DataCell* head = nullptr;
    pn::DataCell** tail = &head;
    for (std::size_t i = 0; i < values; ++i) {
      // The codes and the two reals in two wide stores, as the loader writes them.
      const std::uint8_t* block = first + i * L::kDataCell;
      std::uint64_t codes, reals;
      std::memcpy(&codes, block, 8);
      std::memcpy(&reals, block + 6, 8);
      codes &= 0x0000FFFFFFFFFFFF;
      auto* record = reinterpret_cast<unsigned char*>(&cells[i]);
      std::memcpy(record, &codes, 8);
      std::memcpy(record + 8, &reals, 8);
      *tail = &cells[i];
      tail = &cells[i].next;
    }
    *tail = nullptr;
    benchmark::DoNotOptimize(head);
    benchmark::ClobberMemory();
  }
}

// What the evaluation screen does on entry: score and rank.
void Evaluation(benchmark::State& state) {
  pn::bench::GenerateOpenModel(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(pn::prepareScores());
    pn::sortScoreList(pn::SortMode::ByHigh);
  }
  pn::freeScoreList();
  pn::ResetOpenModel("NEW");
}

// A damaged file: one value's high end NaN, which ranks neither above nor
// below any other score.
void EvaluationWithANanValue(benchmark::State& state) {
  pn::bench::GenerateOpenModel(state);
  pn::OpenChoices().choices->cells->high = NAN;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pn::prepareScores());
    pn::sortScoreList(pn::SortMode::ByHigh);
  }
  pn::freeScoreList();
  pn::ResetOpenModel("NEW");
}

void WriteAdvice(benchmark::State& state) {
  pn::bench::MeasureAdvice(state, pn::bench::AdviceRows::AsWritten);
}

// The format's extremes: 65,535 records in one section.
void Extremes(benchmark::internal::Benchmark* b) {
  b->Args({65535, 1})->Args({1, 65535})->Args({2, 32767})->Args({255, 257})->Args({30, 2000});
}

// --- The terminal -----------------------------------------------------------
// A scripted session on the in-memory console: the screen as the program
// leaves it each time it waits for a key is what the real terminal is sent.

namespace terminal_run {

struct Key {
  const char* name;
  std::uint8_t code;
  bool extended;
};

// Menus, the model picker, a load, and paging through help.
constexpr Key kScript[] = {
    {"Enter (about box)", 13, false},
    {"Esc (goal screen)", 27, false},
    {"Right", 77, true},
    {"Right", 77, true},
    {"Left", 75, true},
    {"f (File)", 'f', false},
    {"Down", 80, true},
    {"Down", 80, true},
    {"Up", 72, true},
    {"o (Open)", 'o', false},
    {"Down (picker)", 80, true},
    {"Down (picker)", 80, true},
    {"Up (picker)", 72, true},
    {"Enter (load)", 13, false},
    {"Esc (goal screen)", 27, false},
    {"F1 (help)", 59, true},
    {"Enter (help link)", 13, false},
    {"PgDn (help)", 81, true},
    {"PgDn (help)", 81, true},
    {"PgUp (help)", 73, true},
    {"PgUp (help)", 73, true},
    {"PgUp (help)", 73, true},
    {"Esc (help)", 27, false},
    {"Right", 77, true},
};

// The screens the terminal is sent: before the first key, then after each.
std::vector<pn::TerminalImage> Frames() {
  pn::bench::ProgramDirectory directory;
  pn::ScopedMemoryConsole console;
  std::vector<pn::TerminalImage> frames;
  auto snapshot = [&frames](const pn::MemoryConsole& screen) {
    frames.push_back(pn::ImageOf(screen));
  };
  console->Then(snapshot);
  for (const Key& key : kScript) console->Key(key.code, key.extended).Then(snapshot);
  pn::bench::RunProgramOnScript();
  return frames;
}

// The fewest bytes that write a frame's changed cells in screen order with
// the renderer's kind of sequences: each cell's glyph; a colour change only
// where the colours change, naming only what changes; and from one run of
// changed cells to the next the shortest cursor move, or the cells between
// rewritten when they are in the colours in force and that is shorter. The
// frame's brackets and the cursor's shape, visibility and place are not
// counted. The terminal's cursor and colours start as the frame before left
// them.
class MinimumBytes {
 public:
  std::size_t Of(const pn::TerminalImage* shown, const pn::TerminalImage& wanted) {
    if (shown == nullptr) column_ = row_ = 0, attribute_ = -1;
    if (shown != nullptr && shown->cursorVisible)
      column_ = shown->cursorColumn, row_ = shown->cursorRow;
    std::size_t bytes = 0;
    for (int row = 1; row <= pn::kScreenRows; ++row) {
      for (int column = 1; column <= pn::kScreenColumns; ++column) {
        const pn::Cell& cell = wanted.cells[row - 1][column - 1];
        if (shown != nullptr && shown->cells[row - 1][column - 1] == cell) continue;
        if (row_ != row || column_ != column) bytes += Reach(wanted, column, row);
        bytes += Put(cell);
      }
    }
    if (wanted.cursorVisible) column_ = wanted.cursorColumn, row_ = wanted.cursorRow;
    return bytes;
  }

 private:
  static std::size_t Digits(int n) { return n >= 10 ? 2 : 1; }
  static std::size_t Relative(int n) { return n == 0 ? 0 : n == 1 ? 3 : 3 + Digits(n); }

  std::size_t Put(const pn::Cell& cell) {
    std::size_t bytes = pn::Cp437Utf8(cell.character).size();
    if (attribute_ != cell.attribute) bytes += ColourChange(cell.attribute);
    attribute_ = cell.attribute;
    column_ = column_ == pn::kScreenColumns || column_ == 0 ? 0 : column_ + 1;
    return bytes;
  }

  // Sixteen colours: "\x1b[" the changed codes (two digits, or three for a
  // bright background), ";" between, "m"; from unknown colours a reset too.
  std::size_t ColourChange(std::uint8_t to) const {
    auto size = [](int background) { return background >= 8 ? 3u : 2u; };
    const int fore = to & 0x0F, back = to >> 4;
    if (attribute_ < 0) return 3 + 2 + 2 + 1 + size(back);
    const bool foreChanged = (attribute_ & 0x0F) != fore, backChanged = (attribute_ >> 4) != back;
    return 3 + (foreChanged ? 2 : 0) + (backChanged ? size(back) : 0) +
           (foreChanged && backChanged ? 1 : 0);
  }

  std::size_t Reach(const pn::TerminalImage& wanted, int column, int row) {
    std::size_t best =
        3 + (row != 1 || column != 1 ? Digits(row) : 0) + (column != 1 ? 1 + Digits(column) : 0);
    if (row_ != 0) {
      const int down = row - row_;
      const std::size_t vertical =
          down > 0 ? (down <= 3 ? std::size_t(down) : Relative(down)) : Relative(-down);
      best = std::min(best, vertical + 1 + Relative(column - 1));                // CR, then right
      best = std::min(best, vertical + 3 + (column != 1 ? Digits(column) : 0));  // to the column
      if (column_ != 0) best = std::min(best, vertical + Relative(std::abs(column - column_)));
      if (down == 0 && column_ != 0 && column_ < column) {
        std::size_t gap = 0;
        bool same = true;
        for (int x = column_; x < column; ++x) {
          same = same && wanted.cells[row - 1][x - 1].attribute == attribute_;
          gap += pn::Cp437Utf8(wanted.cells[row - 1][x - 1].character).size();
        }
        if (same) best = std::min(best, gap);
      }
    }
    column_ = column, row_ = row;
    return best;
  }

  int column_ = 0, row_ = 0, attribute_ = -1;
};

}  // namespace terminal_run

// Bytes sent over the session against the minimum, overall and on the worst key.
void TerminalBytes(benchmark::State& state) {
  const std::vector<pn::TerminalImage> frames = terminal_run::Frames();
  std::size_t sent = 0, minimum = 0;
  double worst = 0.0;
  std::string worstKey;
  for (auto _ : state) {
    sent = minimum = 0;
    worst = 0.0;
    std::string out;
    pn::TerminalPen pen;
    terminal_run::MinimumBytes least;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      const pn::TerminalImage* shown = i == 0 ? nullptr : &frames[i - 1];
      out.clear();
      pn::RenderFrame(shown, frames[i], pn::ColorDepth::Sixteen, out, pen);
      const std::size_t needed = least.Of(shown, frames[i]);
      sent += out.size();
      minimum += needed;
      if (needed > 0 && double(out.size()) / double(needed) > worst) {
        worst = double(out.size()) / double(needed);
        worstKey = i == 0 ? "first frame" : terminal_run::kScript[i - 1].name;
      }
    }
    benchmark::DoNotOptimize(sent);
  }
  state.counters["sent"] = double(sent);
  state.counters["minimum"] = double(minimum);
  state.counters["ratio"] = double(sent) / double(minimum);
  state.counters["worst_key_ratio"] = worst;
  state.counters["frames"] = double(frames.size());
  state.SetLabel("worst: " + worstKey);
}

// The program itself on a pseudo-terminal of 80 x 25: from fork to the about
// box's text arriving, exec, terminal set-up and first frame included. The
// harness answers the program's one question to the terminal (its device
// attributes) as a terminal does.
void StartUpOnTerminal(benchmark::State& state) {
  const pn::bench::ProgramDirectory directory;
  for (auto _ : state) {
    std::optional<pn::bench::ProgramOnTerminal> program(std::in_place, directory);
    if (!program->Started()) {
      state.SkipWithError("no pseudo-terminal");
      return;
    }
    const bool shown = program->WaitFor("Press any key to continue");
    state.PauseTiming();
    program.reset();
    state.ResumeTiming();
    if (!shown) {
      state.SkipWithError("the about box did not show");
      return;
    }
  }
}

}  // namespace

BENCHMARK(RawRead)
    ->Args({300, 200})
    ->Apply(Extremes)
    ->ArgNames({"choices", "factors"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadModelFile)
    ->Args({300, 200})
    ->Apply(Extremes)
    ->ArgNames({"choices", "factors"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(PlacingTheValuesAlone)
    ->Args({300, 200})
    ->ArgNames({"choices", "factors"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Evaluation)
    ->Args({300, 200})
    ->Args({65535, 1})
    ->ArgNames({"choices", "factors"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluationWithANanValue)
    ->Args({65535, 1})
    ->ArgNames({"choices", "factors"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WriteAdvice)
    ->Args({300, 200})
    ->Apply(Extremes)
    ->ArgNames({"choices", "factors"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TerminalBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartUpOnTerminal)->Unit(benchmark::kMillisecond)->UseRealTime();
