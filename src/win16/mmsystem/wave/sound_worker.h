// A thread that plays sounds for callers that must not wait: the alert beeps
// and asynchronous plays. One sound plays at a time and at most one waits;
// a newer one takes the waiting one's place, so a burst of beeps never
// queues up a long tail of sound.
#pragma once

#include <vector>

#include "win16/mmsystem/wave/riff_wave.h"
#include "win16/mmsystem/wave/sound_driver.h"

namespace win16 {

struct OwnedSound {
  PcmFormat format;
  std::vector<uint8_t> samples;
  SoundRole role = SoundRole::kWave;
};

// Hands the sound to the worker and returns at once.
void PlayInBackground(OwnedSound sound);
// Forgets the sound waiting for the worker, if any.
void DropWaitingSound();

}  // namespace win16
