// Plays PCM through the chosen driver, blocking until the last sample has
// been played out, or until StopPlayingSounds.
#pragma once

#include "win16/mmsystem/wave/riff_wave.h"
#include "win16/mmsystem/wave/sound_driver.h"

namespace win16 {

// Plays `sound` to its end. Returns false when it was stopped or the device
// failed on the way (what was written may have been heard).
bool PlayPcm(const PcmSound& sound, SoundRole role);

// Cuts short every sound now playing on any thread. Sounds started after the
// call play as usual.
void StopPlayingSounds();

}  // namespace win16
