// One sample's conversion, from the X position to the three digits, and the
// heap allocations it makes (there must be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/monitor_state.h"
#include "core/sample.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

static void BM_SampleToDigits(benchmark::State& state) {
  ResetMonitorState();
  int16_t htovalue[3];
  int32_t x = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    x = (x + 4099) & 0xFFFF;  // walk the whole range, not one cached value
    benchmark::DoNotOptimize(ProcessSample(x, htovalue));
    benchmark::DoNotOptimize(htovalue);
  }
  state.counters["allocs_per_sample"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SampleToDigits);

BENCHMARK_MAIN();
