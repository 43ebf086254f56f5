// Help on a real desktop, by keyboard only: the real monitor starts its
// viewer beside it, shows the topic each command asks for above the window
// that asked, and File > Exit closes the viewer with the monitor.
#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <functional>

#include <gtest/gtest.h>

#include "e2e/monitor_on_desktop.h"

namespace {

class HelpOnDesktop : public MonitorOnDesktopFixture {
 protected:
  void TearDown() override {
    MonitorOnDesktopFixture::TearDown();
    // A viewer left behind by a failed test: it is not our child.
    if (viewer_pid_ > 0) kill(viewer_pid_, SIGKILL);
  }

  // Makes `window` the active one and types `keys` into it.
  void Type(unsigned long window, const QStringList& keys) {
    desktop_.Run("xdotool", {"windowactivate", "--sync", QString::number(window)});
    for (const QString& key : keys) {
      desktop_.Run("xdotool", {"key", "--clearmodifiers", key});
      QThread::msleep(100);
    }
  }

  QString Property(unsigned long window, const char* name) {
    return QString::fromUtf8(desktop_.Run("xprop", {"-id", QString::number(window), name}));
  }

  // The window `window` is kept above, from its WM_TRANSIENT_FOR.
  unsigned long OwnerOf(unsigned long window) {
    const QString text = Property(window, "WM_TRANSIENT_FOR");
    const int hash = text.indexOf("# ");
    return hash < 0 ? 0 : text.mid(hash + 2).trimmed().toULong(nullptr, 16);
  }

  int PidOf(unsigned long window) {
    return desktop_.Run("xdotool", {"getwindowpid", QString::number(window)}).trimmed().toInt();
  }

  bool WaitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(kWaitMs);
    while (!done()) {
      if (deadline.hasExpired()) return false;
      QThread::msleep(100);
    }
    return true;
  }

  int viewer_pid_ = 0;
};

bool ProcessEnded(int pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  const int close = line.lastIndexOf(')');
  return close >= 0 && line.mid(close + 2, 1) == "Z";
}

TEST_F(HelpOnDesktop, ContentsAndTheConfigureDialogsHelpThenExitClosesIt) {
  const unsigned long welcome = desktop_.FindWindow("Welcome to Thermeon! for Windows", kWaitMs);
  ASSERT_NE(welcome, 0u) << "no welcome notice";
  Type(welcome, {"Return"});
  const unsigned long main_window = desktop_.FindWindow("Thermeon!", kWaitMs);
  ASSERT_NE(main_window, 0u) << "no window titled Thermeon!";

  // Help > Contents.
  Type(main_window, {"alt+h", "c"});
  const unsigned long contents = desktop_.FindWindow("Thermeon! Help - Contents", kWaitMs);
  ASSERT_NE(contents, 0u) << "the viewer never showed the contents";
  viewer_pid_ = PidOf(contents);
  EXPECT_GT(viewer_pid_, 0);
  EXPECT_EQ(OwnerOf(contents), main_window) << "help stays above the main window";

  // Options > Configuration..., then the dialog's Help button (OK has the
  // focus; the tab order is OK, Cancel, Help).
  Type(main_window, {"alt+o", "c"});
  const unsigned long configure = desktop_.FindWindow("Configure", kWaitMs);
  ASSERT_NE(configure, 0u) << "no Configure dialog";
  Type(configure, {"Tab", "Tab", "space"});
  const unsigned long levels = desktop_.FindWindow("Thermeon! Help - Temperature levels", kWaitMs);
  ASSERT_NE(levels, 0u) << "the viewer never showed the levels topic";
  EXPECT_EQ(PidOf(levels), viewer_pid_) << "the running viewer was reused";
  EXPECT_EQ(OwnerOf(levels), configure) << "help stays above the dialog that asked";
  Type(configure, {"Escape"});
  ASSERT_TRUE(WaitUntil([&] { return desktop_.FindWindow("Configure", 0) == 0; }));

  // File > Exit tells the viewer and ends the monitor.
  Type(main_window, {"alt+f", "e"});
  ASSERT_TRUE(monitor_.waitForFinished(kWaitMs)) << "the monitor did not end on File > Exit";
  EXPECT_EQ(monitor_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(monitor_.exitCode(), 0);
  EXPECT_TRUE(WaitUntil([&] { return ProcessEnded(viewer_pid_); })) << "the viewer stayed";
  EXPECT_EQ(desktop_.FindWindow("Thermeon! Help - Temperature levels", 0), 0u);
}

}  // namespace

// Closing the monitor from its system menu does not tell the viewer: the
// help the user opened stays open.
TEST_F(HelpOnDesktop, ClosingTheMonitorLeavesOpenHelpOpen) {
  const unsigned long welcome = desktop_.FindWindow("Welcome to Thermeon! for Windows", kWaitMs);
  ASSERT_NE(welcome, 0u) << "no welcome notice";
  Type(welcome, {"Return"});
  const unsigned long main_window = desktop_.FindWindow("Thermeon!", kWaitMs);
  ASSERT_NE(main_window, 0u);
  Type(main_window, {"alt+h", "c"});
  const unsigned long contents = desktop_.FindWindow("Thermeon! Help - Contents", kWaitMs);
  ASSERT_NE(contents, 0u);
  viewer_pid_ = PidOf(contents);

  Type(main_window, {"alt+F4"});
  ASSERT_TRUE(monitor_.waitForFinished(kWaitMs)) << "the monitor did not end when closed";
  EXPECT_EQ(monitor_.exitCode(), 0);
  QThread::msleep(500);
  EXPECT_FALSE(ProcessEnded(viewer_pid_));
  EXPECT_EQ(desktop_.FindWindow("Thermeon! Help - Contents", 0), contents);
}
