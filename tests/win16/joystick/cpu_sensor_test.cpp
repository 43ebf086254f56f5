// The CPU sensor's search and reading against fixture sysfs trees.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "win16/joystick/joystick_test_support.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_driver.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_search.h"
#include "win16/mmsystem/joystick/thermistor_port.h"

namespace {

namespace fs = std::filesystem;
using joytest::SysfsFixture;

// One row of the search table: build fills an empty fixture tree, and the search must then choose
// the input with this description, whose file must read as this temperature.
struct SearchCase {
  const char* name;
  std::function<void(SysfsFixture&)> build;
  const char* description;  // of the input chosen; null: none
  double celsius;
};

TEST(CpuSensorSearch, PicksTheChipByNameAndTheInputByLabel) {
  const SearchCase cases[] = {
      {"k10temp Tdie where it exists",
       [](SysfsFixture& f) {
         // Tdie has the higher input number and the lower reading, so neither being first nor
         // being hottest can explain the choice.
         fs::path chip = f.Chip(3, "k10temp");
         f.Input(chip, 1, "Tctl", "70000");
         f.Input(chip, 2, "Tdie", "50000");
       },
       "k10temp Tdie", 50},
      {"k10temp Tctl otherwise",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(0, "k10temp");
         f.Input(chip, 1, "Tctl", "61250");
         f.Input(chip, 3, "Tccd1", "58000");
       },
       "k10temp Tctl", 61.25},
      {"coretemp package, not a core",
       [](SysfsFixture& f) {
         // The core is written first and the second package is hotter; the label of package 0
         // still decides.
         fs::path chip = f.Chip(2, "coretemp");
         f.Input(chip, 2, "Core 0", "40000");
         f.Input(chip, 1, "Package id 0", "45000");
         f.Input(chip, 3, "Package id 1", "47000");
       },
       "coretemp Package id 0", 45},
      {"chip order beats hwmon numbers",
       [](SysfsFixture& f) {
         // The preferred chip has the highest hwmon number, 7, so a search that took the first
         // usable directory would stop at coretemp with 44.
         f.Input(f.Chip(0, "nvme"), 1, "Composite", "35000");
         f.Input(f.Chip(1, "coretemp"), 1, "Package id 0", "44000");
         f.Input(f.Chip(7, "k10temp"), 1, "Tctl", "66000");
         f.Zone(0, "x86_pkg_temp", "40000");
       },
       "k10temp Tctl", 66},
      {"zenpower before cpu_thermal",
       [](SysfsFixture& f) {
         f.Input(f.Chip(0, "cpu_thermal"), 1, "", "48000");
         f.Input(f.Chip(1, "zenpower"), 1, "Tdie", "52000");
       },
       "zenpower Tdie", 52},
      {"cpu_thermal has no labels",
       [](SysfsFixture& f) {
         // The zone reads 48 and the chip 48.312, so the value also shows which source was used.
         // The description is the chip's name alone, there being no label to add.
         f.Input(f.Chip(0, "cpu_thermal"), 1, "", "48312");
         f.Zone(0, "cpu-thermal", "48000");
       },
       "cpu_thermal", 48.312},
      {"hwmon before thermal zones, x86_pkg_temp before acpitz",
       [](SysfsFixture& f) {
         // An hwmon chip named acpitz is not accepted as a CPU sensor, so the search goes on to
         // the thermal zones, where x86_pkg_temp wins although its zone number is higher.
         f.Input(f.Chip(0, "acpitz"), 1, "", "27800");
         f.Zone(0, "acpitz", "27800");
         f.Zone(1, "x86_pkg_temp", "51000");
       },
       "thermal zone x86_pkg_temp", 51},
      {"cpu-thermal zone", [](SysfsFixture& f) { f.Zone(4, "cpu-thermal", "39000"); },
       "thermal zone cpu-thermal", 39},
      {"acpitz last",
       [](SysfsFixture& f) {
         // The hotter iwlwifi_1 zone is passed over: zones are picked by type, not by temperature.
         f.Zone(0, "acpitz", "27800");
         f.Zone(1, "iwlwifi_1", "41000");
       },
       "thermal zone acpitz", 27.8},
      {"an unreadable input falls back to the next label",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(0, "k10temp");
         f.Input(chip, 1, "Tctl", "70000");
         f.Input(chip, 2, "Tdie", "50000");
         // The label still says Tdie, so the search has to try the input itself before settling on
         // it.
         SysfsFixture::MakeUnreadable(chip / "temp2_input");
       },
       "k10temp Tctl", 70},
      {"an unreadable label is no match",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(0, "coretemp");
         f.Input(chip, 1, "Package id 0", "45000");
         // The input would still read 45, but without its label nothing shows that it is the
         // package, so the whole chip is passed over for the zone.
         SysfsFixture::MakeUnreadable(chip / "temp1_label");
         f.Zone(0, "acpitz", "30000");
       },
       "thermal zone acpitz", 30},
      {"an unreadable name skips the chip",
       [](SysfsFixture& f) {
         fs::path chip = f.Chip(0, "k10temp");
         f.Input(chip, 1, "Tctl", "70000");
         // Without its name the chip cannot be recognised, even though its Tctl label and input
         // are intact.
         SysfsFixture::MakeUnreadable(chip / "name");
         f.Input(f.Chip(1, "coretemp"), 1, "Package id 0", "45000");
       },
       "coretemp Package id 0", 45},
      {"an input holding text is skipped",
       [](SysfsFixture& f) {
         // Being readable is not enough: the content must parse as a number, or the search moves
         // on.
         f.Input(f.Chip(0, "coretemp"), 1, "Package id 0", "N/A");
         f.Zone(0, "x86_pkg_temp", "43000");
       },
       "thermal zone x86_pkg_temp", 43},
      {"of two equal chips the first by name",
       [](SysfsFixture& f) {
         // hwmon4 is created before hwmon2, so the expected 62 shows that the order comes from the
         // names and not from creation.
         f.Input(f.Chip(4, "k10temp"), 1, "Tctl", "64000");
         f.Input(f.Chip(2, "k10temp"), 1, "Tctl", "62000");
       },
       "k10temp Tctl", 62},
      {"no CPU sensor at all",
       [](SysfsFixture& f) {
         f.Input(f.Chip(0, "nvme"), 1, "Composite", "35000");
         f.Zone(0, "iwlwifi_1", "41000");
       },
       nullptr, 0},
      {"no sysfs at all", [](SysfsFixture&) {}, nullptr, 0},
  };
  // Each case gets its own directory, so no chip or zone from an earlier case can be found.
  for (const SearchCase& c : cases) {
    TempDir dir;
    SysfsFixture fixture(dir.path());
    c.build(fixture);
    std::optional<win16::CpuSensorInput> found = win16::CpuSensorFind(dir.path());
    if (c.description == nullptr) {
      EXPECT_FALSE(found) << c.name << ": chose " << found->description;
      continue;
    }
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(found->description, c.description) << c.name;
    // The file is read again through the path the search returned, and the comparison is exact:
    // 61250 must give 61.25.
    EXPECT_EQ(win16::CpuSensorReadCelsius(found->file), c.celsius) << c.name;
  }
}

// The number may have blanks around it and a minus sign, but nothing else: fractions, trailing
// text, a plus sign and values too large for an integer give no reading instead of a partial one.
TEST(CpuSensorSearch, ReadsOnlyWholeMillidegrees) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"45000\n", 45.0},
      {"-5250", -5.25},
      {"  12345 \n", 12.345},
      {"0", 0.0},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"abc", std::nullopt},
      {"45000abc", std::nullopt},
      {"45.5", std::nullopt},
      {"4 5", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"+45000", std::nullopt},
  };
  TempDir dir;
  for (const auto& [text, expected] : cases) {
    // The same path is rewritten for each text, so every read must take the file's current
    // content.
    SysfsFixture::WriteFile(dir.path() / "temp", text);
    EXPECT_EQ(win16::CpuSensorReadCelsius(dir.path() / "temp"), expected) << '"' << text << '"';
  }
  EXPECT_EQ(win16::CpuSensorReadCelsius(dir.path() / "missing"), std::nullopt);
  // Far longer than any real reading; it must be refused, not cut to a prefix that would parse.
  SysfsFixture::WriteFile(dir.path() / "long", std::string(500, '1'));
  EXPECT_EQ(win16::CpuSensorReadCelsius(dir.path() / "long"), std::nullopt);
}

// Turns the expected temperature into a stick position with the thermistor conversion and compares
// x exactly; an empty position never matches.
bool ShowsCelsius(const std::optional<win16::JoyPosition>& position, double celsius) {
  return position && position->x == win16::ThermistorPositionForCelsius(celsius);
}

// One driver is taken through a good reading, a change, text, an unreadable file and a recovery.
// The steps build on each other, so their order matters.
TEST(CpuSensorDriver, FollowsTheSensorAndGoesQuietWhileItReadsBadly) {
  TempDir dir;
  SysfsFixture fixture(dir.path());
  fs::path chip = fixture.Chip(0, "k10temp");
  fixture.Input(chip, 1, "Tctl", "45000");
  auto driver = win16::CpuSensorCreate(dir.path());
  std::string why;
  ASSERT_TRUE(driver->Open(&why)) << why;
  EXPECT_TRUE(ShowsCelsius(driver->Poll(), 45)) << "the first poll already has a reading";

  SysfsFixture::WriteFile(chip / "temp1_input", "71000\n");
  // The old 45 may still be returned for a while after the write, so the wait is for 71 itself and
  // not for just any position.
  EXPECT_TRUE(
      ShowsCelsius(joytest::PollUntil(*driver, [](auto& p) { return ShowsCelsius(p, 71); }), 71));

  SysfsFixture::WriteFile(chip / "temp1_input", "sensor error\n");
  // Waits until the last good position is dropped; a driver that held on to 71 would fail here.
  EXPECT_EQ(joytest::PollUntil(*driver, [](auto& p) { return !p; }), std::nullopt);

  SysfsFixture::MakeUnreadable(chip / "temp1_input");
  // The driver is already quiet, so no waiting is needed: not one of these polls may bring a
  // position back.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(driver->Poll(), std::nullopt);

  // The unreadable file is replaced by a new one under the same name, and the driver must pick it
  // up without being opened again.
  fs::remove(chip / "temp1_input");
  SysfsFixture::WriteFile(chip / "temp1_input", "38000\n");
  // Any position ends this wait, so the first one after the silence must already be 38; a stale 71
  // would fail.
  EXPECT_TRUE(ShowsCelsius(joytest::PollUntil(*driver, [](auto& p) { return p.has_value(); }), 38));
}

TEST(CpuSensorDriver, RefusesCaptureWithoutASensor) {
  TempDir dir;
  std::string why;
  EXPECT_FALSE(win16::CpuSensorCreate(dir.path())->Open(&why));
  // The message must name the directory that was searched, here the empty temporary one.
  EXPECT_NE(why.find("no CPU temperature sensor found under " + dir.path().string()),
            std::string::npos)
      << why;
}

}  // namespace
