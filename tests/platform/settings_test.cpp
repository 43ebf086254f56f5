// The program's settings: names, LoadSettings and WriteProfileInt over the
// real profile services and a real file.
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/monitor_state.h"
#include "win16/kernel/profile/profile_fixture.h"

namespace fs = std::filesystem;

namespace {

// Holds the same values as ExpectInitialValues, so a change to one default must be made in both.
// The failed-write test also compares the file with this text byte for byte.
const char kAllDefaults[] =
    "[Temperature]\nCalibrate=500\nNormal=999\nLevel 1=999\nLevel 2=999\n"
    "[Settings]\nWave=0\nInterrupt Level 1=1\nInterrupt Level 2=1\nContinuous=0\n";

class Settings : public ProfileTest {
 protected:
  void SetUp() override {
    // The settings are globals shared by all the tests, so they are reset here and again in
    // TearDown, and no test sees another's values.
    ProfileTest::SetUp();
    ResetMonitorState();
    std::strcpy(szIniFile, "alarm.ini");
  }
  void TearDown() override {
    ResetMonitorState();
    ProfileTest::TearDown();
  }

  // Every stored variable away from its initial value, so a read that does
  // not happen shows.
  static void Scramble() {
    CalibrateA = -3.0;
    Normal = Level1 = Level2 = -3;
    UseWaveFile = AlertLow = AlertHigh = Continuous = -3;
  }

  static void ExpectInitialValues() {
    EXPECT_EQ(CalibrateA, 500.0);
    EXPECT_EQ(Normal, 999);
    EXPECT_EQ(Level1, 999);
    EXPECT_EQ(Level2, 999);
    EXPECT_EQ(UseWaveFile, 0);
    EXPECT_EQ(AlertLow, 1);
    EXPECT_EQ(AlertHigh, 1);
    EXPECT_EQ(Continuous, 0);
  }

  // The three write points, as the dialogs and calibration make them.
  static void WriteLevels() {
    // In a new file the keys appear in the order of these calls, and several tests compare the
    // whole text, so reordering the calls breaks them.
    WriteProfileInt(szTempSection, szNormalName, Normal);
    WriteProfileInt(szTempSection, szLevel1Name, Level1);
    WriteProfileInt(szTempSection, szLevel2Name, Level2);
  }
  static void WriteAlarmOptions() {
    WriteProfileInt(szSettings, szWave, UseWaveFile);
    WriteProfileInt(szSettings, szIntLevel1, AlertLow);
    WriteProfileInt(szSettings, szIntLevel2, AlertHigh);
    WriteProfileInt(szSettings, szContinuous, Continuous);
  }
  static void WriteCalibration() {
    // The cast drops any fraction, so only a whole calibration survives a write and a load.
    WriteProfileInt(szTempSection, szCalibrateName, static_cast<int>(CalibrateA));
  }
};

TEST_F(Settings, NamesAreExactlyTheirTextAndZero) {
  struct Name {
    const char* array;
    size_t size;
    const char* text;
  };
  const Name names[] = {
      {szTempSection, sizeof szTempSection, "Temperature"},
      {szSettings, sizeof szSettings, "Settings"},
      {szCalibrateName, sizeof szCalibrateName, "Calibrate"},
      {szNormalName, sizeof szNormalName, "Normal"},
      {szLevel1Name, sizeof szLevel1Name, "Level 1"},
      {szLevel2Name, sizeof szLevel2Name, "Level 2"},
      {szWave, sizeof szWave, "Wave"},
      {szIntLevel1, sizeof szIntLevel1, "Interrupt Level 1"},
      {szIntLevel2, sizeof szIntLevel2, "Interrupt Level 2"},
      {szContinuous, sizeof szContinuous, "Continuous"},
  };
  for (const Name& n : names) {
    // sizeof counts the closing zero, so "Wave" must take 5 bytes. This works only while the names
    // are declared as arrays; for a pointer it would give the pointer's size.
    EXPECT_EQ(n.size, std::strlen(n.text) + 1) << n.text;
    EXPECT_STREQ(n.array, n.text);
  }
  EXPECT_EQ(sizeof szIniFile, 100u);
}

TEST_F(Settings, NoFileGivesTheInitialValues) {
  Scramble();
  LoadSettings();
  ExpectInitialValues();
  // Loading must not create the file as a side effect.
  EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(Settings, TheFileOfDefaultsGivesTheInitialValues) {
  WriteAll(IniPath(), kAllDefaults);
  Scramble();
  LoadSettings();
  ExpectInitialValues();
}

TEST_F(Settings, EachKeyLandsInItsVariableWhateverTheOrder) {
  // The text mixes what a hand-edited file may hold: sections in the other order, lower-case
  // names, spaces around an equals sign, and a last line without an ending.
  WriteAll(IniPath(),
           "[settings]\r\ncontinuous=1\r\nInterrupt Level 2=3\r\nInterrupt Level 1=0\r\n"
           "Wave=2\r\n\r\n[Temperature]\r\nLevel 2 = 65526\r\nLevel 1=65535\r\nNormal=100\r\n"
           "Calibrate=65535");
  // What is never stored is left alone.
  DisableAlarm = SentAlert = UserAlertedLow = UserAlertedHigh = 1;
  Temperature = PortReading = 77;
  LoadSettings();
  EXPECT_EQ(DisableAlarm, 1);
  EXPECT_EQ(SentAlert + UserAlertedLow + UserAlertedHigh, 3);
  EXPECT_EQ(Temperature + PortReading, 154);
  // The same text, 65535, stays 65535 for the calibration, which is a floating-point value, but
  // becomes 65535 - 65536 = -1 in the 16-bit Level1. Likewise 65526 becomes -10.
  EXPECT_EQ(CalibrateA, 65535.0);
  EXPECT_EQ(Normal, 100);
  EXPECT_EQ(Level1, -1);
  EXPECT_EQ(Level2, -10);
  // Flags keep the number in the file; 2 and 3 are not reduced to 1.
  EXPECT_EQ(UseWaveFile, 2);
  EXPECT_EQ(AlertLow, 0);
  EXPECT_EQ(AlertHigh, 3);
  EXPECT_EQ(Continuous, 1);
}

TEST_F(Settings, SixteenBitValuesAreStoredUnsignedAndReadBackSigned) {
  struct Case {
    int16_t value;
    const char* text;
  };
  // A negative value is written as itself plus 65536, so -10 gives 65526 and -32768 gives 32768.
  // Values from 0 to 32767 are written unchanged.
  const Case cases[] = {{-1, "65535"},    {-10, "65526"}, {-32768, "32768"},
                        {32767, "32767"}, {0, "0"},       {999, "999"}};
  for (const Case& c : cases) {
    Level1 = c.value;
    WriteLevels();
    EXPECT_EQ(ReadAll(IniPath()),
              "[Temperature]\nNormal=999\nLevel 1=" + std::string(c.text) + "\nLevel 2=999\n");
    Scramble();
    // Besides checking the round trip, this puts Normal and Level2 back to 999 after Scramble.
    // Without it the next round would write -3 for both, and the expected text would not match.
    LoadSettings();
    EXPECT_EQ(Level1, c.value) << c.text;
  }
}

TEST_F(Settings, ACalibrationOf65535ReadsBackAs65535) {
  CalibrateA = 65535.0;
  WriteCalibration();
  EXPECT_EQ(ReadAll(IniPath()), "[Temperature]\nCalibrate=65535\n");
  Scramble();
  LoadSettings();
  EXPECT_EQ(CalibrateA, 65535.0);
}

TEST_F(Settings, AFlagStoredAsTwoReadsAsTwo) {
  UseWaveFile = 2;
  WriteAlarmOptions();
  Scramble();
  LoadSettings();
  EXPECT_EQ(UseWaveFile, 2);
  // WriteAlarmOptions stores all four flags, so AlertLow comes back as its initial 1 and not as
  // the scrambled -3.
  EXPECT_EQ(AlertLow, 1);
}

TEST_F(Settings, FirstLevelsWriteCreatesTheFileWithTheThreeLevels) {
  WriteLevels();
  EXPECT_EQ(ReadAll(IniPath()), "[Temperature]\nNormal=999\nLevel 1=999\nLevel 2=999\n");
}

TEST_F(Settings, AHandWrittenFileKeepsEveryOtherLineThroughSeveralWrites) {
  const std::string before =
      "; Thermeon! settings, kept by hand\n"
      "\n"
      "[Settings]\n"
      "Wave = 0\n"
      "; the colour is mine\n"
      "Colour=blue\n"
      "\n"
      "[Temperature]\n"
      "Normal=110\n"
      "Level 2=150\n"
      "Unknown key=keep me\n"
      "\n"
      "[Other]\n"
      "Level 1=5";
  WriteAll(IniPath(), before);
  // Brings in Normal=110 and Level 2=150 first; otherwise WriteLevels would put 999 over both.
  LoadSettings();
  Level1 = 130;
  WriteLevels();
  UseWaveFile = 1;
  Continuous = 1;
  WriteAlarmOptions();
  CalibrateA = 512.0;
  WriteCalibration();
  // The second write changes the line that the first one added, so Level 1 stays ahead of
  // Calibrate, which was added in between.
  Level1 = -1;
  WriteLevels();
  // Existing keys change in place, with "Wave = " keeping its spaces. New keys go after the last
  // entry of their section, ahead of the blank line. The Level 1 under [Other] keeps its 5, as a
  // key is matched only within its own section.
  EXPECT_EQ(ReadAll(IniPath()),
            "; Thermeon! settings, kept by hand\n"
            "\n"
            "[Settings]\n"
            "Wave = 1\n"
            "; the colour is mine\n"
            "Colour=blue\n"
            "Interrupt Level 1=1\n"
            "Interrupt Level 2=1\n"
            "Continuous=1\n"
            "\n"
            "[Temperature]\n"
            "Normal=110\n"
            "Level 2=150\n"
            "Unknown key=keep me\n"
            "Level 1=65535\n"
            "Calibrate=512\n"
            "\n"
            "[Other]\n"
            "Level 1=5");
}

// The folder cannot take a new file; the write fails unseen and the values
// stay in force in memory.
TEST_F(Settings, AFailedWriteLeavesTheFileAndTheProgramGoesOn) {
  WriteAll(IniPath(), kAllDefaults);
  // The folder can still be read and entered, and the file's own permissions are untouched. Only
  // creating, renaming or deleting entries is refused, so the test relies on the write needing a
  // new file.
  fs::permissions(Folder(), fs::perms::owner_read | fs::perms::owner_exec);
  Level1 = 130;
  WriteLevels();
  // Write permission comes back before the checks, so that a failing check cannot leave the folder
  // locked for the clean-up.
  fs::permissions(Folder(), fs::perms::owner_all);
  EXPECT_EQ(Level1, 130);
  EXPECT_EQ(ReadAll(IniPath()), kAllDefaults);
  // A failed write must not leave a partial file behind.
  EXPECT_EQ(OtherFilesInFolder(), 0u);
  // Loading again replaces the 130 held in memory with the file's 999, which shows that the new
  // level never reached the disk.
  LoadSettings();
  EXPECT_EQ(Level1, 999);
}

}  // namespace
