// What each driver says its source is (joyGetDevCaps's answer), and the one
// line each says on stderr when it opens.
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "win16/mmsystem/joystick/joystick_drivers.h"
#include "win16/mmsystem/joystick/joystick_test_support.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"

namespace {

namespace fs = std::filesystem;
using joytest::SysfsFixture;

// Checks a driver's account of itself against a table of sources. A row's build function lays out
// its fixture and returns the request, which must happen before the driver is opened; the loop
// then compares the driver's facts with the row's expected words, port flag and limits. The line
// printed on stderr during opening is captured and matched against the same words. A second test
// covers the scripted joystick, whose facts a test can set and a reset takes back.
struct Source {
  const char* what;
  std::function<std::string(SysfsFixture&, const fs::path& dir)> build;  // gives the request
  std::string words;  // with {dir} and {sys} for the fixture's folders
  bool port_interface;
  std::optional<double> max_celsius;
  std::optional<double> critical_celsius;
};

// Fills the fixture's folders into a row's words: with dir at /tmp/a, "the FIFO {dir}/sensor"
// becomes "the FIFO /tmp/a/sensor".
std::string Expand(std::string text, const fs::path& dir, const fs::path& sys) {
  for (auto [key, value] : {std::pair{std::string("{dir}"), dir.string()},
                            std::pair{std::string("{sys}"), sys.string()}}) {
    // Searches from the start again after every replacement, because a key can occur twice, as
    // {sys} does in the row with two packages. The loop ends only if the inserted path does not
    // itself contain the key.
    for (size_t at; (at = text.find(key)) != std::string::npos;)
      text.replace(at, key.size(), value);
  }
  return text;
}

const Source kSources[] = {
    {"a FIFO speaking the joystick protocol",
     [](SysfsFixture&, const fs::path& dir) {
       joytest::MakeFifo(dir / "sensor");
       return (dir / "sensor").string();
     },
     "the FIFO {dir}/sensor", true, std::nullopt, std::nullopt},
    {"the simulated sensor", [](SysfsFixture&, const fs::path&) { return std::string("sim"); },
     "the simulated sensor", false, std::nullopt, std::nullopt},
    {"the scripted joystick",
     [](SysfsFixture&, const fs::path&) { return std::string("scripted"); },
     "the scripted joystick", true, std::nullopt, std::nullopt},
    {"coretemp with max and crit",
     [](SysfsFixture& f, const fs::path&) {
       // The chip number reappears in the path of the expected words: 3 gives hwmon3. The limit
       // files are in thousandths, so 80000 is expected as 80.0.
       const fs::path chip = f.Chip(3, "coretemp");
       f.Input(chip, 1, "Package id 0", "47000");
       SysfsFixture::WriteFile(chip / "temp1_max", "80000\n");
       SysfsFixture::WriteFile(chip / "temp1_crit", "100000\n");
       return std::string("cpu");
     },
     "coretemp Package id 0, {sys}/class/hwmon/hwmon3/temp1_input", false, 80.0, 100.0},
    {"k10temp without limits",
     [](SysfsFixture& f, const fs::path&) {
       f.Input(f.Chip(0, "k10temp"), 1, "Tctl", "52000");
       return std::string("cpu");
     },
     "k10temp Tctl, {sys}/class/hwmon/hwmon0/temp1_input", false, std::nullopt, std::nullopt},
    {"two packages: the lowest limits count",
     [](SysfsFixture& f, const fs::path&) {
       const fs::path chip = f.Chip(1, "coretemp");
       f.Input(chip, 1, "Package id 0", "47000");
       f.Input(chip, 2, "Package id 1", "48000");
       // The lower maximum wins: of 84 and 82 degrees, 82 is expected. With no critical limit on
       // the first input and a 0 on the second, the emergency value of 105 becomes the critical
       // one.
       SysfsFixture::WriteFile(chip / "temp1_max", "84000\n");
       SysfsFixture::WriteFile(chip / "temp2_max", "82000\n");
       SysfsFixture::WriteFile(chip / "temp2_crit", "0\n");  // never set: no limit
       SysfsFixture::WriteFile(chip / "temp2_emergency", "105000\n");
       return std::string("cpu");
     },
     "the hottest of coretemp Package id 0, {sys}/class/hwmon/hwmon1/temp1_input; coretemp "
     "Package id 1, {sys}/class/hwmon/hwmon1/temp2_input",
     false, 82.0, 105.0},
    {"a zone with trip points",
     [](SysfsFixture& f, const fs::path&) {
       const fs::path zone = f.Zone(0, "x86_pkg_temp", "45000");
       // The passive points are deliberately out of order: the lowest, 90, is the expected
       // maximum, not the first, 95, nor the active point at 60. The critical point at 105 is
       // preferred to the lower hot one at 98.
       const char* trips[][2] = {{"active", "60000"},
                                 {"passive", "95000"},
                                 {"passive", "90000"},
                                 {"hot", "98000"},
                                 {"critical", "105000"}};
       // The bound must match the number of rows in trips.
       for (int n = 0; n < 5; ++n) {
         SysfsFixture::WriteFile(zone / ("trip_point_" + std::to_string(n) + "_type"),
                                 std::string(trips[n][0]) + "\n");
         SysfsFixture::WriteFile(zone / ("trip_point_" + std::to_string(n) + "_temp"),
                                 std::string(trips[n][1]) + "\n");
       }
       return std::string("cpu");
     },
     "thermal zone x86_pkg_temp, {sys}/class/thermal/thermal_zone0/temp", false, 90.0, 105.0},
    {"a zone whose last word is hot",
     [](SysfsFixture& f, const fs::path&) {
       const fs::path zone = f.Zone(2, "cpu-thermal", "45000");
       // Without a critical point the hot one supplies the critical limit, and without a passive
       // point there is no maximum.
       SysfsFixture::WriteFile(zone / "trip_point_0_type", "hot\n");
       SysfsFixture::WriteFile(zone / "trip_point_0_temp", "95000\n");
       return (f.root() / "class/thermal/thermal_zone2/temp").string();
     },
     "thermal zone cpu-thermal, {sys}/class/thermal/thermal_zone2/temp", false, std::nullopt, 95.0},
    {"a temperature file named by the user",
     [](SysfsFixture& f, const fs::path&) {
       const fs::path chip = f.Chip(4, "nct6775");
       // The label is empty, so the expected words name the input temp2 instead. The limit of
       // 97500 keeps its fraction and is expected as 97.5.
       f.Input(chip, 2, "", "41000");
       SysfsFixture::WriteFile(chip / "temp2_crit", "97500\n");
       return (f.root() / "class/hwmon/hwmon4/temp2_input").string();
     },
     "nct6775 temp2, {sys}/class/hwmon/hwmon4/temp2_input", false, std::nullopt, 97.5},
};

TEST(JoystickFacts, EachSourceSaysWhatItIsAndNamesItOnStderr) {
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.what);
    // Every row starts from a reset script and a fresh directory, so the rows do not depend on
    // their order.
    win16::ScriptedJoystickReset();
    TempDir dir;
    SysfsFixture sysfs(dir.path() / "sys");
    win16::JoystickChoice choice;
    choice.requested = source.build(sysfs, dir.path());
    choice.device_dir = dir.path() / "input";
    choice.sysfs_root = sysfs.root();
    std::string said;
    win16::JoystickFacts facts;
    {
      // The capture has to begin before the driver is opened, because the line is written during
      // opening.
      joytest::StderrCapture stderr_text;
      std::string why;
      auto driver = win16::JoystickOpenDriver(choice, &why);
      ASSERT_TRUE(driver) << why;
      facts = driver->Facts();
      // The driver is destroyed before the text is read, so anything it printed while closing
      // would also count against the single line.
      driver.reset();
      said = stderr_text.Text();
    }
    const std::string words = Expand(source.words, dir.path(), sysfs.root());
    EXPECT_EQ(facts.words, words);
    EXPECT_EQ(facts.port_interface, source.port_interface);
    EXPECT_EQ(facts.max_celsius, source.max_celsius);
    EXPECT_EQ(facts.critical_celsius, source.critical_celsius);
    // One line at start, naming the same input and file.
    ASSERT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(said.rfind("thermeon: reading ", 0), 0u) << said;
    const size_t comma = words.find(", ");
    // Sensor words have the form "name, path", while stderr shows "name (path)": "k10temp Tctl,
    // /x" is looked for as "k10temp Tctl (/x)". The 2 skips the comma and the space. Words with a
    // semicolon list several inputs and take neither branch, leaving only the line count and the
    // prefix checked.
    if (!source.port_interface && comma != std::string::npos &&
        words.find(';') == std::string::npos) {
      EXPECT_NE(said.find(words.substr(0, comma) + " (" + words.substr(comma + 2) + ")"),
                std::string::npos)
          << said;
    } else if (words.find(';') == std::string::npos) {
      EXPECT_NE(said.find(words), std::string::npos) << said;
    }
  }
  win16::ScriptedJoystickReset();
}

TEST(JoystickFacts, TheScriptedJoystickSaysWhatTheTestTellsIt) {
  win16::ScriptedJoystickReset();
  // The description is set before opening, since the line on stderr already uses it. Here the
  // comma form appears unchanged, without brackets.
  win16::ScriptedJoystickDescribe({"coretemp Package id 0, /sys/x", false, 80.0, 100.0});
  win16::JoystickChoice choice;
  choice.requested = "scripted";
  std::string why;
  testing::internal::CaptureStderr();
  auto driver = win16::JoystickOpenDriver(choice, &why);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "thermeon: reading coretemp Package id 0, /sys/x\n");
  ASSERT_TRUE(driver);
  const win16::JoystickFacts facts = driver->Facts();
  EXPECT_EQ(facts.words, "coretemp Package id 0, /sys/x");
  EXPECT_FALSE(facts.port_interface);
  EXPECT_EQ(facts.max_celsius, 80.0);
  EXPECT_EQ(facts.critical_celsius, 100.0);
  driver.reset();
  win16::ScriptedJoystickReset();
  // The same choice is opened again after the reset, so a different answer can come only from the
  // description being gone.
  driver = win16::JoystickOpenDriver(choice, &why);
  ASSERT_TRUE(driver);
  EXPECT_TRUE(driver->Facts().port_interface) << "a reset puts the port interface back";
}

}  // namespace
