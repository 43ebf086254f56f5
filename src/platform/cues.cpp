#include "platform/cues.h"

#include "core/monitor_state.h"
#include "win16/mmsystem.h"
#include "win16/windows.h"

HGLOBAL hSound1;
HGLOBAL hSound2;
HGLOBAL hSound3;
HGLOBAL hSound4;
LPSTR lpSound1;
LPSTR lpSound2;
LPSTR lpSound3;
LPSTR lpSound4;

void LoadCues(HINSTANCE hInstance) {
  // The resources are the program's own; a missing one is simply silent.
  hSound1 = LoadResource(hInstance, FindResource(hInstance, "SOUND1", "WAVE"));
  hSound2 = LoadResource(hInstance, FindResource(hInstance, "SOUND2", "WAVE"));
  hSound3 = LoadResource(hInstance, FindResource(hInstance, "SOUND3", "WAVE"));
  hSound4 = LoadResource(hInstance, FindResource(hInstance, "SOUND4", "WAVE"));
  lpSound1 = static_cast<LPSTR>(LockResource(hSound1));
  lpSound2 = static_cast<LPSTR>(LockResource(hSound2));
  lpSound3 = static_cast<LPSTR>(LockResource(hSound3));
  lpSound4 = static_cast<LPSTR>(LockResource(hSound4));
}

void PlayCue(int n) {
  // Read at the moment of the call: the Alarm settings dialog's OK has
  // already taken the new choice when it plays its click.
  if (UseWaveFile != 1) return;
  LPCSTR image = nullptr;
  switch (n) {
    case 1:
      image = lpSound1;
      break;
    case 2:
      image = lpSound2;
      break;
    case 3:
      image = lpSound3;
      break;
    case 4:
      image = lpSound4;
      break;
    default:
      return;
  }
  // A null image would mean "stop all sound" to the player, not a cue.
  if (image != nullptr) sndPlaySound(image, SND_MEMORY);
}

void FreeCues() {
  // Unlock all four first, then free them, each in cue order. A cue that was
  // never loaded has nothing to release.
  if (hSound1) GlobalUnlock(hSound1);
  if (hSound2) GlobalUnlock(hSound2);
  if (hSound3) GlobalUnlock(hSound3);
  if (hSound4) GlobalUnlock(hSound4);
  if (hSound1) FreeResource(hSound1);
  if (hSound2) FreeResource(hSound2);
  if (hSound3) FreeResource(hSound3);
  if (hSound4) FreeResource(hSound4);
  // Nothing may play a released image.
  hSound1 = hSound2 = hSound3 = hSound4 = nullptr;
  lpSound1 = lpSound2 = lpSound3 = lpSound4 = nullptr;
}
