// The settings file: its name, the names of its sections and keys, reading
// it once at start-up and writing it one key at a time. The monitor state is
// the working copy; nothing of the file's text is kept.
#pragma once

#include <cstdint>

#include "platform/settings_keys.h"
#include "win16/types.h"

// The settings file's bare name, loaded from the string table at start-up.
extern char szIniFile[100];

// Reads the calibration, the three levels, the four alarm options and the
// readout's unit into
// the monitor state; a missing file or key leaves that variable's default.
void LoadSettings();

// True when the settings file holds a Level 1 or a Level 2 of its own (saved
// by the user, or written by hand), rather than leaving both to defaults.
BOOL LevelsInFile();

// Stores the low 16 bits of i as unsigned decimal text (-1 becomes 65535).
// An int rather than a 16-bit parameter, so a whole double such as a
// calibration reading of 65535 converts exactly on the way in. A write that
// fails is not reported: the value stays in force in memory.
void WriteProfileInt(LPCSTR szSection, LPCSTR szKey, int i);
