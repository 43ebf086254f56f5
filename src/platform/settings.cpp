#include "platform/settings.h"

#include <cstdio>

#include "core/monitor_state.h"
#include "win16/kernel/profile.h"

char szIniFile[100];  // "alarm.ini", from string IDS_INIFILE

namespace {

// The stored value's 16 bits, or the key's default.
WORD Read(const SettingsKey& key) {
  return static_cast<WORD>(GetPrivateProfileInt(key.szSection, key.szKey, key.nDefault, szIniFile));
}

// In a signed variable: 65535 reads back as -1.
int16_t ReadSigned(const SettingsKey& key) { return static_cast<int16_t>(Read(key)); }

// True when the key holds a value: a missing or unreadable one gives the
// default, and no value is both defaults at once.
bool Stored(LPCSTR szSection, LPCSTR szKey) {
  return GetPrivateProfileInt(szSection, szKey, 0, szIniFile) ==
         GetPrivateProfileInt(szSection, szKey, 1, szIniFile);
}

}  // namespace

BOOL LevelsInFile() {
  return Stored(szTempSection, szLevel1Name) || Stored(szTempSection, szLevel2Name);
}

void LoadSettings() {
  // One name for each key of the list, in its order; a key added to the
  // list and not read here does not compile.
  const auto& [calibrate, normal, level1, level2, wave, int_level1, int_level2, continuous,
               celsius] = kSettingsKeys;
  CalibrateA = static_cast<double>(Read(calibrate));
  Normal = ReadSigned(normal);
  Level1 = ReadSigned(level1);
  Level2 = ReadSigned(level2);
  UseWaveFile = ReadSigned(wave);
  AlertLow = ReadSigned(int_level1);
  AlertHigh = ReadSigned(int_level2);
  Continuous = ReadSigned(continuous);
  // Absent in files from before the option: Fahrenheit, as they were.
  ShowCelsius = ReadSigned(celsius);
}

void WriteProfileInt(LPCSTR szSection, LPCSTR szKey, int i) {
  char achBuf[40];
  // "%u" of the 16-bit value: a negative one is stored as value + 65536.
  std::snprintf(achBuf, sizeof achBuf, "%u", static_cast<unsigned>(static_cast<WORD>(i)));
  WritePrivateProfileString(szSection, szKey, achBuf, szIniFile);
}
