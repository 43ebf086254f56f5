// Implements: sndPlaySound.
//
// Only in-memory images are played (SND_MEMORY); the program has no sound
// files or aliases. The image is checked before a byte is played, so a
// malformed or truncated one plays nothing and the call fails. An image that
// lies in the program's resources is bounded by its resource, not by the
// length it claims. Nothing here touches the message queue: a synchronous
// play holds the calling thread, after the window surfaces have been brought
// up to date so the screen shows what was drawn before the sound; the
// windows stay on the screen meanwhile without running the program.
#include "win16/mmsystem/wave/sound.h"

#include <algorithm>

#include "win16/kernel/resource_lookup.h"
#include "win16/mmsystem/wave/riff_wave.h"
#include "win16/mmsystem/wave/sound_player.h"
#include "win16/mmsystem/wave/sound_worker.h"
#include "win16/user/window/screen_update.h"

using win16::PcmSound;

BOOL sndPlaySound(LPCSTR lpszSound, UINT fuSound) {
  if (lpszSound == nullptr) {
    win16::DropWaitingSound();
    win16::StopPlayingSounds();
    return TRUE;
  }
  if ((fuSound & SND_MEMORY) == 0) return FALSE;

  const auto* image = reinterpret_cast<const uint8_t*>(lpszSound);
  size_t size = win16::RiffClaimedSize(image);
  if (const size_t block = win16::ResourceBytesFrom(image); block != 0) {
    size = std::min(size, block);
  }
  PcmSound sound;
  if (win16::ParseRiffWave(image, size, &sound) != win16::RiffStatus::kOk) {
    return FALSE;
  }
  if (fuSound & SND_ASYNC) {
    win16::PlayInBackground(
        {sound.format, {sound.samples, sound.samples + sound.bytes}, win16::SoundRole::kWave});
    return TRUE;
  }
  win16::ShowChangedSurfacesNow();
  bool played = false;
  win16::HoldThreadWhile([&] { played = win16::PlayPcm(sound, win16::SoundRole::kWave); });
  return played ? TRUE : FALSE;
}
