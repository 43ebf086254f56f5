// The one table of wave output drivers, and the choice between them. The
// PulseAudio and ALSA entries load their modules at their first open
// (sound_modules.cpp).
//
// Where no device opens, that is remembered for a few seconds: a continuous
// alarm asks for sound at every sample, and trying the sound server and
// ALSA each time costs more than the monitoring itself. A server that starts
// later is still found at the next try.
#include <atomic>
#include <chrono>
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

using Clock = std::chrono::steady_clock;

// How long a failure to find any device holds before the drivers are tried
// again.
constexpr std::chrono::seconds kNoDeviceRetry{3};

std::atomic<const SoundDriver*> forced_driver{nullptr};
// Until when the devices are taken to be absent; the epoch while unknown.
std::atomic<Clock::rep> no_device_until{0};

bool NoDeviceRemembered(Clock::time_point now) {
  return now.time_since_epoch().count() < no_device_until.load();
}

const SoundDriver* DriverNamed(const char* name) {
  for (const SoundDriver* d : kSoundDrivers) {
    if (std::strcmp(d->name, name) == 0) return d;
  }
  return nullptr;
}

}  // namespace

bool SelectSoundDriver(const char* name) {
  no_device_until = 0;  // another choice deserves a fresh try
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
  // The chosen driver alone, or the drivers in order up to the null one;
  // the null and recording drivers always open, and nothing is remembered
  // for them.
  const Clock::time_point now = Clock::now();
  const bool real_device =
      chosen == nullptr || chosen == &kPulseSoundDriver || chosen == &kAlsaSoundDriver;
  if (!real_device || !NoDeviceRemembered(now)) {
    for (const SoundDriver* d : kSoundDrivers) {
      if (chosen != nullptr && d != chosen) continue;
      if (real_device && d == &kNullSoundDriver) break;
      if (SoundOutput* out = d->open(format, role)) {
        *driver = d;
        return out;
      }
    }
    if (real_device) no_device_until = (now + kNoDeviceRetry).time_since_epoch().count();
  }
  *driver = &kNullSoundDriver;
  return kNullSoundDriver.open(format, role);
}

}  // namespace win16
