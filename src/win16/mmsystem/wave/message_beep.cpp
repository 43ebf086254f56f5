// Implements: MessageBeep.
//
// The hand type gives the low, harsh alert, the exclamation (and the other
// icon types) the brighter chime, and MB_OK the plain default beep. The
// beep plays on the sound worker, so the caller goes on at once.
#include "win16/mmsystem/wave/alert_tones.h"
#include "win16/mmsystem/wave/sound_worker.h"
#include "win16/user/user.h"

BOOL MessageBeep(UINT uType) {
  win16::SoundRole role = win16::SoundRole::kExclamation;
  if (uType == MB_OK) role = win16::SoundRole::kDefault;
  if (uType == MB_ICONHAND) role = win16::SoundRole::kHand;
  win16::PlayInBackground(win16::AlertTone(role));
  return TRUE;
}
