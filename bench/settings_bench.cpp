// The start-up's settings reads and one write, on an alarm.ini as the
// program writes it and on one at the largest size read (its levels at the
// very end behind comment lines): every key read as LoadSettings reads
// them. Reports the process's peak resident size.
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings_keys.h"
#include "win16/kernel/profile.h"
#include "win16/kernel/profile_file.h"

namespace {

constexpr const char* kIni = "alarm.ini";
constexpr const char* kKeys =
    "[Temperature]\nCalibrate=500\nNormal=100\nLevel 1=120\nLevel 2=140\n"
    "[Settings]\nWave=1\nInterrupt Level 1=1\nInterrupt Level 2=1\nContinuous=0\n";

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

// The settings folder of this run, holding a file of `padding` bytes of
// comment lines before the keys.
void MakeFile(size_t padding) {
  const std::string home = (std::filesystem::temp_directory_path() /
                            ("thermeon-settings-bench-" + std::to_string(getpid())))
                               .string();
  std::filesystem::create_directories(home + "/thermeon");
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  std::ofstream out(home + "/thermeon/" + kIni, std::ios::binary | std::ios::trunc);
  const std::string line = "; a line of comment, as a user might write at length\n";
  std::string text;
  while (text.size() + line.size() <= padding) text += line;
  out << text << kKeys;
}

// The file's padding: none, or as much as the largest file read allows
// (a write only changes a value in place, so it stays that size).
size_t Padding(const benchmark::State& state) {
  return state.range(0) == 0 ? 0 : kMaxProfileBytes - std::string(kKeys).size();
}

void BM_StartUpReads(benchmark::State& state) {
  MakeFile(Padding(state));
  for (auto _ : state) {
    unsigned sum = 0;
    for (const SettingsKey& key : kSettingsKeys) {
      sum += GetPrivateProfileInt(key.szSection, key.szKey, key.nDefault, kIni);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_StartUpReads)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OneWrite(benchmark::State& state) {
  MakeFile(Padding(state));
  unsigned n = 0;
  for (auto _ : state) {
    // Three digits: the file keeps its size.
    const std::string value = std::to_string(100 + n++ % 900);
    WritePrivateProfileString("Temperature", "Normal", value.c_str(), kIni);
  }
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_OneWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const char* home = std::getenv("XDG_CONFIG_HOME");
  if (home != nullptr) std::filesystem::remove_all(home);
  return 0;
}
