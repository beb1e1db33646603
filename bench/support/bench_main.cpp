// Every benchmark runs with the program's truncating arithmetic.
#include <benchmark/benchmark.h>

#include "platform/rounding.h"

int main(int argc, char** argv) {
  pn::UseTruncatingArithmetic();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
