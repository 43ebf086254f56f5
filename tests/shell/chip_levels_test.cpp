// An alarm from the first start: on the processor's sensor, with no levels
// in the settings file, the levels in force are the chip's own; whatever
// the user saves or writes wins. Through fixture chips of each kind.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <functional>

#include "core/monitor_state.h"
#include "res/resource_ids.h"
#include "shell/dialog_driver.h"
#include "shell/open_from_menu.h"
#include "shell/program_host.h"
#include "shell/shell_test_support.h"
#include "support/temp_dir.h"
#include "win16/mmsystem/joystick/joystick_test_support.h"

namespace {

namespace fs = std::filesystem;
using joytest::SysfsFixture;

// Starts the program on made-up sensor trees and checks which three alarm levels are in force with
// settings that hold no levels, some or all. A table pairs a tree builder and a settings text with
// the expected levels, and one test runs its rows, each on a fresh tree. The tree,
// THERMEON_SYSFS_ROOT and the settings must all be in place before the host starts. The fixture's
// tests go further, saving through Configure and restarting, or heating the chip until the warning
// comes.
struct Machine {
  const char* what;
  std::function<void(SysfsFixture&)> build;
  const char* settings;            // alarm.ini, "" for none
  // In °F, highest first; 999 is a level that is off.
  int16_t level2, level1, normal;  // in force after start
};

// A null limit writes no file, as on a chip that does not report it. Values are in thousandths of
// a degree Celsius.
void Limits(const fs::path& chip, const char* max, const char* crit) {
  if (max) SysfsFixture::WriteFile(chip / "temp1_max", std::string(max) + "\n");
  if (crit) SysfsFixture::WriteFile(chip / "temp1_crit", std::string(crit) + "\n");
}

void Coretemp(SysfsFixture& f) {
  const fs::path chip = f.Chip(3, "coretemp");
  f.Input(chip, 1, "Package id 0", "45000");
  // Max 80 °C is 176 °F, Level 1. Crit 100 less 5 is 95 °C, 203 °F, Level 2. Normal lies 20 °C
  // under Level 1: 60 °C, 140 °F.
  Limits(chip, "80000", "100000");
}

void ZoneWithTrips(SysfsFixture& f) {
  const fs::path zone = f.Zone(0, "x86_pkg_temp", "45000");
  // A trip point is a pair of files joined by its index, the type telling which level its
  // temperature feeds.
  SysfsFixture::WriteFile(zone / "trip_point_0_type", "passive\n");
  SysfsFixture::WriteFile(zone / "trip_point_0_temp", "90000\n");
  SysfsFixture::WriteFile(zone / "trip_point_1_type", "critical\n");
  SysfsFixture::WriteFile(zone / "trip_point_1_temp", "110000\n");
}

// The rows together give the rule. Normal alone in the file does not count, so its 100 gives way
// to the chip's 140. Level 2 alone does count: it keeps its 190, and the other two stay at 999
// instead of being filled in from the chip.
const Machine kMachines[] = {
    {"coretemp with max and crit", Coretemp, "", 203, 176, 140},
    {"k10temp without limits",
     [](SysfsFixture& f) { f.Input(f.Chip(0, "k10temp"), 1, "Tctl", "45000"); }, "", 999, 999, 999},
    // passive 90 °C (194), critical 110 - 5 = 105 °C (221), Normal 70 °C (158).
    {"a zone with trip points", ZoneWithTrips, "", 221, 194, 158},
    // Other settings do not count as levels.
    {"a file with no levels of its own", Coretemp,
     "[Temperature]\nCalibrate=500\nNormal=100\n[Settings]\nWave=1\n", 203, 176, 140},
    {"a file with explicit levels", Coretemp,
     "[Temperature]\nNormal=100\nLevel 1=150\nLevel 2=200\n", 200, 150, 100},
    {"a file with the alarm explicitly off", Coretemp,
     "[Temperature]\nNormal=999\nLevel 1=999\nLevel 2=999\n", 999, 999, 999},
    {"a file with Level 2 alone", Coretemp, "[Temperature]\nLevel 2=190\n", 190, 999, 999},
};

class ChipLevels : public testing::Test {
 protected:
  void SetUp() override { setenv("THERMEON_SYSFS_ROOT", dir_.path().c_str(), 1); }
  void TearDown() override { unsetenv("THERMEON_SYSFS_ROOT"); }

  // Must stay ahead of sysfs_, which is built from its path.
  TempDir dir_;
  SysfsFixture sysfs_{dir_.path()};
};

TEST(ChipLevelsOnEachMachine, TheLevelsInForceAtStart) {
  for (const Machine& machine : kMachines) {
    SCOPED_TRACE(machine.what);
    // A new directory for each row, so no chip is left over from the row before.
    TempDir dir;
    SysfsFixture sysfs(dir.path());
    machine.build(sysfs);
    setenv("THERMEON_SYSFS_ROOT", dir.path().c_str(), 1);
    shell_test::WriteSettings(machine.settings);
    {
      ProgramHost host("cpu");
      testing::internal::CaptureStderr();
      ASSERT_TRUE(host.Start());
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(Level2, machine.level2);
      EXPECT_EQ(Level1, machine.level1);
      EXPECT_EQ(Normal, machine.normal);
      // The chip's levels live in memory only; once in the file they would pass for the user's.
      EXPECT_EQ(shell_test::SettingsText(), machine.settings) << "nothing written at start";
    }
    unsetenv("THERMEON_SYSFS_ROOT");
  }
}

// A port interface has no chip: its levels stay the defaults until set.
TEST(ChipLevelsOnAPortInterface, StayOff) {
  shell_test::WriteSettings("");
  ProgramHost host;
  ASSERT_TRUE(host.Start());
  EXPECT_EQ(Level2, 999);
  EXPECT_EQ(Level1, 999);
  EXPECT_EQ(Normal, 999);
}

// Configure shows the chip's levels, and takes them as they are; from then
// on they are the user's, kept in the file.
TEST_F(ChipLevels, ConfigureShowsThemAndWhatTheUserSavesWins) {
  Coretemp(sysfs_);
  shell_test::WriteSettings("");
  {
    ProgramHost host("cpu");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(host.Start());
    testing::internal::GetCapturedStderr();
    bool accepted = false;
    shell_test::OpenFromMenu(host, Qt::Key_O, Qt::Key_C, dialogs::TemplateName(IDD_CONFIGURE),
                             [&](const win16::test::DialogFacts& facts) {
                               EXPECT_EQ(dialogs::Text(facts.hdlg, IDC_LEVEL2), "203");
                               EXPECT_EQ(dialogs::Text(facts.hdlg, IDC_LEVEL1), "176");
                               EXPECT_EQ(dialogs::Text(facts.hdlg, IDC_NORMAL), "140");
                               // Only Level 2 is typed. 999, 176, 140 still runs strictly
                               // downwards, as Configure demands.
                               ASSERT_TRUE(dialogs::Enter(facts.hdlg, IDC_LEVEL2, "999"));
                               dialogs::Key(facts.hdlg, Qt::Key_Return);
                               accepted = !dialogs::IsOpen(facts.hdlg);
                             });
    EXPECT_TRUE(accepted) << "the chip's levels are in Configure's order";
    EXPECT_EQ(Level2, 999);
  }
  // All three are stored though one was typed, so the chip's 176 and 140 are the user's from here
  // on.
  EXPECT_EQ(shell_test::SettingsText(), "[Temperature]\nNormal=140\nLevel 1=176\nLevel 2=999\n");
  // Same chip, but the file now has levels, and they must win over the chip's 203.
  ProgramHost again("cpu");
  testing::internal::CaptureStderr();
  ASSERT_TRUE(again.Start());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Level2, 999) << "an explicit 999 stays off";
  EXPECT_EQ(Level1, 176);
}

// The chip's Level 1 fires without the user ever setting a level.
TEST_F(ChipLevels, TheAlarmFiresFromTheFirstStart) {
  Coretemp(sysfs_);
  // Wave cues are on, but there is no level key, so the chip's levels apply.
  shell_test::WriteSettings("[Settings]\nWave=1\n");
  ProgramHost host("cpu");
  testing::internal::CaptureStderr();
  ASSERT_TRUE(host.Start());
  testing::internal::GetCapturedStderr();
  shell_test::TakeCues();
  // 82 °C is 179.6 °F, above Level 1 at 176 and below Level 2 at 203, so just the first warning is
  // due.
  SysfsFixture::WriteFile(dir_.path() / "class/hwmon/hwmon3/temp1_input", "82000\n");
  // No sample is fed by hand: the program has to pick up the changed file on its own, hence the
  // wait.
  EXPECT_TRUE(host.RunUntil([] { return SentAlert == 1; })) << "no warning at 82 °C";
  EXPECT_EQ(shell_test::TakeCues(), std::vector<int>{1});
}

}  // namespace
