// The settings file: its name, the names of its sections and keys, reading
// it once at start-up and writing it one key at a time. The monitor state is
// the working copy; nothing of the file's text is kept.
#pragma once

#include <cstdint>

#include "win16/types.h"

// The settings file's bare name, loaded from the string table at start-up.
extern char szIniFile[100];

// Section and key names, shared by reading and writing; each array is exactly
// its text and the terminating zero.
extern const char szTempSection[sizeof("Temperature")];
extern const char szSettings[sizeof("Settings")];
extern const char szCalibrateName[sizeof("Calibrate")];
extern const char szNormalName[sizeof("Normal")];
extern const char szLevel1Name[sizeof("Level 1")];
extern const char szLevel2Name[sizeof("Level 2")];
extern const char szWave[sizeof("Wave")];
extern const char szIntLevel1[sizeof("Interrupt Level 1")];
extern const char szIntLevel2[sizeof("Interrupt Level 2")];
extern const char szContinuous[sizeof("Continuous")];

// Reads the calibration, the three levels and the four alarm options into
// the monitor state; a missing file or key leaves that variable's default.
void LoadSettings();

// Stores the low 16 bits of i as unsigned decimal text (-1 becomes 65535).
// An int rather than a 16-bit parameter, so a whole double such as a
// calibration reading of 65535 converts exactly on the way in. A write that
// fails is not reported: the value stays in force in memory.
void WriteProfileInt(LPCSTR szSection, LPCSTR szKey, int i);
