// The help file's path, built once at start-up beside the program's module,
// and the help file's topics the program opens.
#pragma once

// Help contexts of the help file.
inline constexpr unsigned kHelpConfigure = 2;      // the Temperature levels dialog
inline constexpr unsigned kHelpCalibration = 3;    // calibration
inline constexpr unsigned kHelpAlarmSettings = 4;  // the Alarm settings dialog
inline constexpr unsigned kHelpContents = 5;       // Help > Contents

// The help file path every help request passes; empty until start-up fills it.
extern char szHelpFileName[129];

// Fills `szFileName` (at least 129 bytes) with the help file's path: the
// module's directory and "thermeon.hlp", or the directory and "?" when the
// two would not fit together.
void MakeHelpPathName(char* szFileName);
