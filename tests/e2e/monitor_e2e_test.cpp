// The real executable on a real (virtual) X desktop: positions written to a
// joystick FIFO come out as digits in the panel's well, and the window
// closes like any other.
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QThread>
#include <array>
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

}  // namespace
