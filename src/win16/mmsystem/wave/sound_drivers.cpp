// The one table of wave output drivers, and the choice between them. The
// PulseAudio and ALSA entries load their modules at their first open
// (sound_modules.cpp).
//
// Whether a device opens is remembered for a few seconds, either way: a
// continuous alarm asks for sound at every sample, and trying the sound
// server and ALSA each time costs more than the monitoring itself. A server
// that starts later is still found at the next try.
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

// How long the outcome of a try to open a device holds before the drivers
// are tried again.
constexpr std::chrono::seconds kRememberDevice{3};

std::atomic<const SoundDriver*> forced_driver{nullptr};
// Until when the devices are taken to be absent, or present; the epoch
// while unknown.
std::atomic<Clock::rep> no_device_until{0};
std::atomic<Clock::rep> device_until{0};

bool Remembered(const std::atomic<Clock::rep>& until, Clock::time_point now) {
  return now.time_since_epoch().count() < until.load();
}

void Remember(bool found, Clock::time_point now) {
  const Clock::rep until = (now + kRememberDevice).time_since_epoch().count();
  device_until = found ? until : 0;
  no_device_until = found ? 0 : until;
}

const SoundDriver* DriverNamed(const char* name) {
  for (const SoundDriver* d : kSoundDrivers) {
    if (std::strcmp(d->name, name) == 0) return d;
  }
  return nullptr;
}

// The driver forced or named by THERMEON_SOUND; null for the automatic
// choice.
const SoundDriver* ChosenDriver() {
  const SoundDriver* chosen = forced_driver;
  if (chosen == nullptr) {
    const char* env = std::getenv("THERMEON_SOUND");
    if (env != nullptr && *env != '\0') chosen = DriverNamed(env);
  }
  return chosen;
}

bool IsRealDevice(const SoundDriver* chosen) {
  return chosen == nullptr || chosen == &kPulseSoundDriver || chosen == &kAlsaSoundDriver;
}

}  // namespace

bool SelectSoundDriver(const char* name) {
  // Another choice deserves a fresh try.
  no_device_until = 0;
  device_until = 0;
  if (name == nullptr) {
    forced_driver = nullptr;
    return true;
  }
  const SoundDriver* d = DriverNamed(name);
  if (d != nullptr) forced_driver = d;
  return d != nullptr;
}

SoundOutput* OpenSoundOutput(const PcmFormat& format, SoundRole role, const SoundDriver** driver) {
  const SoundDriver* chosen = ChosenDriver();
  // The chosen driver alone, or the drivers in order up to the null one;
  // the null and recording drivers always open, and nothing is remembered
  // for them.
  const Clock::time_point now = Clock::now();
  const bool real_device = IsRealDevice(chosen);
  if (!real_device || !Remembered(no_device_until, now)) {
    for (const SoundDriver* d : kSoundDrivers) {
      if (chosen != nullptr && d != chosen) continue;
      if (real_device && d == &kNullSoundDriver) break;
      if (SoundOutput* out = d->open(format, role)) {
        if (real_device) Remember(true, now);
        *driver = d;
        return out;
      }
    }
    if (real_device) Remember(false, now);
  }
  *driver = &kNullSoundDriver;
  return kNullSoundDriver.open(format, role);
}

bool SoundOutputOpens() {
  if (!IsRealDevice(ChosenDriver())) return true;  // chosen by name, silent or not
  const Clock::time_point now = Clock::now();
  if (Remembered(device_until, now)) return true;
  if (Remembered(no_device_until, now)) return false;
  // The smallest stream there is, opened and closed at once.
  const SoundDriver* driver = nullptr;
  SoundOutput* out = OpenSoundOutput({1, 8000, 8}, SoundRole::kDefault, &driver);
  driver->close(out);
  return driver != &kNullSoundDriver;
}

}  // namespace win16
