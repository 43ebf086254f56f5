// One sample's conversion, from the X position to the three digits, and the
// heap allocations it makes (there must be none).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "core/monitor_state.h"
#include "core/sample.h"

static void BM_SampleToDigits(benchmark::State& state) {
  ResetMonitorState();
  int16_t htovalue[3];
  int32_t x = 0;
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    x = (x + 4099) & 0xFFFF;  // walk the whole range, not one cached value
    benchmark::DoNotOptimize(ProcessSample(x, htovalue));
    benchmark::DoNotOptimize(htovalue);
  }
  state.counters["allocs_per_sample"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SampleToDigits);

BENCHMARK_MAIN();
