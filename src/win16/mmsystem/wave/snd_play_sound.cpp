// Implements: sndPlaySound.
//
// Only in-memory images are played (SND_MEMORY); the program has no sound
// files or aliases. The image is checked before a byte is played, so a
// malformed or truncated one plays nothing and the call fails. Nothing here
// touches the message queue: a synchronous play holds the calling thread.
#include "win16/mmsystem/wave/sound.h"

#include "win16/mmsystem/wave/riff_wave.h"
#include "win16/mmsystem/wave/sound_player.h"
#include "win16/mmsystem/wave/sound_worker.h"

using win16::PcmSound;

BOOL sndPlaySound(LPCSTR lpszSound, UINT fuSound) {
  if (lpszSound == nullptr) {
    win16::DropWaitingSound();
    win16::StopPlayingSounds();
    return TRUE;
  }
  if ((fuSound & SND_MEMORY) == 0) return FALSE;

  const auto* image = reinterpret_cast<const uint8_t*>(lpszSound);
  PcmSound sound;
  if (win16::ParseRiffWave(image, win16::RiffClaimedSize(image), &sound) !=
      win16::RiffStatus::kOk) {
    return FALSE;
  }
  if (fuSound & SND_ASYNC) {
    win16::PlayInBackground(
        {sound.format, {sound.samples, sound.samples + sound.bytes}, win16::SoundRole::kWave});
    return TRUE;
  }
  return win16::PlayPcm(sound, win16::SoundRole::kWave) ? TRUE : FALSE;
}
