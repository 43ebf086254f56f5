/*
 * Starts the monitor executable on a virtual X desktop, drives it with joystick events and
 * keystrokes, and reads the result back from screenshots. SetUp needs the desktop first, then the
 * FIFO, then the process, and ends only once the monitor has the FIFO open. After that, readings
 * go in through the FIFO, keys go in through xdotool, and the waiting helpers poll the screen
 * until a deadline.
 */
#include "e2e/monitor_on_desktop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <cstdio>
#include <fstream>

#include "display/art_files.h"
#include "e2e/joystick_fifo.h"

// Tries each pixel, row by row, as the panel's origin. The first digit's glyph is tested before
// all three cells are read. The point returned is that origin, not the digit's own corner, which
// lies kCellLeft[0] and kCellTop further in.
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

void MonitorOnDesktopFixture::SetUp() {
  if (!Desktop::Available()) GTEST_SKIP() << "no Xvfb on this machine";
  QString error;
  ASSERT_TRUE(desktop_.Start(&error)) << error.toStdString();
  OnDesktopUp();
  // A fatal assertion or skip inside OnDesktopUp returns only from that call, so it has to be
  // checked here.
  if (HasFatalFailure() || IsSkipped()) return;
  fifo_ = (home_.path() / "js0").string();
  ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);

  QProcessEnvironment env = desktop_.Environment();
  env.insert("THERMEON_JOYSTICK", QString::fromStdString(fifo_));
  env.insert("HOME", QString::fromStdString(home_.path().string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((home_.path() / "config").string()));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(home_.path().string()));
  if (!sound_.isEmpty()) env.insert("THERMEON_SOUND", sound_);
  if (!sound_log_.empty()) env.insert("THERMEON_SOUND_LOG", QString::fromStdString(sound_log_));
  // Applied after the settings above, so a test's own variables win; removals come last and win
  // over both.
  env.insert(environment_);
  for (const QString& name : unset_environment_) env.remove(name);
  monitor_.setProcessEnvironment(env);
  monitor_.setProcessChannelMode(QProcess::ForwardedChannels);
  monitor_.start(QString::fromStdString(executable_), {});
  ASSERT_TRUE(monitor_.waitForStarted(kWaitMs));
  // A non-blocking open for writing fails with ENXIO until the FIFO has a reader, so success shows
  // that the monitor has opened it.
  writer_ = OpenJoystickFifoWhenRead(fifo_, kWaitMs);
  ASSERT_GE(writer_, 0) << "the monitor never opened its joystick";
}

void MonitorOnDesktopFixture::TypeInto(const QString& title, const QStringList& keys) {
  const unsigned long window = desktop_.FindWindow(title, kWaitMs);
  ASSERT_NE(window, 0u) << "no window titled " << title.toStdString();
  ASSERT_TRUE(desktop_.Activate(window, kWaitMs)) << title.toStdString() << " never became active";
  for (const QString& key : keys) {
    desktop_.Run("xdotool", {"key", "--delay", "60", key});
  }
}

// Also true when no such window exists. Each attempt looks the window up afresh and allows a third
// of kWaitMs for it to go.
bool MonitorOnDesktopFixture::CloseWithAltF4(const QString& title) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const unsigned long window = desktop_.FindWindow(title, 0);
    if (window == 0) return true;
    if (!desktop_.Activate(window, kWaitMs)) continue;
    desktop_.Run("xdotool", {"key", "alt+F4"});
    if (WaitGone(title, kWaitMs / 3)) return true;
  }
  return false;
}

bool MonitorOnDesktopFixture::WaitGone(const QString& title, int timeout_ms) {
  QDeadlineTimer deadline(timeout_ms);
  while (!deadline.hasExpired()) {
    if (desktop_.FindWindow(title, 0) == 0) return true;
    QThread::msleep(100);
  }
  return false;
}

std::filesystem::path MonitorOnDesktopFixture::SettingsPath() const {
  return home_.path() / "config" / "thermeon" / "alarm.ini";
}

// Replaces the whole file, creating its directory first, so it also works before SetUp has started
// the monitor.
void MonitorOnDesktopFixture::WriteSettings(const std::string& text) const {
  std::filesystem::create_directories(SettingsPath().parent_path());
  std::ofstream(SettingsPath()) << text;
}

void MonitorOnDesktopFixture::TearDown() {
  if (writer_ >= 0) close(writer_);
  // What a failed test saw, for a failure that only a loaded machine shows:
  // the windows on the screen and where each of the monitor's threads was.
  if (HasFailure() && monitor_.state() != QProcess::NotRunning) {
    std::fprintf(stderr, "the desktop's windows:\n%s\n",
                 desktop_.Run("xwininfo", {"-root", "-tree"}).constData());
    if (!QStandardPaths::findExecutable("gdb").isEmpty()) {
      QProcess gdb;
      gdb.setProcessChannelMode(QProcess::MergedChannels);
      gdb.start("gdb", {"-p", QString::number(monitor_.processId()), "-batch", "-nx", "-ex",
                        "thread apply all bt 30"});
      // Bounded, so a stuck debugger cannot hang the teardown.
      if (gdb.waitForFinished(20000))
        std::fprintf(stderr, "the monitor's threads:\n%s\n", gdb.readAll().constData());
    }
  }
  if (monitor_.state() != QProcess::NotRunning) {
    monitor_.kill();
    monitor_.waitForFinished(3000);
  }
}

void MonitorOnDesktopFixture::Feed(int reading) {
  const js_event event = AxisEventFor(reading);
  // The event is far smaller than PIPE_BUF, so it is written whole or not at all. Reading 500 goes
  // out as 500 * 64 + 32 - 32768 = -736.
  ASSERT_EQ(write(writer_, &event, sizeof event), static_cast<ssize_t>(sizeof event));
}

// Looks at least once, and matches digits already on the screen. `shot` is set only on success, to
// the very image the origin was found in.
std::optional<QPoint> MonitorOnDesktopFixture::WaitForReadout(const std::array<int, 3>& digits,
                                                              QImage* shot) {
  QDeadlineTimer deadline(kWaitMs);
  do {
    const QImage screen = desktop_.Screenshot();
    if (auto origin = FindReadout(screen, digits)) {
      if (shot != nullptr) *shot = screen;
      return origin;
    }
    QThread::msleep(100);
  } while (!deadline.hasExpired());
  return std::nullopt;
}
