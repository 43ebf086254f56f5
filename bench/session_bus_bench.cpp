// The session-bus check: its whole cost on a live bus, and its wait on
// buses that stall, one alone and twenty in one list, which must be the
// same one deadline (the ratio of the two is the goal: about 1, where
// asking one after another would make it 20).
//
//   build/bench/bench_session_bus
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host_desktop/session_bus.h"
#include "support/dbus_daemon.h"
#include "support/stalling_bus.h"

namespace {

void BM_LiveBus(benchmark::State& state) {
  DbusDaemon bus;
  if (!bus.Start()) {
    state.SkipWithError("no dbus-daemon to run a private session bus");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(host_desktop::FirstAnsweringBus({bus.address()}));
}
BENCHMARK(BM_LiveBus)->Unit(benchmark::kMillisecond);

// `state.range(0)` buses that answer the handshake's first line and stall.
void BM_StalledBuses(benchmark::State& state) {
  std::vector<std::unique_ptr<StallingBus>> buses;
  std::vector<std::string> addresses;
  for (int i = 0; i < state.range(0); ++i) {
    buses.push_back(std::make_unique<StallingBus>(StallingBus::Stall::kAfterFirstAnswer));
    addresses.push_back(buses.back()->address());
  }
  for (auto _ : state) benchmark::DoNotOptimize(host_desktop::FirstAnsweringBus(addresses));
}
BENCHMARK(BM_StalledBuses)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
