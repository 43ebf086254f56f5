// One whole sample through the main window's procedure, as the joystick
// service delivers it: conversion, three glyph copies to the window, the
// alarm check. Counts the heap allocations a sample makes once the monitor
// has settled (there must be none). THERMEON_BENCH_TRACE_ALLOC=1 prints
// where the first such allocation comes from.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "in_process_monitor.h"

#include "core/monitor_state.h"
#include "shell/thermeon.h"
#include "win16/mmsystem.h"

namespace {

// The positions of readings 50 and 500 in turn, so every cell changes.
LPARAM PositionOf(int64_t i) { return (i & 1) ? MAKELPARAM(50 * 64, 0) : MAKELPARAM(500 * 64, 0); }

}  // namespace

static void BM_SampleThroughWndProc(benchmark::State& state) {
  const HWND hwnd = bench::StartMonitor();
  ResetMonitorState();
  // Settle: the first samples may fill caches of the drawing path.
  for (int i = 0; i < 16; ++i) WndProc(hwnd, MM_JOY1MOVE, 0, PositionOf(i));
  bench::TraceNextAllocation();
  const long before = bench::AllocationCount();
  int64_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WndProc(hwnd, MM_JOY1MOVE, 0, PositionOf(i++)));
  }
  state.counters["allocs_per_sample"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SampleThroughWndProc);

// The usual case while monitoring: the same reading at every poll, whose
// glyphs already stand in their cells.
static void BM_SteadySampleThroughWndProc(benchmark::State& state) {
  const HWND hwnd = bench::StartMonitor();
  ResetMonitorState();
  const LPARAM position = PositionOf(0);
  for (int i = 0; i < 16; ++i) WndProc(hwnd, MM_JOY1MOVE, 0, position);
  const long before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(WndProc(hwnd, MM_JOY1MOVE, 0, position));
  state.counters["allocs_per_sample"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SteadySampleThroughWndProc);

// The same, with the desktop's share: Qt's events after each sample, which
// put the changed cells on the screen.
static void BM_SampleAndScreenUpdate(benchmark::State& state) {
  const HWND hwnd = bench::StartMonitor();
  ResetMonitorState();
  for (int i = 0; i < 16; ++i) {
    WndProc(hwnd, MM_JOY1MOVE, 0, PositionOf(i));
    QCoreApplication::processEvents();
  }
  const long before = bench::AllocationCount();
  int64_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WndProc(hwnd, MM_JOY1MOVE, 0, PositionOf(i++)));
    QCoreApplication::processEvents();
  }
  state.counters["allocs_per_sample"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SampleAndScreenUpdate);

int main(int argc, char** argv) {
  // A private, empty settings folder and no sound: the default levels
  // never fire, so the alarm check runs its whole test and stays quiet.
  char config[] = "/tmp/thermeon-bench-XXXXXX";
  if (mkdtemp(config) == nullptr) return 1;
  setenv("XDG_CONFIG_HOME", config, 1);
  setenv("XDG_RUNTIME_DIR", config, 1);
  setenv("THERMEON_SOUND", "null", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(config);
  // Start-up alone allocates plenty: a count of zero would mean the
  // counting hook is not in place, and a zero per sample would prove nothing.
  if (bench::AllocationCount() == 0) {
    std::fputs("the allocation counter saw nothing: figures are void\n", stderr);
    return 1;
  }
  return 0;
}
