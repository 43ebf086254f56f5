// The recording driver's test interface: selects the driver and hands back
// what was played, with its format, samples and how long each play held its
// caller. For tests only; the program never includes it.
//
// With THERMEON_SOUND=recording the driver also appends one line per sound
// to the file named by THERMEON_SOUND_LOG, for tests that run the whole
// program as a process.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "win16/mmsystem/wave/riff_wave.h"
#include "win16/mmsystem/wave/sound_driver.h"

namespace win16 {

enum class RecordingPace {
  kRealTime,  // plays like a device: a sound holds its caller for its length
  kInstant,   // takes every sound at once
};

struct RecordedSound {
  SoundRole role;
  PcmFormat format;
  std::vector<uint8_t> samples;  // everything written, in order
  std::chrono::steady_clock::time_point opened;
  std::chrono::steady_clock::time_point closed;
  bool stopped = false;  // cut short before it had been played out

  double Seconds() const;  // length of the samples
  std::chrono::steady_clock::duration Held() const { return closed - opened; }
};

// Selects the recording driver for the whole process and forgets earlier
// records.
void StartSoundRecording(RecordingPace pace = RecordingPace::kRealTime);
// Goes back to the usual choice of driver.
void StopSoundRecording();
// The sounds finished since the start or the last take, oldest first.
std::vector<RecordedSound> TakeRecordedSounds();
// Waits until at least `count` sounds have finished; false on timeout.
bool WaitForRecordedSounds(size_t count, std::chrono::milliseconds timeout);

}  // namespace win16
