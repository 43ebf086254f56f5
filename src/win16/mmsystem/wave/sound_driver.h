// The interface every wave output driver implements, and the table that
// picks one. Internal to the sound service and its tests; the program sees
// only sound.h.
//
// A driver plays PCM as a blocking stream: open, write (blocks while the
// device's buffer is full), drain (blocks until the last sample has been
// played out), close. The player writes in short slices and checks for a
// stop between them, so no driver call may block for long beyond the audio
// it has been given. Every call may come from any thread, each output from
// one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win16/mmsystem/wave/riff_wave.h"

namespace win16 {

struct SoundOutput;  // a driver's own per-stream state

// What a sound is for: the stream name on the sound server and the record.
enum class SoundRole { kWave, kDefault, kExclamation, kHand };
// Inline, so the driver modules need nothing from the executable.
inline const char* SoundRoleName(SoundRole role) {
  switch (role) {
    case SoundRole::kWave:
      return "wave";
    case SoundRole::kDefault:
      return "default";
    case SoundRole::kExclamation:
      return "exclamation";
    case SoundRole::kHand:
      return "hand";
  }
  return "?";
}

struct SoundDriver {
  const char* name;
  // An output for this format, or null when there is no device. Must fail
  // fast (a few milliseconds) and silently where there is no sound at all.
  SoundOutput* (*open)(const PcmFormat& format, SoundRole role);
  // Queues samples (whole frames); blocks while the device's buffer is full.
  bool (*write)(SoundOutput* out, const uint8_t* samples, size_t bytes);
  // Blocks until everything written has been played out.
  bool (*drain)(SoundOutput* out);
  // Throws away what has not been played yet.
  void (*flush)(SoundOutput* out);
  // Ends the stream and frees the output.
  void (*close)(SoundOutput* out);
};

// The compiled drivers, in the order the automatic choice tries them.
extern const SoundDriver* const kSoundDrivers[];
extern const size_t kSoundDriverCount;

// Forces a driver by name ("pulse", "alsa", "null", "recording") for the
// whole process, or, with null, goes back to the usual choice: the driver
// named by THERMEON_SOUND, else the first that opens. False for an unknown
// name.
bool SelectSoundDriver(const char* name);

// Whether a sound played now would reach an output: false when the
// selected driver is a device and none opens. Answers from the last try to
// open one, by any sound, while that is a few seconds old, else tries now.
bool SoundOutputOpens();

// Opens an output on the selected driver, or on the first of the automatic
// choice that opens. Never null: with no device at all the null driver plays.
SoundOutput* OpenSoundOutput(const PcmFormat& format, SoundRole role, const SoundDriver** driver);

}  // namespace win16
