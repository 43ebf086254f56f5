// The panel says what it reads: its tooltip and accessible description name
// the source in the start line's words, for every kind of source.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "shell/program_host.h"
#include "support/temp_dir.h"
#include "support/win16/user_test.h"
#include "win16/mmsystem/joystick/joystick_test_support.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"

namespace {

namespace fs = std::filesystem;

// One row of the table. The test calls `build` after it has set the sysfs root and before it makes
// the host, so the files are there when the program looks for its source.
struct Source {
  const char* what;
  // Builds the source in `dir`; gives THERMEON_JOYSTICK.
  std::function<std::string(const fs::path& dir, joytest::SysfsFixture&)> build;
  std::string words;  // the first part, {dir} standing for the test's folder
};

const Source kSources[] = {
    {"the processor's sensor",
     [](const fs::path&, joytest::SysfsFixture& sysfs) {
       // Chip 3 and input 1 become hwmon3/temp1_input in the expected words. The request is only
       // "cpu", so the program has to find this chip under the sysfs root by itself.
       sysfs.Input(sysfs.Chip(3, "coretemp"), 1, "Package id 0", "45000");
       return std::string("cpu");
     },
     "Reading coretemp Package id 0, {dir}/sys/class/hwmon/hwmon3/temp1_input."},
    {"a temperature file",
     [](const fs::path&, joytest::SysfsFixture& sysfs) {
       // Here the request is the file's full path, yet the words must also give the zone's type,
       // which the path does not contain.
       sysfs.Zone(1, "x86_pkg_temp", "45000");
       return (sysfs.root() / "class/thermal/thermal_zone1/temp").string();
     },
     "Reading thermal zone x86_pkg_temp, {dir}/sys/class/thermal/thermal_zone1/temp."},
    {"the simulated sensor",
     [](const fs::path&, joytest::SysfsFixture&) { return std::string("sim"); },
     "Reading the simulated sensor."},
    {"a FIFO",
     [](const fs::path& dir, joytest::SysfsFixture&) {
       joytest::MakeFifo(dir / "js0");
       return (dir / "js0").string();
     },
     "Reading the FIFO {dir}/js0."},
    {"no sensor", [](const fs::path&, joytest::SysfsFixture&) { return std::string("none"); },
     "No sensor found."},
};

// Puts the test's folder in place of each {dir}: with /tmp/a, "{dir}/js0." becomes "/tmp/a/js0.".
// The search restarts from the front each time, so it ends only because the folder's path does not
// itself contain {dir}.
std::string Expand(std::string text, const fs::path& dir) {
  for (size_t at; (at = text.find("{dir}")) != std::string::npos;)
    text.replace(at, 5, dir.string());
  return text;
}

TEST(SensorInView, TheTooltipAndDescriptionNameWhatIsRead) {
  for (const Source& source : kSources) {
    SCOPED_TRACE(source.what);
    TempDir dir;
    joytest::SysfsFixture sysfs(dir.path() / "sys");
    setenv("THERMEON_SYSFS_ROOT", sysfs.root().c_str(), 1);
    const std::string requested = source.build(dir.path(), sysfs);
    {
      // The inner block ends the host before the variable is unset and the source's folder goes
      // away.
      ProgramHost host(requested);
      // Set before Start, because the notice comes up while the window is being created and waits
      // there for an answer.
      AnswerNotices([](const win16::test::MessageBoxFacts&) {});  // the missing sensor's
      testing::internal::CaptureStderr();
      ASSERT_TRUE(host.Start());
      const std::string said = testing::internal::GetCapturedStderr();
      const std::string words = Expand(source.words, dir.path());
      EXPECT_EQ(win16::test::DescribeClientAccessible(host.Window()).description, words);
      EXPECT_EQ(win16::test::HoverClientArea(host.Window()), words);
      // The alarm's part follows the sensor's, a line of its own.
      ASSERT_TRUE(host.MenuKeys(Qt::Key_O, Qt::Key_T));
      EXPECT_EQ(win16::test::DescribeClientAccessible(host.Window()).description,
                words + "\nThe alarm is off.");
      // rfind from position 0 matches only at the very start, so the start line must be the first
      // thing said.
      if (requested != "none") {
        EXPECT_EQ(said.rfind("thermeon: reading ", 0), 0u) << "no start line: " << said;
      }
    }
    unsetenv("THERMEON_SYSFS_ROOT");
  }
}

}  // namespace
