// The readout shows the present: after a cue has held the monitor the next
// sample handled is the newest, and a sensor that falls silent is no longer
// shown as if it were still measuring. Through a real FIFO and a fixture
// sensor tree, with the recording sound driver.
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/monitor_state.h"
#include "display/art_files.h"
#include "shell/program_host.h"
#include "support/temp_dir.h"
#include "support/win16/user_test.h"
#include "win16/mmsystem.h"
#include "win16/mmsystem/joystick/joystick_test_support.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"
#include "win16/user/loop/message_queue.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The monitor's own figure is about 3 s; these bound it on a loaded machine.
constexpr auto kNotYetSilent = 2s;
constexpr auto kSilentBy = 6s;

std::filesystem::path SettingsFile() {
  return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "thermeon" / "alarm.ini";
}

// The user's settings for one test, gone again afterwards.
class Settings {
 public:
  explicit Settings(const std::string& text) {
    std::filesystem::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile()) << text;
  }
  ~Settings() { std::filesystem::remove(SettingsFile()); }
};

// The axis event of the port reading's X position.
std::vector<uint8_t> ReadingEvent(int reading) {
  return joytest::Axis(0, static_cast<int16_t>(PositionFor(reading) - 32768));
}

std::array<int, 3> Cells(const ProgramHost& host) { return art::CellsShown(host.Surface()); }

// The readout as screen readers find it.
std::string Words(const ProgramHost& host) {
  return win16::test::DescribeClientAccessible(host.Window()).name;
}

bool ShowsNoReading(const ProgramHost& host) {
  return host.Surface().convertToFormat(QImage::Format_RGB32) == art::PanelAsShown();
}

class FifoSensor : public testing::Test {
 protected:
  void StartMonitor() {
    joytest::MakeFifo(fifo_);
    host_.emplace(fifo_.string());
    ASSERT_TRUE(host_->Start());
    ASSERT_TRUE(writer_.TryOpen()) << "the monitor did not open its joystick FIFO";
  }

  TempDir dir_;
  std::filesystem::path fifo_ = dir_.path() / "js0";
  joytest::FifoWriter writer_{fifo_};
  std::optional<ProgramHost> host_;
};

// Wave cues and Continuous on: the Level 2 alarm plays cue after cue while
// the sensor is hot. It must stop within one cue of the sensor cooling, not
// after the few stale samples that waited behind the cue.
TEST_F(FifoSensor, TheAlarmStopsWithinOneCueOfTheSensorCooling) {
  Settings settings(
      "[Temperature]\nLevel 1=100\nLevel 2=150\n[Settings]\nWave=1\nContinuous=1\n"
      "Interrupt Level 1=0\nInterrupt Level 2=0\n");
  ASSERT_NO_FATAL_FAILURE(StartMonitor());
  win16::StartSoundRecording(win16::RecordingPace::kRealTime);  // cues hold the thread

  writer_.Write(ReadingEvent(50));  // 185 °F
  ASSERT_TRUE(host_->RunUntil([] { return Temperature == 185; })) << "the hot sample never came";
  // The first cue has played; the next one is under way when the sensor cools.
  Clock::time_point cooled;
  std::thread cooling([&] {
    std::this_thread::sleep_for(300ms);
    cooled = Clock::now();
    writer_.Write(ReadingEvent(500));  // 77 °F
  });
  host_->RunFor(3s);
  cooling.join();

  const std::vector<win16::RecordedSound> cues = win16::TakeRecordedSounds();
  ASSERT_GE(cues.size(), 2u) << "the alarm did not repeat while hot";
  const auto after_cooling =
      std::count_if(cues.begin(), cues.end(), [&](const auto& cue) { return cue.opened > cooled; });
  EXPECT_LE(after_cooling, 1) << "cues played from stale samples after the sensor cooled";
  EXPECT_EQ(Temperature, 77);
  EXPECT_EQ(Cells(*host_), (std::array<int, 3>{0, 7, 7}));
}

TEST_F(FifoSensor, AWriterThatLeavesTurnsTheReadoutDimAndTheAlarmIsLeftAsItWas) {
  Settings settings("[Temperature]\nLevel 1=100\nLevel 2=150\n");
  ASSERT_NO_FATAL_FAILURE(StartMonitor());
  writer_.Write(ReadingEvent(50));  // 185 °F: the Level 2 alarm, a beep
  ASSERT_TRUE(host_->RunUntil([&] { return Cells(*host_) == std::array<int, 3>{1, 8, 5}; }));
  ASSERT_EQ(UserAlertedHigh, 1);
  ASSERT_TRUE(win16::WaitForRecordedSounds(1, 5s)) << "no alarm beep";
  win16::TakeRecordedSounds();
  // Screen readers are told of it too.
  const auto alerts = win16::test::DescribeClientAccessible(host_->Window()).children;
  ASSERT_EQ(alerts.size(), 1u) << "the alarm was not announced";
  EXPECT_EQ(alerts[0].role, win16::test::AccessibleRole::kNotification);
  EXPECT_EQ(alerts[0].name, "Temperature at Level 2");
  EXPECT_EQ(alerts[0].description,
            "The processor is at 185 \u00B0F, at or above Level 2 (150 \u00B0F).");

  writer_.Close();
  const Clock::time_point left = Clock::now();
  host_->RunFor(kNotYetSilent);
  EXPECT_EQ(Cells(*host_), (std::array<int, 3>{1, 8, 5})) << "dimmed before the sensor was silent";
  ASSERT_TRUE(host_->RunUntil([&] { return ShowsNoReading(*host_); }, kSilentBy))
      << "the last reading stayed on screen";
  EXPECT_EQ(Words(*host_), "CPU Temperature, no reading");
  EXPECT_GE(Clock::now() - left, 2500ms);
  EXPECT_EQ(Temperature, 185);
  EXPECT_EQ(UserAlertedHigh, 1) << "silence is no reason to re-arm the alarm";
  for (const auto& sound : win16::TakeRecordedSounds())
    ADD_FAILURE() << "a sound while silent: " << win16::SoundRoleName(sound.role);

  // A writer comes back: the readout is live again.
  ASSERT_TRUE(host_->RunUntil([&] { return writer_.TryOpen(); }));
  writer_.Write(ReadingEvent(500));
  EXPECT_TRUE(host_->RunUntil([&] { return Cells(*host_) == std::array<int, 3>{0, 7, 7}; }));
  EXPECT_EQ(Words(*host_), "CPU Temperature 77 \u00B0F");
}

// A steady sensor is still a live one: the same reading poll after poll
// keeps its digits on the screen.
TEST_F(FifoSensor, ASteadyReadingStaysOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(StartMonitor());
  writer_.Write(ReadingEvent(500));
  ASSERT_TRUE(host_->RunUntil([&] { return Cells(*host_) == std::array<int, 3>{0, 7, 7}; }));
  host_->RunFor(4s);
  EXPECT_EQ(Cells(*host_), (std::array<int, 3>{0, 7, 7}));
}

// The monitor on the processor's own sensor, read from a fixture tree. The
// environment goes back as it was however the test ends.
class CpuSensor : public testing::Test {
 protected:
  void SetUp() override { setenv("THERMEON_SYSFS_ROOT", dir_.path().c_str(), 1); }
  void TearDown() override { unsetenv("THERMEON_SYSFS_ROOT"); }

  // Starts the monitor on the tree as it is, and waits for a first reading.
  void StartMonitor() {
    host_.emplace("cpu");
    ASSERT_TRUE(host_->Start());
    // 45 °C is about 113 °F, to the port's resolution.
    ASSERT_TRUE(host_->RunUntil([&] { return Cells(*host_)[0] == 1; }));
  }

  TempDir dir_;
  joytest::SysfsFixture sysfs_{dir_.path()};
  std::optional<ProgramHost> host_;
};

TEST_F(CpuSensor, ASensorFileThatStopsHoldingANumberTurnsTheReadoutDim) {
  const std::filesystem::path chip = sysfs_.Chip(0, "k10temp");
  sysfs_.Input(chip, 1, "Tctl", "45000");
  ASSERT_NO_FATAL_FAILURE(StartMonitor());
  EXPECT_NEAR(Temperature, 113, 2);

  joytest::SysfsFixture::WriteFile(chip / "temp1_input", "sensor error\n");
  EXPECT_TRUE(host_->RunUntil([&] { return ShowsNoReading(*host_); }, kSilentBy));

  joytest::SysfsFixture::WriteFile(chip / "temp1_input", "45000\n");
  EXPECT_TRUE(host_->RunUntil([&] { return Cells(*host_)[0] == 1; }));
}

// A chip whose driver is unloaded and that comes back under another hwmon
// number, as after a suspend, while the monitor runs: the readout goes dim
// meanwhile, and shows readings again within a few seconds, without a
// restart.
TEST_F(CpuSensor, AChipThatLeavesAndReturnsElsewhereIsReadAgain) {
  const std::filesystem::path chip = sysfs_.Chip(2, "coretemp");
  sysfs_.Input(chip, 1, "Package id 0", "45000");
  ASSERT_NO_FATAL_FAILURE(StartMonitor());

  joytest::SysfsFixture::Remove(chip);
  EXPECT_TRUE(host_->RunUntil([&] { return ShowsNoReading(*host_); }, kSilentBy));

  const std::filesystem::path back = sysfs_.Chip(10, "coretemp");
  sysfs_.Input(back, 1, "Package id 0", "60000");  // 140 °F
  EXPECT_TRUE(host_->RunUntil([&] { return Cells(*host_)[0] == 1 && Cells(*host_)[1] == 4; }, 6s))
      << "the returned chip was not read";
  EXPECT_NEAR(Temperature, 140, 2);
}

// A cue holds the monitor and the desktop uncovers the window meanwhile:
// the readout is shown again at once from the window's surface, and no
// message is handled until the cue has ended, though samples keep coming.
TEST(HeldByACue, AnUncoveredWindowShowsItsReadoutAndTheMonitorWaits) {
  Settings settings(
      "[Temperature]\nLevel 1=100\nLevel 2=150\n[Settings]\nWave=1\nInterrupt Level 2=0\n");
  ProgramHost host;
  ASSERT_TRUE(host.Start());
  win16::StartSoundRecording(win16::RecordingPace::kRealTime);

  // The hot sample comes within a poll and its cue (0.92 s) starts at once.
  QTimer::singleShot(250ms, [] { win16::ScriptedJoystickQueue(PositionFor(500)); });
  Clock::time_point uncovered;
  int16_t temperature = 0;
  std::array<int, 3> cells{};
  RECT repainted{};
  QTimer::singleShot(600ms, [&] {
    // As the desktop has an uncovered window repainted; the loop is not run.
    for (QWidget* part : QApplication::allWidgets()) part->repaint();
    uncovered = Clock::now();
    temperature = Temperature;
    cells = Cells(host);
    repainted = win16::test::LastRepaint(host.Window());
  });
  ASSERT_TRUE(host.Sample(PositionFor(50)));

  const std::vector<win16::RecordedSound> cues = win16::TakeRecordedSounds();
  ASSERT_EQ(cues.size(), 1u);
  ASSERT_GT(uncovered, cues[0].opened) << "the uncovering waited for the cue";
  ASSERT_LT(uncovered, cues[0].closed) << "the uncovering waited for the cue";
  EXPECT_EQ(repainted.right - repainted.left, 192) << "the window was not shown again";
  EXPECT_EQ(cells, (std::array<int, 3>{1, 8, 5})) << "the readout was painted over";
  EXPECT_EQ(temperature, 185) << "a sample was handled during the cue";
  // Afterwards the newest sample is the one handled.
  EXPECT_TRUE(host.RunUntil([] { return Temperature == 77; }));
}

// Wave cues and Continuous on, the sensor hot: Options > Turn Off Alarm,
// chosen while cues hold the monitor and samples wait behind them, is
// followed by one cue at most, from the one sample that may wait ahead of
// the command, not by the cues of a backlog.
TEST(ACommandDuringAContinuousAlarm, IsFollowedByOneCueAtMost) {
  Settings settings(
      "[Temperature]\nLevel 1=100\nLevel 2=150\n[Settings]\nWave=1\nContinuous=1\n"
      "Interrupt Level 1=0\nInterrupt Level 2=0\n");
  ProgramHost host;
  ASSERT_TRUE(host.Start());
  win16::StartSoundRecording(win16::RecordingPace::kRealTime);  // cues hold the thread
  ASSERT_TRUE(host.Sample(PositionFor(50)));                    // 185 °F: cue after cue
  // The polls go on while the program is busy; whatever they post waits.
  QTest::qWait(800);
  ASSERT_GE(win16::PendingMessageCount(host.Window(), MM_JOY1MOVE), 1);

  const Clock::time_point chosen = Clock::now();
  ASSERT_TRUE(host.MenuKeys(Qt::Key_O, Qt::Key_T));
  host.RunFor(500ms);

  EXPECT_EQ(DisableAlarm, 1);
  const std::vector<win16::RecordedSound> cues = win16::TakeRecordedSounds();
  ASSERT_GE(cues.size(), 1u);
  const auto after_command =
      std::count_if(cues.begin(), cues.end(), [&](const auto& cue) { return cue.opened > chosen; });
  EXPECT_LE(after_command, 1) << "cues played from samples that waited behind the cue";
}

}  // namespace
