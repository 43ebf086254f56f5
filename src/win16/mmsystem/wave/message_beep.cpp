// Implements: MessageBeep.
//
// The hand type gives the low, harsh alert; every other type the brighter
// exclamation chime. The beep plays on the sound worker, so the caller goes
// on at once.
#include "win16/mmsystem/wave/alert_tones.h"
#include "win16/mmsystem/wave/sound_worker.h"
#include "win16/user/user.h"

BOOL MessageBeep(UINT uType) {
  const auto role = uType == MB_ICONHAND ? win16::SoundRole::kHand : win16::SoundRole::kExclamation;
  win16::PlayInBackground(win16::AlertTone(role));
  return TRUE;
}
