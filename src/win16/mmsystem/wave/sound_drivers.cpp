// The one table of wave output drivers, and the choice between them.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "win16/mmsystem/wave/sound_driver.h"

namespace win16 {

extern const SoundDriver kPulseSoundDriver;
extern const SoundDriver kAlsaSoundDriver;
extern const SoundDriver kNullSoundDriver;
extern const SoundDriver kRecordingSoundDriver;

// The automatic choice tries these in order, up to the null driver; the
// recording driver is only ever chosen by name.
const SoundDriver* const kSoundDrivers[] = {
    &kPulseSoundDriver,
    &kAlsaSoundDriver,
    &kNullSoundDriver,
    &kRecordingSoundDriver,
};
const size_t kSoundDriverCount = sizeof kSoundDrivers / sizeof kSoundDrivers[0];

namespace {

std::atomic<const SoundDriver*> forced_driver{nullptr};

const SoundDriver* DriverNamed(const char* name) {
  for (const SoundDriver* d : kSoundDrivers) {
    if (std::strcmp(d->name, name) == 0) return d;
  }
  return nullptr;
}

}  // namespace

const char* SoundRoleName(SoundRole role) {
  switch (role) {
    case SoundRole::kWave:
      return "wave";
    case SoundRole::kExclamation:
      return "exclamation";
    case SoundRole::kHand:
      return "hand";
  }
  return "?";
}

bool SelectSoundDriver(const char* name) {
  if (name == nullptr) {
    forced_driver = nullptr;
    return true;
  }
  const SoundDriver* d = DriverNamed(name);
  if (d != nullptr) forced_driver = d;
  return d != nullptr;
}

SoundOutput* OpenSoundOutput(const PcmFormat& format, SoundRole role, const SoundDriver** driver) {
  const SoundDriver* chosen = forced_driver;
  if (chosen == nullptr) {
    const char* env = std::getenv("THERMEON_SOUND");
    if (env != nullptr && *env != '\0') chosen = DriverNamed(env);
  }
  // The chosen driver alone, or the drivers in order up to the null one.
  for (const SoundDriver* d : kSoundDrivers) {
    if (chosen != nullptr && d != chosen) continue;
    if (SoundOutput* out = d->open(format, role)) {
      *driver = d;
      return out;
    }
  }
  *driver = &kNullSoundDriver;
  return kNullSoundDriver.open(format, role);
}

}  // namespace win16
