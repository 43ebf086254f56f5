// One whole sample through the main window's procedure, as the joystick
// service delivers it: conversion, three glyph copies to the window, the
// alarm check. Counts the heap allocations a sample makes once the monitor
// has settled (there must be none), at malloc itself. THERMEON_BENCH_TRACE_ALLOC=1 prints
// where the first such allocation comes from.
#include <execinfo.h>
#include <unistd.h>

#include <QCoreApplication>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "core/monitor_state.h"
#include "shell/thermeon.h"
#include "win16/kernel/module.h"
#include "win16/mmsystem.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"
#include "win16/user/application.h"

namespace {

std::atomic<long> g_allocations{0};
std::atomic<bool> g_trace{false};

void TraceOnce() {
  if (!g_trace.exchange(false)) return;
  void* frames[32];
  const int depth = backtrace(frames, 32);
  static const char kHeader[] = "allocation during a sample:\n";
  (void)!write(2, kHeader, sizeof kHeader - 1);
  backtrace_symbols_fd(frames, depth, 2);
}

void CountAllocation() {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  TraceOnce();
}

// The monitor running in this process: resources, class, window shown,
// the scripted joystick standing in for the sensor.
HWND StartMonitor() {
  static const HWND hwnd = [] {
    win16::EnsureApplication();
    win16::ScriptedJoystickInstall();
    const HINSTANCE instance = win16::RegisterModule(win16::ModuleResources());
    if (!InitThermeon(instance) || !InitInstance(instance, SW_SHOWNORMAL)) std::abort();
    QCoreApplication::processEvents();
    return hWndMain;
  }();
  return hwnd;
}

// The positions of readings 50 and 500 in turn, so every cell changes.
LPARAM PositionOf(int64_t i) { return (i & 1) ? MAKELPARAM(50 * 64, 0) : MAKELPARAM(500 * 64, 0); }

}  // namespace

// Every heap allocation of the process passes here, Qt's own included
// (its containers call malloc directly, not operator new).
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) {
  CountAllocation();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  CountAllocation();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  CountAllocation();
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  CountAllocation();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** p, size_t alignment, size_t size) {
  *p = memalign(alignment, size);
  return *p != nullptr ? 0 : ENOMEM;
}
}

static void BM_SampleThroughWndProc(benchmark::State& state) {
  const HWND hwnd = StartMonitor();
  ResetMonitorState();
  // Settle: the first samples may fill caches of the drawing path.
  for (int i = 0; i < 16; ++i) WndProc(hwnd, MM_JOY1MOVE, 0, PositionOf(i));
  g_trace = std::getenv("THERMEON_BENCH_TRACE_ALLOC") != nullptr;
  const long before = g_allocations.load();
  int64_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WndProc(hwnd, MM_JOY1MOVE, 0, PositionOf(i++)));
  }
  g_trace = false;
  state.counters["allocs_per_sample"] = benchmark::Counter(
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SampleThroughWndProc);

// The same, with the desktop's share: Qt's events after each sample, which
// put the changed cells on the screen.
static void BM_SampleAndScreenUpdate(benchmark::State& state) {
  const HWND hwnd = StartMonitor();
  ResetMonitorState();
  for (int i = 0; i < 16; ++i) {
    WndProc(hwnd, MM_JOY1MOVE, 0, PositionOf(i));
    QCoreApplication::processEvents();
  }
  const long before = g_allocations.load();
  int64_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(WndProc(hwnd, MM_JOY1MOVE, 0, PositionOf(i++)));
    QCoreApplication::processEvents();
  }
  state.counters["allocs_per_sample"] = benchmark::Counter(
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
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
  if (g_allocations.load() == 0) {
    std::fputs("the allocation counter saw nothing: figures are void\n", stderr);
    return 1;
  }
  return 0;
}
