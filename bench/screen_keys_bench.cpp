// Every key of a scripted session through the program's screens, timed from
// the key to the next wait for input, on the in-memory console and with a
// model file at each extreme shape of the format (65,535 records in one
// section): opening it, the factor list, the choice list, both data views,
// the ranking and its breakdowns. One session per iteration; the counters are
// the slowest key of each kind in milliseconds, the iteration time the
// slowest key of all (named in the label). Then the worst of them on pnmain
// itself, on a pseudo-terminal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/support/bench_support.h"
#include "bench/support/program_run.h"
#include "platform/key_codes.h"
#include "platform/memory_console.h"

namespace {

namespace key = pn::key;
using Clock = std::chrono::steady_clock;

struct Step {
  const char* name;   // for the label
  const char* group;  // the counter it counts in
  std::uint8_t code;
  bool extended;
  const char* shows = nullptr;  // a text the screen holds after the key
};

// From start-up: the model picked and opened, then each screen entered from
// the menu bar, paged and stepped, and left with Esc.
const std::vector<Step>& Script() {
  static const std::vector<Step> steps = {
      {"Enter (about box)", "other", key::kEnter, false},
      {"Esc (goal screen)", "other", key::kEsc, false},
      {"f (File)", "other", 'f', false},
      {"o (picker)", "other", 'o', false, "Load Model"},
      {"Enter (open the model)", "open", key::kEnter, false, "Generated model"},
      {"Esc (goal screen)", "other", key::kEsc, false},
      // The factor list; F7 and F8 do nothing there.
      {"a (fActors)", "other", 'a', false},
      {"l (factor list)", "enter_factors", 'l', false, "List important"},
      {"PgDn (factor list)", "pgdn", key::kPgDn, true},
      {"PgDn (factor list)", "pgdn", key::kPgDn, true},
      {"Down (factor list)", "other", key::kDown, true},
      {"F9 (sort factors)", "sort", key::kF9, true},
      {"F8 (factor list)", "f7_f8", key::kF8, true},
      {"F7 (factor list)", "f7_f8", key::kF7, true},
      {"PgUp (factor list)", "other", key::kPgUp, true},
      {"Tab (factor list)", "other", key::kTab, false},
      {"Esc (leave the factor list)", "other", key::kEsc, false},
      // The choice list.
      {"c (choice list)", "enter_choices", 'c', false, "CHOICE 1 "},
      {"PgDn (choice list)", "pgdn", key::kPgDn, true},
      {"PgDn (choice list)", "pgdn", key::kPgDn, true},
      {"F8 (choice list)", "f7_f8", key::kF8, true},
      {"F7 (choice list)", "f7_f8", key::kF7, true},
      {"Esc (leave the choice list)", "other", key::kEsc, false},
      // Data by choices, then by factors through F5, and from the menu.
      {"d (Data)", "other", 'd', false},
      {"c (data by choices)", "enter_data_by_choices", 'c', false, "Data (by Choices)"},
      {"PgDn (data by choices)", "pgdn", key::kPgDn, true},
      {"PgDn (data by choices)", "pgdn", key::kPgDn, true},
      {"F8 (next choice)", "f7_f8", key::kF8, true},
      {"F7 (previous choice)", "f7_f8", key::kF7, true},
      {"F5 (data by factors)", "enter_data_by_factors", key::kF5, true, "Data (by Factors)"},
      {"PgDn (data by factors)", "pgdn", key::kPgDn, true},
      {"F8 (next factor)", "f7_f8", key::kF8, true},
      {"F7 (previous factor)", "f7_f8", key::kF7, true},
      {"Esc (leave the data)", "other", key::kEsc, false},
      {"d (Data)", "other", 'd', false},
      {"f (data by factors)", "enter_data_by_factors", 'f', false, "Data (by Factors)"},
      {"PgDn (data by factors)", "pgdn", key::kPgDn, true},
      {"Esc (leave the data)", "other", key::kEsc, false},
      // The ranking, its sorts and its breakdowns.
      {"e (Evaluate)", "other", 'e', false},
      {"s (ranking)", "enter_evaluation", 's', false, " Sort Low "},
      {"PgDn (ranking)", "pgdn", key::kPgDn, true},
      {"PgDn (ranking)", "pgdn", key::kPgDn, true},
      {"l (sort by low)", "sort", 'l', false},
      {"a (sort by average)", "sort", 'a', false},
      {"h (sort by high)", "sort", 'h', false},
      {"F5 (scores by choice)", "enter_breakdown", key::kF5, true, "Evaluate Scores by Choice"},
      {"PgDn (scores by choice)", "pgdn", key::kPgDn, true},
      {"F8 (next choice)", "f7_f8", key::kF8, true},
      {"F7 (previous choice)", "f7_f8", key::kF7, true},
      {"F5 (scores by factor)", "enter_breakdown", key::kF5, true, "Evaluate Scores by Factor"},
      {"PgDn (scores by factor)", "pgdn", key::kPgDn, true},
      {"F8 (next factor)", "f7_f8", key::kF8, true},
      {"F7 (previous factor)", "f7_f8", key::kF7, true},
      {"Esc (back to the ranking)", "other", key::kEsc, false},
      {"Esc (leave the ranking)", "other", key::kEsc, false},
  };
  return steps;
}

void ScreenKeys(benchmark::State& state) {
  const pn::bench::GeneratedModelFile file(static_cast<std::size_t>(state.range(0)),
                                           static_cast<std::size_t>(state.range(1)));
  const std::vector<Step>& steps = Script();
  std::map<std::string, double> slowest;  // by group, over all iterations
  std::string slowestKey;
  double slowestOfAll = 0.0;
  for (auto _ : state) {
    pn::bench::ProgramDirectory directory(file.path);
    pn::ScopedMemoryConsole console;
    // Each key is timed from the end of the wait before it to the next wait.
    std::vector<Clock::time_point> waited, resumed;
    std::string missing;
    auto wait = [&](const char* shows) {
      return [&, shows](const pn::MemoryConsole& screen) {
        waited.push_back(Clock::now());
        if (shows != nullptr && missing.empty() && screen.Dump().find(shows) == std::string::npos)
          missing = std::string("no \"") + shows + "\" on the screen:\n" + screen.Dump();
        resumed.push_back(Clock::now());
      };
    };
    console->Then(wait(nullptr));
    for (const Step& step : steps) console->Key(step.code, step.extended).Then(wait(step.shows));
    pn::bench::RunProgramOnScript();
    if (!missing.empty() || waited.size() != steps.size() + 1) {
      state.SkipWithError(missing.empty() ? "the session ended before its script"
                                          : missing.c_str());
      return;
    }
    double worst = 0.0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const double ms =
          std::chrono::duration<double, std::milli>(waited[i + 1] - resumed[i]).count();
      double& group = slowest[steps[i].group];
      group = std::max(group, ms);
      if (ms > slowestOfAll) slowestOfAll = ms, slowestKey = steps[i].name;
      worst = std::max(worst, ms);
    }
    state.SetIterationTime(worst / 1000.0);
  }
  for (const auto& [group, ms] : slowest) state.counters[group] = ms;
  state.SetLabel("slowest: " + slowestKey);
}

// What a terminal (xterm) sends for a step's key.
std::string TerminalBytes(const Step& step) {
  if (!step.extended) return std::string(1, static_cast<char>(step.code));
  switch (step.code) {
    case key::kDown: return "\x1b[B";
    case key::kPgUp: return "\x1b[5~";
    case key::kPgDn: return "\x1b[6~";
    case key::kF5: return "\x1b[15~";
    case key::kF7: return "\x1b[18~";
    case key::kF8: return "\x1b[19~";
    case key::kF9: return "\x1b[20~";
  }
  return "";
}

// The slowest key of the session above, on pnmain itself: the session up to
// it is typed into the program on a pseudo-terminal, then the key is timed
// from its bytes being sent until the program has shown the result and waits
// for input again. Each pass starts the program anew.
constexpr std::string_view kSlowestKey = "s (ranking)";  // at 65,535 choices x 1 factor

void SlowestKeyOnTerminal(benchmark::State& state) {
  const pn::bench::GeneratedModelFile file(static_cast<std::size_t>(state.range(0)),
                                           static_cast<std::size_t>(state.range(1)));
  const pn::bench::ProgramDirectory directory(file.path);
  const std::vector<Step>& steps = Script();
  std::size_t timed = 0;
  while (timed < steps.size() && steps[timed].name != kSlowestKey) ++timed;
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<pn::bench::ProgramOnTerminal> program(std::in_place, directory);
    std::string failed = program->Started() && program->WaitUntilIdle() ? "" : "start-up";
    for (std::size_t i = 0; failed.empty() && i < timed; ++i)
      if (!program->Send(TerminalBytes(steps[i])) || !program->WaitUntilIdle())
        failed = steps[i].name;
    // The keys before may still be on their way: settled once more.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (failed.empty() && !program->WaitUntilIdle()) failed = "the keys before";
    state.ResumeTiming();
    if (failed.empty() &&
        (!program->Send(TerminalBytes(steps[timed])) || !program->WaitUntilIdle(true)))
      failed = steps[timed].name;
    state.PauseTiming();
    program.reset();
    state.ResumeTiming();
    if (!failed.empty()) {
      state.SkipWithError(("the program did not answer: " + failed).c_str());
      return;
    }
  }
  state.SetLabel(std::string(kSlowestKey));
}

}  // namespace

BENCHMARK(ScreenKeys)
    ->Args({65535, 1})
    ->Args({1, 65535})
    ->Args({2, 32767})
    ->Args({255, 257})
    ->Args({30, 2000})
    ->Args({300, 200})
    ->ArgNames({"choices", "factors"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SlowestKeyOnTerminal)
    ->Args({65535, 1})
    ->ArgNames({"choices", "factors"})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
