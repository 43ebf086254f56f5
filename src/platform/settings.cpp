#include "platform/settings.h"

#include <cstdio>

#include "core/monitor_state.h"
#include "win16/kernel/profile.h"

char szIniFile[100];  // "alarm.ini", from string IDS_INIFILE

namespace {

// A stored value's 16 bits in a signed variable: 65535 reads back as -1.
int16_t ReadSigned(LPCSTR szSection, LPCSTR szKey, int nDefault) {
  return static_cast<int16_t>(GetPrivateProfileInt(szSection, szKey, nDefault, szIniFile));
}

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
  CalibrateA = static_cast<double>(
      static_cast<WORD>(GetPrivateProfileInt(szTempSection, szCalibrateName, 500, szIniFile)));
  Normal = ReadSigned(szTempSection, szNormalName, 999);
  Level1 = ReadSigned(szTempSection, szLevel1Name, 999);
  Level2 = ReadSigned(szTempSection, szLevel2Name, 999);
  UseWaveFile = ReadSigned(szSettings, szWave, 0);
  AlertLow = ReadSigned(szSettings, szIntLevel1, 1);
  AlertHigh = ReadSigned(szSettings, szIntLevel2, 1);
  Continuous = ReadSigned(szSettings, szContinuous, 0);
}

void WriteProfileInt(LPCSTR szSection, LPCSTR szKey, int i) {
  char achBuf[40];
  // "%u" of the 16-bit value: a negative one is stored as value + 65536.
  std::snprintf(achBuf, sizeof achBuf, "%u", static_cast<unsigned>(static_cast<WORD>(i)));
  WritePrivateProfileString(szSection, szKey, achBuf, szIniFile);
}
