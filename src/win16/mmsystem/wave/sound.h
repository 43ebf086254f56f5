// Wave sound: plays an in-memory RIFF WAVE image.
#pragma once

#include "win16/types.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010

// With SND_MEMORY, lpszSound points at a whole RIFF WAVE image. Without
// SND_ASYNC the call returns when the sound has finished. (NULL, 0) stops
// all sound.
BOOL sndPlaySound(LPCSTR lpszSound, UINT fuSound);

// How many wave outputs a sound played now can reach: 1, or 0 when there is
// no sound device or none opens. A few milliseconds at most: the answer of
// the last try to open one, by any sound, holds for a few seconds, after
// which the next call tries again.
UINT waveOutGetNumDevs(void);
