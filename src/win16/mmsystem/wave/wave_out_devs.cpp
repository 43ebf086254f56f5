// Implements: waveOutGetNumDevs, over the drivers' memory of whether a
// device opens (sound_drivers.cpp).
#include "win16/mmsystem/wave/sound.h"
#include "win16/mmsystem/wave/sound_driver.h"

UINT waveOutGetNumDevs() { return win16::SoundOutputOpens() ? 1 : 0; }
