// The entry point of a driver built as a shared module of its own. The
// PulseAudio and ALSA drivers are modules so that their sound libraries (and
// the codecs those link) are mapped only into a process that plays a sound.
// Internal to the sound service.
#pragma once

#include "win16/mmsystem/wave/sound_driver.h"

// Every sound module exports this one C function, which hands back its
// driver table.
#define WIN16_SOUND_MODULE_ENTRY "ThermeonSoundDriver"

// Visible even in a module built with hidden symbols: its one export.
extern "C" __attribute__((visibility("default"))) const win16::SoundDriver* ThermeonSoundDriver();
