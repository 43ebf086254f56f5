// The settings file's sections and keys, named once: the program reads and
// writes them by these names, and the settings benchmark and fuzz target
// take the list of them all. Header only, so that they need no library of
// the program.
#pragma once

// Each array is exactly its text and the terminating zero.
inline constexpr char szTempSection[] = "Temperature";      // levels and calibration
inline constexpr char szSettings[] = "Settings";            // alarm options
inline constexpr char szCalibrateName[] = "Calibrate";      // CalibrateA
inline constexpr char szNormalName[] = "Normal";            // Normal
inline constexpr char szLevel1Name[] = "Level 1";           // Level1
inline constexpr char szLevel2Name[] = "Level 2";           // Level2
inline constexpr char szWave[] = "Wave";                    // UseWaveFile
inline constexpr char szIntLevel1[] = "Interrupt Level 1";  // AlertLow
inline constexpr char szIntLevel2[] = "Interrupt Level 2";  // AlertHigh
inline constexpr char szContinuous[] = "Continuous";        // Continuous
inline constexpr char szCelsius[] = "Celsius";              // ShowCelsius

struct SettingsKey {
  const char* szSection;
  const char* szKey;
  int nDefault;  // what the program takes when the file does not give it
};

// Every key the program reads: LoadSettings reads this list, in this order.
inline constexpr SettingsKey kSettingsKeys[] = {
    {szTempSection, szCalibrateName, 500},
    {szTempSection, szNormalName, 999},
    {szTempSection, szLevel1Name, 999},
    {szTempSection, szLevel2Name, 999},
    {szSettings, szWave, 0},
    {szSettings, szIntLevel1, 1},
    {szSettings, szIntLevel2, 1},
    {szSettings, szContinuous, 0},
    {szSettings, szCelsius, 0},
};
