// A process that opens sound outputs and reports what that loaded, for the
// module loading tests: each run is a fresh process, so each sees its first
// open, and the test can place the program beside any set of modules.
//
//   sound_module_probe DRIVER|auto THREADS ROUNDS
//
// THREADS open at once, then ROUNDS more opens follow one by one. Prints the
// sound libraries mapped before and after, the driver each open got, how
// many times a sound module was handed to dlopen, and what two calls of
// waveOutGetNumDevs then say.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "win16/mmsystem/wave/sound.h"
#include "win16/mmsystem/wave/sound_driver.h"

namespace {

std::atomic<int> module_loads{0};

// The sound modules, and the sound libraries by family, this process has
// mapped.
std::string SoundMappings() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> found;
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.rfind('/');
    if (slash == std::string::npos) continue;
    const std::string file = line.substr(slash + 1);
    if (file.rfind("thermeon-sound-", 0) == 0) found.insert(file.substr(0, file.find(".so")));
    for (const char* library : {"libpulse", "libasound"})  // each with the libraries it brings
      if (file.rfind(library, 0) == 0) found.insert(library);
  }
  std::string list;
  for (const std::string& file : found) list += " " + file;
  return list;
}

std::string OpenOne() {
  const win16::PcmFormat format{1, 11025, 8};
  const win16::SoundDriver* driver = nullptr;
  win16::SoundOutput* out = win16::OpenSoundOutput(format, win16::SoundRole::kWave, &driver);
  driver->close(out);
  return driver->name;
}

}  // namespace

// Every dlopen of the process comes through here first, the sound service's
// included, so the count is of real loads asked for.
extern "C" void* dlopen(const char* file, int mode) {
  using Dlopen = void* (*)(const char*, int);
  static const auto next = reinterpret_cast<Dlopen>(dlsym(RTLD_NEXT, "dlopen"));
  if (file != nullptr && std::strstr(file, "thermeon-sound-") != nullptr) ++module_loads;
  return next(file, mode);
}

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: sound_module_probe DRIVER|auto THREADS ROUNDS\n", stderr);
    return 2;
  }
  const std::string driver = argv[1];
  const int threads = std::atoi(argv[2]);
  const int rounds = std::atoi(argv[3]);
  if (driver != "auto" && !win16::SelectSoundDriver(driver.c_str())) return 2;

  std::printf("mapped-before:%s\n", SoundMappings().c_str());
  std::vector<std::string> got(static_cast<size_t>(threads));
  std::atomic<int> waiting{threads};
  std::vector<std::thread> openers;
  for (int i = 0; i < threads; ++i) {
    openers.emplace_back([&, i] {
      --waiting;
      while (waiting > 0) {
      }  // all set off together
      got[static_cast<size_t>(i)] = OpenOne();
    });
  }
  for (std::thread& t : openers) t.join();
  for (int i = 0; i < rounds; ++i) got.push_back(OpenOne());

  std::printf("opened:");
  for (const std::string& name : got) std::printf(" %s", name.c_str());
  std::printf("\nmapped-after:%s\nmodule-loads: %d\n", SoundMappings().c_str(),
              module_loads.load());
  const UINT first = waveOutGetNumDevs();
  std::printf("devices: %u %u\n", first, waveOutGetNumDevs());
  return 0;
}
