// The real executable on a real (virtual) X desktop: positions written to a
// joystick FIFO come out as digits in the panel's well, and the window
// closes like any other.
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <array>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "display/art_files.h"
#include "e2e/monitor_on_desktop.h"

namespace {

// The monitor with its welcome notice answered, its main window up.
class MonitorOnDesktop : public MonitorOnDesktopFixture {
 protected:
  void SetUp() override {
    MonitorOnDesktopFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The welcome notice holds the main window back until it is answered.
    const unsigned long welcome = desktop_.FindWindow("Welcome to Thermeon! for Windows", kWaitMs);
    ASSERT_NE(welcome, 0u) << "no welcome notice";
    ASSERT_TRUE(desktop_.Activate(welcome, kWaitMs));
    desktop_.Run("xdotool", {"key", "Return"});
  }

  // Alarms sound nowhere and at once, unless a test wants cues that hold.
  MonitorOnDesktop() { sound_ = "null"; }

  QString WindowState(unsigned long window) const {
    return QString::fromUtf8(
        desktop_.Run("xprop", {"-id", QString::number(window), "WM_STATE", "_NET_WM_STATE"}));
  }

  // Minimises `window` and waits until the desktop has; false when it never
  // does.
  bool Minimise(unsigned long window) {
    desktop_.Run("xdotool", {"windowminimize", "--sync", QString::number(window)});
    QDeadlineTimer minimised(kWaitMs);
    while (!WindowState(window).contains("window state: Iconic") && !minimised.hasExpired()) {
      QThread::msleep(50);
    }
    return WindowState(window).contains("window state: Iconic");
  }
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
  ASSERT_TRUE(desktop_.Activate(window, kWaitMs));
  desktop_.Run("xdotool", {"key", "alt+F4"});
  ASSERT_TRUE(monitor_.waitForFinished(kWaitMs)) << "the monitor did not end when closed";
  EXPECT_EQ(monitor_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(monitor_.exitCode(), 0);
}

// Started again while it runs minimised, the monitor comes forward:
// restored, raised and given the focus, with the startup id the second
// start was launched with (a desktop that prevents focus stealing lets a
// launch's window through); the second start ends at once, with exit
// code 0.
TEST_F(MonitorOnDesktop, ASecondStartBringsTheMinimisedMonitorForward) {
  const unsigned long window = desktop_.FindWindow("Thermeon!", kWaitMs);
  ASSERT_NE(window, 0u) << "no window titled Thermeon!";
  ASSERT_TRUE(Minimise(window)) << "could not minimise";

  QProcess second;
  QProcessEnvironment launched = monitor_.processEnvironment();
  const QString token = QStringLiteral("thermeon-e2e-launch_TIME2147483647");
  launched.insert("DESKTOP_STARTUP_ID", token);
  second.setProcessEnvironment(launched);
  second.setProcessChannelMode(QProcess::ForwardedChannels);
  second.start(QString::fromStdString(executable_), {});
  ASSERT_TRUE(second.waitForFinished(kWaitMs)) << "the second start did not end";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);

  auto active = [&] { return desktop_.Run("xdotool", {"getactivewindow"}).trimmed().toULong(); };
  QDeadlineTimer deadline(kWaitMs);
  while ((!WindowState(window).contains("window state: Normal") || active() != window) &&
         !deadline.hasExpired()) {
    QThread::msleep(50);
  }
  EXPECT_TRUE(WindowState(window).contains("window state: Normal"))
      << "still minimised: " << WindowState(window).toStdString();
  EXPECT_EQ(active(), window) << "restored but not given the focus";
  const QString startup_id =
      QString::fromUtf8(desktop_.Run("xprop", {"-id", QString::number(window), "_NET_STARTUP_ID"}));
  EXPECT_TRUE(startup_id.contains(token)) << startup_id.toStdString();
  EXPECT_EQ(monitor_.state(), QProcess::Running);
}

// Qt picks its GLib event dispatcher when QT_NO_GLIB is set but empty, its
// own otherwise; the monitor takes keys, readings and its menu on either.
struct DispatcherChoice {
  const char* name;
  const char* qt_no_glib;  // null: unset
};

class MonitorOnEitherDispatcher : public MonitorOnDesktopFixture,
                                  public testing::WithParamInterface<DispatcherChoice> {
 protected:
  MonitorOnEitherDispatcher() {
    sound_ = "null";
    if (GetParam().qt_no_glib == nullptr) {
      unset_environment_ << "QT_NO_GLIB";
    } else {
      environment_.insert("QT_NO_GLIB", GetParam().qt_no_glib);
    }
  }
};

TEST_P(MonitorOnEitherDispatcher, TakesKeysReadingsAndItsMenu) {
  const unsigned long welcome = desktop_.FindWindow("Welcome to Thermeon! for Windows", kWaitMs);
  ASSERT_NE(welcome, 0u) << "no welcome notice";
  ASSERT_TRUE(desktop_.Activate(welcome, kWaitMs));
  desktop_.Run("xdotool", {"keydown", "Return"});
  desktop_.Run("xdotool", {"keyup", "Return"});
  ASSERT_TRUE(WaitGone("Welcome to Thermeon! for Windows")) << "the notice did not take Return";

  const unsigned long window = desktop_.FindWindow("Thermeon!", kWaitMs);
  ASSERT_NE(window, 0u) << "no window titled Thermeon!";
  for (const auto& [reading, digits] :
       {std::pair{500, std::array{0, 7, 7}}, std::pair{50, std::array{1, 8, 5}}}) {
    SCOPED_TRACE(reading);
    Feed(reading);
    EXPECT_TRUE(WaitForReadout(digits).has_value()) << "the well never showed the reading";
  }

  // File > Exit from the keyboard.
  ASSERT_TRUE(desktop_.Activate(window, kWaitMs));
  desktop_.Run("xdotool", {"key", "--delay", "100", "alt+f", "e"});
  ASSERT_TRUE(monitor_.waitForFinished(kWaitMs)) << "File > Exit did not end the monitor";
  EXPECT_EQ(monitor_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(monitor_.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Qt, MonitorOnEitherDispatcher,
                         testing::Values(DispatcherChoice{"Unset", nullptr},
                                         DispatcherChoice{"NoGlib", "1"},
                                         DispatcherChoice{"Glib", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The monitor with levels that the first reading already exceeds, and the
// Level 2 alarm repeated at every sample.
class AlarmingMonitorOnDesktop : public MonitorOnDesktop {
 protected:
  void SetUp() override {
    WriteSettings(
        "[Temperature]\nLevel 1=60\nLevel 2=70\n"
        "[Settings]\nContinuous=1\nInterrupt Level 2=1\n");
    MonitorOnDesktop::SetUp();
  }
};

TEST_F(AlarmingMonitorOnDesktop, AnAlarmLeavesTheMinimisedWindowMinimisedAndAsksForAttention) {
  const unsigned long window = desktop_.FindWindow("Thermeon!", kWaitMs);
  ASSERT_NE(window, 0u) << "no window titled Thermeon!";
  ASSERT_TRUE(Minimise(window)) << "could not minimise";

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
    WriteSettings(
        "[Temperature]\nLevel 1=60\nLevel 2=70\n"
        "[Settings]\nWave=1\nContinuous=1\nInterrupt Level 2=0\n");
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

  // A monitor that repainted only between cues would show the readout up to
  // a cue (0.92 s) after the cover went, at a random point of one: with
  // under half a cue allowed it passes a round at most half the time, five
  // rounds almost never, and a loaded machine still has time to show it.
  constexpr int kWithinACueMs = 400;
  for (int round = 0; round < 5; ++round) {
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
    QDeadlineTimer within_a_cue(kWithinACueMs);
    bool shown = false;
    while (!shown && !within_a_cue.hasExpired()) {
      shown = FindReadout(desktop_.Screenshot(), {0, 7, 7}).has_value();
    }
    EXPECT_TRUE(shown) << "the uncovered window did not show its readout within a cue";
  }
}

// The monitor's own choice of sound driver, with no sound server and ALSA's
// null device: the sound libraries are mapped at the first sound, not
// before, however long the monitor has been running without one.
class SoundingMonitorOnDesktop : public MonitorOnDesktop {
 protected:
  void SetUp() override {
    WriteSettings("[Temperature]\nLevel 1=100\nLevel 2=120\n[Settings]\nWave=1\n");
    std::ofstream(home_.path() / "null.conf") << "pcm.!default { type null }\n";
    sound_.clear();
    environment_.insert("PULSE_SERVER", "unix:" + QString::fromStdString(home_.path() / "none"));
    environment_.insert("ALSA_CONFIG_PATH", QString::fromStdString(home_.path() / "null.conf"));
    MonitorOnDesktop::SetUp();
  }

  // The sound modules and sound libraries in the monitor's memory.
  std::string SoundMappings() const {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(monitor_.processId()));
    if (!maps.open(QIODevice::ReadOnly)) return "(maps unreadable)";
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
      const QString file = QString::fromUtf8(line.mid(line.lastIndexOf('/') + 1));
      for (const char* sound :
           {"thermeon-sound-pulse", "thermeon-sound-alsa", "libpulse", "libasound"})
        if (file.startsWith(sound) && !found.contains(sound)) found << sound;
    }
    found.sort();
    return found.join(' ').toStdString();
  }
};

TEST_F(SoundingMonitorOnDesktop, MapsTheSoundLibrariesOnlyOnceItSounds) {
  Feed(500);  // 77 °F, below both levels
  ASSERT_TRUE(WaitForReadout({0, 7, 7}).has_value());
  QThread::msleep(1000);  // ten samples without an alarm
  EXPECT_EQ(SoundMappings(), "") << "mapped before any sound";

  Feed(50);  // 185 °F, above Level 2: the cue plays
  const std::string all = "libasound libpulse thermeon-sound-alsa thermeon-sound-pulse";
  QDeadlineTimer deadline(kWaitMs);
  while (SoundMappings() != all && !deadline.hasExpired()) QThread::msleep(50);
  EXPECT_EQ(SoundMappings(), all);
}

}  // namespace
