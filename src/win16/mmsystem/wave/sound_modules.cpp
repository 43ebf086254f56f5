// The PulseAudio and ALSA drivers as the table sees them: each loads its
// module the first time it is asked to open, then hands every call to the
// module's own driver.
//
// Modules are looked for by absolute path beside the running executable
// (symlinks resolved, so the launcher on the PATH finds the private folder),
// never through the library search path or the environment: a program that
// loads code should load only its own. A module loads once per process and
// stays; one that is missing or does not load leaves its driver without a
// device, as on a machine without that kind of sound, and says why once.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "win16/mmsystem/wave/sound_driver.h"
#include "win16/mmsystem/wave/sound_module.h"

namespace win16 {

namespace {

struct SoundModule {
  explicit SoundModule(const char* file) : file_name(file) {}
  const char* file_name;
  std::once_flag load_once;
  const SoundDriver* driver = nullptr;  // set under load_once, for good
};

SoundModule pulse_module{"thermeon-sound-pulse.so"};
SoundModule alsa_module{"thermeon-sound-alsa.so"};

void SayNotLoaded(const char* file_name, const std::string& why) {
  std::fprintf(stderr, "thermeon: sound module %s not loaded: %s\n", file_name, why.c_str());
}

const SoundDriver* LoadModule(const char* file_name) {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    SayNotLoaded(file_name, "the program's own folder is unknown: " + error.message());
    return nullptr;
  }
  const std::string path = (exe.parent_path() / file_name).string();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    SayNotLoaded(file_name, dlerror());
    return nullptr;
  }
  // Never closed: outputs and the libraries' own threads may outlive any
  // one sound.
  auto entry =
      reinterpret_cast<decltype(&ThermeonSoundDriver)>(dlsym(handle, WIN16_SOUND_MODULE_ENTRY));
  const SoundDriver* driver = entry != nullptr ? entry() : nullptr;
  if (driver == nullptr) SayNotLoaded(file_name, path + " has no sound driver");
  return driver;
}

const SoundDriver* Loaded(SoundModule& module) {
  std::call_once(module.load_once, [&] { module.driver = LoadModule(module.file_name); });
  return module.driver;
}

// An output exists only once its module has loaded, so the calls after the
// open find the module's driver set.
template <SoundModule& module>
SoundOutput* module_Open(const PcmFormat& format, SoundRole role) {
  const SoundDriver* driver = Loaded(module);
  return driver != nullptr ? driver->open(format, role) : nullptr;
}
template <SoundModule& module>
bool module_Write(SoundOutput* out, const uint8_t* samples, size_t bytes) {
  return module.driver->write(out, samples, bytes);
}
template <SoundModule& module>
bool module_Drain(SoundOutput* out) {
  return module.driver->drain(out);
}
template <SoundModule& module>
void module_Flush(SoundOutput* out) {
  module.driver->flush(out);
}
template <SoundModule& module>
void module_Close(SoundOutput* out) {
  module.driver->close(out);
}

template <SoundModule& module>
constexpr SoundDriver ModuleDriver(const char* name) {
  return {name,
          module_Open<module>,
          module_Write<module>,
          module_Drain<module>,
          module_Flush<module>,
          module_Close<module>};
}

}  // namespace

extern const SoundDriver kPulseSoundDriver = ModuleDriver<pulse_module>("pulse");
extern const SoundDriver kAlsaSoundDriver = ModuleDriver<alsa_module>("alsa");

}  // namespace win16
