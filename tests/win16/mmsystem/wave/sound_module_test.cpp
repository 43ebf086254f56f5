// The PulseAudio and ALSA drivers' modules: loaded from beside the real
// executable at the first open of their driver, once however many threads
// open at once, and a missing or broken module taken as no device. Each case
// runs sound_module_probe as a fresh process, placed beside the modules it
// names.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "refusing_server.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

enum Modules : unsigned { kNoModule = 0, kPulse = 1, kAlsa = 2, kBrokenPulse = 4 };

struct ProbeRun {
  std::map<std::string, std::string> report;  // "opened" -> " alsa alsa", ...
  std::vector<std::string> complaints;        // lines on stderr
};

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A private folder holding a copy of the probe and the chosen modules; with
// `launcher`, the probe is started through a symlink in another folder, as
// the installed monitor is from bin/.
class ProbeFolder {
 public:
  ProbeFolder(unsigned modules, bool launcher) : launcher_(launcher) {
    fs::create_directories(dir_.path() / "lib");
    fs::create_directories(dir_.path() / "bin");
    fs::copy_file(SOUND_MODULE_PROBE, program());
    if (modules & kPulse) fs::copy_file(PULSE_MODULE, lib() / "thermeon-sound-pulse.so");
    if (modules & kAlsa) fs::copy_file(ALSA_MODULE, lib() / "thermeon-sound-alsa.so");
    if (modules & kBrokenPulse) std::ofstream(lib() / "thermeon-sound-pulse.so") << "not a module";
    if (launcher) fs::create_symlink(program(), dir_.path() / "bin/sound_module_probe");
    std::ofstream(dir_.path() / "null.conf") << "pcm.!default { type null }\n";
  }

  // Runs the probe with `pulse_server` for PULSE_SERVER (a socket where no
  // server listens when empty) and ALSA's default device the null one, or
  // none at all.
  ProbeRun Run(const std::string& args, bool alsa_device, const std::string& pulse_server = {}) {
    const fs::path out = dir_.path() / "out", err = dir_.path() / "err";
    const std::string server =
        pulse_server.empty() ? "unix:" + (dir_.path() / "no-server").string() : pulse_server;
    const fs::path alsa_config = dir_.path() / (alsa_device ? "null.conf" : "no-such.conf");
    const std::string command =
        "cd / && env -u THERMEON_SOUND PULSE_SERVER=" + Quoted(server) +
        " ALSA_CONFIG_PATH=" + Quoted(alsa_config) + " " +
        Quoted(launcher_ ? dir_.path() / "bin/sound_module_probe" : program()) + " " + args + " >" +
        Quoted(out) + " 2>" + Quoted(err);
    ProbeRun run;
    EXPECT_EQ(std::system(command.c_str()), 0) << command << "\n" << ReadText(err);
    std::istringstream report(ReadText(out));
    for (std::string line; std::getline(report, line);) {
      const size_t colon = line.find(':');
      if (colon != std::string::npos) run.report[line.substr(0, colon)] = line.substr(colon + 1);
    }
    std::istringstream complaints(ReadText(err));
    for (std::string line; std::getline(complaints, line);) run.complaints.push_back(line);
    return run;
  }

 private:
  fs::path lib() const { return dir_.path() / "lib"; }
  fs::path program() const { return lib() / "sound_module_probe"; }

  TempDir dir_;
  bool launcher_;
};

struct LoadCase {
  const char* name;
  unsigned modules;
  bool launcher;
  const char* args;  // DRIVER|auto THREADS ROUNDS
  bool alsa_device;
  const char* opened;
  const char* mapped_after;
  int module_loads;
  std::vector<const char*> complaints;  // each names one module, once
};

const LoadCase kLoadCases[] = {
    {"OtherDriversLoadNoModule",
     kPulse | kAlsa,
     false,
     "null 2 1",
     true,
     " null null null",
     "",
     0,
     {}},
    {"FirstOpenLoadsItsModuleAlone",
     kPulse | kAlsa,
     false,
     "alsa 1 0",
     true,
     " alsa",
     " libasound thermeon-sound-alsa",
     1,
     {}},
    {"ThreadsOpeningAtOnceLoadOnce",
     kPulse | kAlsa,
     false,
     "alsa 8 2",
     true,
     " alsa alsa alsa alsa alsa alsa alsa alsa alsa alsa",
     " libasound thermeon-sound-alsa",
     1,
     {}},
    {"AutomaticChoiceLoadsEachModuleOnceAndQuietly",
     kPulse | kAlsa,
     false,
     "auto 4 2",
     true,
     " alsa alsa alsa alsa alsa alsa",
     " libasound libpulse thermeon-sound-alsa thermeon-sound-pulse",
     2,
     {}},
    {"FoundBesideTheRealExecutable",
     kPulse | kAlsa,
     true,
     "alsa 1 0",
     true,
     " alsa",
     " libasound thermeon-sound-alsa",
     1,
     {}},
    {"MissingModulesMeanNoDevice",
     kNoModule,
     false,
     "auto 4 2",
     true,
     " null null null null null null",
     "",
     2,
     {"thermeon-sound-pulse.so", "thermeon-sound-alsa.so"}},
    {"MissingModuleFallsToTheNextDriver",
     kAlsa,
     false,
     "auto 2 1",
     true,
     " alsa alsa alsa",
     " libasound thermeon-sound-alsa",
     2,
     {"thermeon-sound-pulse.so"}},
    {"BrokenModuleMeansNoDevice",
     kBrokenPulse | kAlsa,
     false,
     "pulse 4 1",
     true,
     " null null null null null",
     "",
     1,
     {"thermeon-sound-pulse.so"}},
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class SoundModuleLoading : public testing::TestWithParam<LoadCase> {};

TEST_P(SoundModuleLoading, LoadsWhatItMustWhenItMust) {
  const LoadCase& c = GetParam();
  ProbeFolder folder(c.modules, c.launcher);
  const ProbeRun run = folder.Run(c.args, c.alsa_device);
  // Linking the monitor to a sound library would map it before any sound.
  EXPECT_EQ(run.report.at("mapped-before"), "");
  EXPECT_EQ(run.report.at("opened"), c.opened);
  EXPECT_EQ(run.report.at("mapped-after"), c.mapped_after);
  EXPECT_EQ(run.report.at("module-loads"), " " + std::to_string(c.module_loads));
  ASSERT_EQ(run.complaints.size(), c.complaints.size()) << testing::PrintToString(run.complaints);
  for (const char* module : c.complaints) {
    SCOPED_TRACE(module);
    int naming = 0;
    for (const std::string& line : run.complaints) {
      if (line.find(module) == std::string::npos) continue;
      ++naming;
      EXPECT_EQ(line.rfind("thermeon: ", 0), 0u) << line;
      EXPECT_GT(line.size(), line.find(module) + std::string(module).size() + 2)
          << "no reason given: " << line;
    }
    EXPECT_EQ(naming, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundModuleLoading, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the ALSA module the sound server is still the only device tried,
// and no device is still remembered for a few seconds: a continuous alarm
// must not reach for the server at every sample.
TEST(SoundModuleMissing, NoDeviceIsStillRemembered) {
  TempDir socket_dir;
  RefusingServer server(socket_dir.path() / "native");
  ProbeFolder folder(kPulse, false);
  const ProbeRun run =
      folder.Run("auto 1 10", false, "unix:" + (socket_dir.path() / "native").string());
  EXPECT_EQ(run.report.at("opened"), " null null null null null null null null null null null");
  EXPECT_EQ(server.connections(), 1);
  ASSERT_EQ(run.complaints.size(), 1u);
  EXPECT_NE(run.complaints[0].find("thermeon-sound-alsa.so"), std::string::npos);
}

// waveOutGetNumDevs: whether a sound would reach an output, tried once and
// remembered, like the sounds' own opens; a driver chosen by name is an
// output, even the silent one.
TEST(WaveOutDevices, CountsAnOutputOnlyWhereOneOpens) {
  const struct {
    const char* name;
    unsigned modules;
    const char* args;
    bool alsa_device;
    const char* devices;
    int server_connections;  // the sound server tried this often in all
  } kCases[] = {
      {"no device, asked first", kPulse | kAlsa, "auto 0 0", false, " 0 0", 1},
      {"no device, after a sound", kPulse | kAlsa, "auto 1 0", false, " 0 0", 1},
      {"no modules", kNoModule, "auto 0 0", true, " 0 0", 0},
      {"ALSA's device", kPulse | kAlsa, "auto 0 0", true, " 1 1", 1},
      {"the silent driver by name", kNoModule, "null 0 0", false, " 1 1", 0},
      {"the recording driver by name", kNoModule, "recording 0 0", false, " 1 1", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDir socket_dir;
    RefusingServer server(socket_dir.path() / "native");
    ProbeFolder folder(c.modules, false);
    const ProbeRun run =
        folder.Run(c.args, c.alsa_device, "unix:" + (socket_dir.path() / "native").string());
    EXPECT_EQ(run.report.at("devices"), c.devices);
    EXPECT_EQ(server.connections(), c.server_connections);
  }
}

}  // namespace
