// Which driver THERMEON_JOYSTICK and the machine lead to.
#include "win16/mmsystem/joystick/joystick_drivers.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/temp_dir.h"
#include "win16/mmsystem/joystick/joystick_test_support.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"
#include "win16/mmsystem/joystick/sim/sim_sensor.h"
#include "win16/mmsystem/joystick/thermistor_port.h"

namespace {

namespace fs = std::filesystem;
using joytest::SysfsFixture;
using win16::JoyPosition;
using win16::JoystickChoice;

// Checks how a request is resolved to a joystick driver, on a made-up machine. The fixture points
// the device folder and the sysfs root into a temporary directory, so the real hardware has no say
// in the outcome. A test lays out devices and sensors first, then calls Open, and judges the
// result by what the driver polls or by the words left in why_. The fixture's CPU temperature
// serves as a marker: seeing it means the CPU sensor was chosen. The environment is read in a
// separate test, which needs no fixture.
constexpr double kFixtureCelsius = 47;

// A machine of our own: a folder for joystick devices and a sysfs tree.
class DriverChoice : public testing::Test {
 protected:
  // The scripted joystick's state is shared by the whole process, so it is reset before and after
  // a test. The device folder must exist before a test puts a FIFO into it.
  void SetUp() override {
    win16::ScriptedJoystickReset();
    fs::create_directories(devices_);
    choice_.device_dir = devices_;
    choice_.sysfs_root = sysfs_.root();
  }
  void TearDown() override { win16::ScriptedJoystickReset(); }

  // The file holds thousandths of a degree: 47000 is 47 degrees, which has to stay equal to
  // kFixtureCelsius or IsCpuFixture no longer recognises this sensor.
  void AddCpuSensor() { sysfs_.Input(sysfs_.Chip(0, "coretemp"), 1, "Package id 0", "47000"); }

  // Clears why_ first, so that words found after a failure come from this call and not from an
  // earlier one in the same test.
  std::unique_ptr<win16::JoystickDriver> Open(const std::string& requested) {
    choice_.requested = requested;
    why_.clear();
    return win16::JoystickOpenDriver(choice_, &why_);
  }

  static bool IsCpuFixture(const std::optional<JoyPosition>& position) {
    return position && position->x == win16::ThermistorPositionForCelsius(kFixtureCelsius);
  }

  // The order of these members matters: devices_ and sysfs_ are built from dir_.path(), so dir_
  // must be declared before them.
  TempDir dir_;
  fs::path devices_ = dir_.path() / "input";
  SysfsFixture sysfs_{dir_.path() / "sys"};
  JoystickChoice choice_;
  std::string why_;
};

TEST_F(DriverChoice, UnsetTakesTheFirstJoystickDeviceBeforeTheCpuSensor) {
  AddCpuSensor();
  joytest::MakeFifo(devices_ / "js1");
  joytest::StderrCapture stderr_text;
  auto driver = Open("");
  ASSERT_TRUE(driver) << why_;
  EXPECT_EQ(stderr_text.Text(), "thermeon: reading the FIFO " + (devices_ / "js1").string() + "\n")
      << "the search says what it chose";
  // The FIFO has said nothing yet; the CPU sensor would have a reading.
  EXPECT_EQ(driver->Poll(), std::nullopt);
  joytest::FifoWriter writer(devices_ / "js1");
  ASSERT_TRUE(writer.TryOpen());
  writer.Write(joytest::Axis(0, 0));
  // Polls repeatedly, since the event written to the FIFO need not show up in the very first poll.
  auto position = joytest::PollUntil(*driver, [](auto& p) { return p.has_value(); });
  ASSERT_TRUE(position);
  // The protocol's axis values are signed with the centre at 0, while x is an unsigned word, so 0
  // arrives as 32768, half of 65536.
  EXPECT_EQ(position->x, 32768);
}

TEST_F(DriverChoice, UnsetSkipsWhatIsNoJoystick) {
  AddCpuSensor();
  // The name fits a joystick device but the file type does not, so the search has to go on to the
  // CPU sensor.
  SysfsFixture::WriteFile(devices_ / "js0", "a regular file");
  auto driver = Open("");
  ASSERT_TRUE(driver) << why_;
  EXPECT_TRUE(IsCpuFixture(driver->Poll()));
}

TEST_F(DriverChoice, UnsetWithoutDeviceOrSensorFails) {
  EXPECT_EQ(Open(""), nullptr);
  EXPECT_NE(why_.find("no joystick device in " + devices_.string()), std::string::npos) << why_;
  EXPECT_NE(why_.find("THERMEON_JOYSTICK"), std::string::npos) << why_;
}

TEST_F(DriverChoice, NamedDrivers) {
  AddCpuSensor();
  auto cpu = Open("cpu");
  ASSERT_TRUE(cpu) << why_;
  EXPECT_TRUE(IsCpuFixture(cpu->Poll()));

  auto sim = Open("sim");
  ASSERT_TRUE(sim) << why_;
  EXPECT_FALSE(IsCpuFixture(sim->Poll())) << "sim reports its own temperature";

  EXPECT_EQ(Open("none"), nullptr);
  EXPECT_NE(why_.find("none"), std::string::npos) << why_;
}

TEST_F(DriverChoice, TheCpuSensorOnlyWhenThereIsOne) {
  EXPECT_EQ(Open("cpu"), nullptr);
  EXPECT_NE(why_.find("no CPU temperature sensor"), std::string::npos) << why_;
}

TEST_F(DriverChoice, AnyOtherValueIsADevicePathOrATemperatureFile) {
  joytest::MakeFifo(dir_.path() / "sensor.fifo");
  EXPECT_TRUE(Open((dir_.path() / "sensor.fifo").string())) << why_;

  std::string missing = (dir_.path() / "no-such-device").string();
  EXPECT_EQ(Open(missing), nullptr);
  EXPECT_NE(why_.find("cannot open joystick device " + missing), std::string::npos) << why_;

  // A sysfs temperature file is read as the CPU sensor is, whichever the
  // search would have chosen.
  AddCpuSensor();
  // The coretemp chip at 47 degrees is present as well, so a reading of 30 shows that the named
  // file won over the search.
  std::filesystem::path zone = sysfs_.Zone(10, "acpitz", "30000");
  auto named = Open((zone / "temp").string());
  ASSERT_TRUE(named) << why_;
  EXPECT_EQ(named->Poll()->x, win16::ThermistorPositionForCelsius(30));

  std::string gone = (sysfs_.root() / "class/hwmon/hwmon9/temp1_input").string();
  EXPECT_EQ(Open(gone), nullptr);
  EXPECT_NE(why_.find("cannot read temperature file " + gone), std::string::npos) << why_;

  // This file exists, unlike the one before, so the refusal must come from what it is, and the
  // message differs accordingly.
  std::string plain = (sysfs_.root() / "class/hwmon/hwmon0/name").string();
  EXPECT_EQ(Open(plain), nullptr);
  EXPECT_NE(why_.find(plain + " is not a joystick device or a sysfs temperature file"),
            std::string::npos)
      << why_;

  // A typo of a driver name is no silent fall-back to something else.
  EXPECT_EQ(Open("Sim"), nullptr);
  EXPECT_NE(why_.find("Sim"), std::string::npos) << why_;
}

TEST_F(DriverChoice, TheScriptedDriverByNameAndOnlyByName) {
  AddCpuSensor();
  win16::ScriptedJoystickQueue(4321);
  auto cpu = Open("cpu");
  ASSERT_TRUE(cpu) << why_;
  EXPECT_TRUE(IsCpuFixture(cpu->Poll())) << "a script waiting changes no other choice";
  auto automatic = Open("");
  ASSERT_TRUE(automatic) << why_;
  EXPECT_TRUE(IsCpuFixture(automatic->Poll()));

  auto scripted = Open("scripted");
  ASSERT_TRUE(scripted) << why_;
  // The value queued before the two other drivers were opened is still there, so neither of them
  // used it up. Only x was queued; y is expected at 0x8000, the middle of its range.
  EXPECT_EQ(scripted->Poll(), (JoyPosition{4321, 0x8000, 0}));

  win16::ScriptedJoystickFailCapture(true);
  EXPECT_EQ(Open("scripted"), nullptr);
  EXPECT_NE(why_.find("scripted"), std::string::npos) << why_;
}

TEST(JoystickChoiceFromEnvironment, ReadsTheDriverAndTheSysfsRoot) {
  setenv("THERMEON_JOYSTICK", "sim", 1);
  setenv("THERMEON_SYSFS_ROOT", "/tmp/fixture-sys", 1);
  JoystickChoice choice = win16::JoystickChoiceFromEnvironment();
  EXPECT_EQ(choice.requested, "sim");
  EXPECT_EQ(choice.sysfs_root, "/tmp/fixture-sys");
  EXPECT_EQ(choice.device_dir, "/dev/input");

  // Besides setting up the check of the defaults, this keeps the two values from reaching later
  // tests in the process.
  unsetenv("THERMEON_JOYSTICK");
  unsetenv("THERMEON_SYSFS_ROOT");
  choice = win16::JoystickChoiceFromEnvironment();
  EXPECT_EQ(choice.requested, "");
  EXPECT_EQ(choice.sysfs_root, "/sys");
}

}  // namespace
