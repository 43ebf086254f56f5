// The real executable on a real (virtual) X desktop: positions written to a
// joystick FIFO come out as digits in the panel's well, and the window
// closes like any other.
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "display/art_files.h"
#include "e2e/desktop.h"
#include "e2e/joystick_fifo.h"
#include "support/temp_dir.h"

namespace {

constexpr int kWaitMs = 15000;

// Where the client area's top-left corner is on the screen, found by the
// three cells showing `digits`. The whole screen is searched: with window
// decorations the position the desktop reports is not the client area's.
std::optional<QPoint> FindReadout(const QImage& screen, const std::array<int, 3>& digits) {
  const QImage first = art::Glyph(digits[0]);
  for (int y = 0; y < screen.height(); ++y) {
    for (int x = 0; x < screen.width(); ++x) {
      if (art::Contains(screen, first, x + art::kCellLeft[0], y + art::kCellTop) &&
          art::CellsShown(screen, QPoint(x, y)) == digits) {
        return QPoint(x, y);
      }
    }
  }
  return std::nullopt;
}

class MonitorOnDesktop : public testing::Test {
 protected:
  void SetUp() override {
    if (!Desktop::Available()) GTEST_SKIP() << "no Xvfb on this machine";
    QString error;
    ASSERT_TRUE(desktop_.Start(&error)) << error.toStdString();
    fifo_ = (home_.path() / "js0").string();
    ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);

    QProcessEnvironment env = desktop_.Environment();
    env.insert("THERMEON_JOYSTICK", QString::fromStdString(fifo_));
    env.insert("HOME", QString::fromStdString(home_.path().string()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((home_.path() / "config").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home_.path().string()));
    env.insert("THERMEON_SOUND", sound_);
    // Read only by a sanitizer build of the monitor.
    env.insert("LSAN_OPTIONS",
               "suppressions=" THERMEON_SOURCE_DIR "/tests/e2e/lsan_suppressions.txt");
    monitor_.setProcessEnvironment(env);
    monitor_.setProcessChannelMode(QProcess::ForwardedChannels);
    monitor_.start(THERMEON_EXECUTABLE, {});
    ASSERT_TRUE(monitor_.waitForStarted(kWaitMs));
    writer_ = OpenJoystickFifoWhenRead(fifo_, kWaitMs);
    ASSERT_GE(writer_, 0) << "the monitor never opened its joystick";
    // The welcome notice holds the main window back until it is answered.
    const unsigned long welcome = desktop_.FindWindow("Welcome to Thermeon! for Windows", kWaitMs);
    ASSERT_NE(welcome, 0u) << "no welcome notice";
    desktop_.Run("xdotool", {"windowactivate", "--sync", QString::number(welcome)});
    desktop_.Run("xdotool", {"key", "Return"});
  }

  void TearDown() override {
    if (writer_ >= 0) close(writer_);
    if (monitor_.state() != QProcess::NotRunning) {
      monitor_.kill();
      monitor_.waitForFinished(3000);
    }
  }

  void Feed(int reading) {
    const js_event event = AxisEventFor(reading);
    ASSERT_EQ(write(writer_, &event, sizeof event), static_cast<ssize_t>(sizeof event));
  }

  // Waits until the screen shows `digits` in the window's well; gives the
  // client area's origin and the screenshot that showed it.
  std::optional<QPoint> WaitForReadout(const std::array<int, 3>& digits, QImage* shot) {
    QDeadlineTimer deadline(kWaitMs);
    do {
      *shot = desktop_.Screenshot();
      if (auto origin = FindReadout(*shot, digits)) return origin;
      QThread::msleep(100);
    } while (!deadline.hasExpired());
    return std::nullopt;
  }

  // Alarms sound nowhere and at once, unless a test wants cues that hold.
  QString sound_ = "null";
  TempDir home_;
  Desktop desktop_;
  std::string fifo_;
  QProcess monitor_;
  int writer_ = -1;
};

TEST_F(MonitorOnDesktop, ShowsEachReadingInTheWellAndClosesCleanly) {
  ASSERT_FALSE(art::PanelAsShown().isNull());
  const unsigned long window = desktop_.FindWindow("Thermeon!", kWaitMs);
  ASSERT_NE(window, 0u) << "no window titled Thermeon!";

  const struct {
    int reading;
    std::array<int, 3> digits;
  } kCases[] = {{500, {0, 7, 7}}, {50, {1, 8, 5}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reading);
    Feed(c.reading);
    QImage shot;
    const auto origin = WaitForReadout(c.digits, &shot);
    ASSERT_TRUE(origin.has_value()) << "the well never showed the expected digits";
    EXPECT_EQ(art::PixelsWrongOutsideCells(shot, *origin), 0);
  }

  // Closing through the window manager ends the program normally.
  desktop_.Run("xdotool", {"windowactivate", "--sync", QString::number(window)});
  desktop_.Run("xdotool", {"key", "alt+F4"});
  ASSERT_TRUE(monitor_.waitForFinished(kWaitMs)) << "the monitor did not end when closed";
  EXPECT_EQ(monitor_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(monitor_.exitCode(), 0);
}

// The monitor with levels that the first reading already exceeds, and the
// Level 2 alarm repeated at every sample.
class AlarmingMonitorOnDesktop : public MonitorOnDesktop {
 protected:
  void SetUp() override {
    const std::filesystem::path dir = home_.path() / "config" / "thermeon";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "alarm.ini") << "[Temperature]\nLevel 1=60\nLevel 2=70\n"
                                        "[Settings]\nContinuous=1\nInterrupt Level 2=1\n";
    MonitorOnDesktop::SetUp();
  }

  QString WindowState(unsigned long window) const {
    return QString::fromUtf8(
        desktop_.Run("xprop", {"-id", QString::number(window), "WM_STATE", "_NET_WM_STATE"}));
  }
};

TEST_F(AlarmingMonitorOnDesktop, AnAlarmLeavesTheMinimisedWindowMinimisedAndAsksForAttention) {
  const unsigned long window = desktop_.FindWindow("Thermeon!", kWaitMs);
  ASSERT_NE(window, 0u) << "no window titled Thermeon!";
  desktop_.Run("xdotool", {"windowminimize", "--sync", QString::number(window)});
  QDeadlineTimer minimised(kWaitMs);
  while (!WindowState(window).contains("window state: Iconic") && !minimised.hasExpired()) {
    QThread::msleep(50);
  }
  ASSERT_TRUE(WindowState(window).contains("window state: Iconic")) << "could not minimise";

  Feed(500);  // 77 °F, above Level 2: at every poll the alarm brings the window forward
  QDeadlineTimer deadline(kWaitMs);
  while (!WindowState(window).contains("_NET_WM_STATE_DEMANDS_ATTENTION") &&
         !deadline.hasExpired()) {
    QThread::msleep(100);
  }
  EXPECT_TRUE(WindowState(window).contains("_NET_WM_STATE_DEMANDS_ATTENTION"))
      << WindowState(window).toStdString();
  QThread::msleep(1000);  // ten more alarms
  EXPECT_TRUE(WindowState(window).contains("window state: Iconic"))
      << "the alarm restored the window: " << WindowState(window).toStdString();
}

// Wave cues back to back (Continuous, the reading above Level 2), each
// holding the monitor for 0.92 s; another window covers the monitor and
// goes away in the middle of a cue.
class CueingMonitorOnDesktop : public MonitorOnDesktop {
 protected:
  void SetUp() override {
    const std::filesystem::path dir = home_.path() / "config" / "thermeon";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "alarm.ini") << "[Temperature]\nLevel 1=60\nLevel 2=70\n"
                                        "[Settings]\nWave=1\nContinuous=1\nInterrupt Level 2=0\n";
    sound_ = "recording";  // holds the monitor for each cue's length, silently
    MonitorOnDesktop::SetUp();
  }
};

TEST_F(CueingMonitorOnDesktop, AWindowUncoveredDuringACueShowsItsReadoutAtOnce) {
  const unsigned long window = desktop_.FindWindow("Thermeon!", kWaitMs);
  ASSERT_NE(window, 0u) << "no window titled Thermeon!";
  desktop_.Run("xdotool", {"windowmove", "--sync", QString::number(window), "0", "0"});
  Feed(500);  // 77 °F: the Level 2 cue from now on, one after another
  QImage shot;
  ASSERT_TRUE(WaitForReadout({0, 7, 7}, &shot).has_value());

  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    QProcess cover;
    cover.setProcessEnvironment(desktop_.Environment());
    cover.start("xmessage", {"-geometry", "400x300+0+0", "-bg", "red", "covering the monitor"});
    ASSERT_TRUE(cover.waitForStarted(kWaitMs));
    QDeadlineTimer deadline(kWaitMs);
    while (FindReadout(desktop_.Screenshot(), {0, 7, 7}) && !deadline.hasExpired()) {
      QThread::msleep(50);
    }
    ASSERT_FALSE(FindReadout(desktop_.Screenshot(), {0, 7, 7})) << "the cover never came up";
    cover.kill();
    cover.waitForFinished(kWaitMs);
    // Well within a cue: a monitor that waited for the cue's end to repaint
    // would still show what covered it.
    QThread::msleep(150);
    EXPECT_TRUE(FindReadout(desktop_.Screenshot(), {0, 7, 7}))
        << "the uncovered window did not show its readout";
  }
}

}  // namespace
