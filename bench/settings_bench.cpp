// The start-up's settings reads and one write on an alarm.ini of 250 MB:
// eight keys read as LoadSettings reads them, with the levels at the very
// end behind 250 MB of comment lines, so every read scans the whole file.
// Reports the process's peak resident size, which must stay near that of a
// small file whatever the file's size.
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings_keys.h"
#include "win16/kernel/profile.h"

namespace {

constexpr const char* kIni = "alarm.ini";
constexpr size_t kPaddingBytes = 250u << 20;

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

// A settings folder of its own holding the large file; made once.
void MakeLargeFile() {
  static bool made = false;
  if (made) return;
  made = true;
  const std::string home = (std::filesystem::temp_directory_path() /
                            ("thermeon-settings-bench-" + std::to_string(getpid())))
                               .string();
  std::filesystem::create_directories(home + "/thermeon");
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  std::ofstream out(home + "/thermeon/" + kIni, std::ios::binary);
  const std::string line = "; a line of padding, as a runaway tool might leave\n";
  for (size_t written = 0; written < kPaddingBytes; written += line.size()) out << line;
  out << "[Temperature]\nCalibrate=500\nNormal=100\nLevel 1=120\nLevel 2=140\n"
         "[Settings]\nWave=1\nInterrupt Level 1=1\nInterrupt Level 2=1\nContinuous=0\n";
}

void BM_StartUpReads(benchmark::State& state) {
  MakeLargeFile();
  for (auto _ : state) {
    unsigned sum = 0;
    for (const SettingsKey& key : kSettingsKeys) {
      sum += GetPrivateProfileInt(key.szSection, key.szKey, 0, kIni);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_StartUpReads)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OneWrite(benchmark::State& state) {
  MakeLargeFile();
  unsigned value = 100;
  for (auto _ : state) {
    WritePrivateProfileString("Temperature", "Normal", std::to_string(value++).c_str(), kIni);
  }
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_OneWrite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const char* home = std::getenv("XDG_CONFIG_HOME");
  if (home != nullptr) std::filesystem::remove_all(home);
  return 0;
}
