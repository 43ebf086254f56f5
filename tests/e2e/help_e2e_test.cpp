// Help on a real desktop, by keyboard only: the real monitor starts its
// viewer beside it, shows the topic each command asks for above the window
// that asked and beside it, and File > Exit closes the viewer with the
// monitor. A hostile help file opens at once and loads nothing; the
// viewer's notice leaves the monitor free.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "e2e/monitor_on_desktop.h"
#include "support/folder_opens.h"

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
    ASSERT_TRUE(desktop_.Activate(window, kWaitMs))
        << "window " << window << " never became active";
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

  // The window's frame on the screen: its own area (xwininfo; xdotool's
  // position is off by the border on a reparenting window manager) and the
  // window manager's border round it (_NET_FRAME_EXTENTS: left, right,
  // top, bottom).
  QRect FrameOf(unsigned long window) {
    QRect area;
    for (const QByteArray& line :
         desktop_.Run("xwininfo", {"-id", QString::number(window)}).split('\n')) {
      const QList<QByteArray> pair = line.trimmed().split(':');
      if (pair.size() != 2) continue;
      const int value = pair[1].trimmed().toInt();
      if (pair[0] == "Absolute upper-left X") area.moveLeft(value);
      if (pair[0] == "Absolute upper-left Y") area.moveTop(value);
      if (pair[0] == "Width") area.setWidth(value);
      if (pair[0] == "Height") area.setHeight(value);
    }
    const QString extents = Property(window, "_NET_FRAME_EXTENTS");
    const QStringList sides = extents.mid(extents.indexOf('=') + 1).split(',');
    if (sides.size() != 4) return area;
    return area.adjusted(-sides[0].trimmed().toInt(), -sides[2].trimmed().toInt(),
                         sides[1].trimmed().toInt(), sides[3].trimmed().toInt());
  }

  static std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
  }

  QRect Screen() {
    const QImage shot = desktop_.Screenshot();
    return QRect(QPoint(0, 0), shot.size());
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
  EXPECT_FALSE(FrameOf(contents).intersects(FrameOf(main_window)))
      << "help covers the monitor: " << Describe(FrameOf(contents)) << " over "
      << Describe(FrameOf(main_window));
  EXPECT_TRUE(Screen().contains(FrameOf(contents)));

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
  ASSERT_TRUE(WaitUntil([&] { return !FrameOf(levels).intersects(FrameOf(configure)); }))
      << "help covers the dialog that asked";
  EXPECT_TRUE(Screen().contains(FrameOf(levels))) << Describe(FrameOf(levels));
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

// The monitor and its viewer in a folder of their own, with the help file
// the test gives (none when empty), as an installation would have them.
class HelpBesideACopy : public HelpOnDesktop {
 protected:
  // The monitor starts once the test has installed it.
  void SetUp() override {
    if (!Desktop::Available()) GTEST_SKIP() << "no Xvfb on this machine";
  }
  void Start() { MonitorOnDesktopFixture::SetUp(); }

  void Install(const std::string& help) {
    const std::filesystem::path built = std::filesystem::path(THERMEON_EXECUTABLE).parent_path();
    for (const char* name : {"thermeon", "thermeon-help"}) {
      std::error_code linked;
      std::filesystem::create_hard_link(built / name, folder_.path() / name, linked);
      if (linked) std::filesystem::copy_file(built / name, folder_.path() / name);
    }
    if (!help.empty()) std::ofstream(folder_.path() / "thermeon.hlp") << help;
    executable_ = (folder_.path() / "thermeon").string();
  }

  // Answers the welcome notice, chooses Help > Contents and gives the
  // viewer's window titled `shown` (0 when none comes), and the main window.
  unsigned long AskForContents(const QString& shown, unsigned long* main_window) {
    const unsigned long welcome = desktop_.FindWindow("Welcome to Thermeon! for Windows", kWaitMs);
    if (welcome == 0) return 0;
    Type(welcome, {"Return"});
    desktop_.Run("xdotool", {"keyup", "Return"});
    *main_window = desktop_.FindWindow("Thermeon!", kWaitMs);
    if (*main_window == 0) return 0;
    Type(*main_window, {"alt+h", "c"});
    const unsigned long window = desktop_.FindWindow(shown, kWaitMs);
    if (window != 0) viewer_pid_ = PidOf(window);
    return window;
  }

  TempDir folder_;
};

// Pictures by every path, a FIFO that would hold an open for good, the
// device that never ends, a table far longer than any, a megabyte title:
// help opens at once, the pictures as their words, and nothing beside the
// programs and the help file is opened in their folder.
TEST_F(HelpBesideACopy, AHostileHelpFileOpensAtOnceAndLoadsNothing) {
  const std::filesystem::path picture = folder_.path() / "picture.png";
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(picture.string())));
  std::filesystem::copy_file(picture, folder_.path() / "bare");
  const std::filesystem::path fifo = folder_.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string help = "@topic 5 Contents\n![path](" + picture.string() + ") ![url](file://" +
                     picture.string() + ") ![bare](" + (folder_.path() / "bare").string() +
                     ") ![fifo](" + fifo.string() + ") ![zero](/dev/zero) ![](/dev/zero)\n\n" +
                     "| a | b |\n|---|---|\n";
  for (int i = 0; i < 200000; ++i) help += "| 1 | 2 |\n";
  help += "@topic 2 " + std::string(1 << 20, 'x') + "\nlevels\n";
  Install(help);
  FolderOpens opens(folder_.path());
  ASSERT_TRUE(opens.Watching());
  ASSERT_NO_FATAL_FAILURE(Start());

  unsigned long main_window = 0;
  const unsigned long contents = AskForContents("Thermeon! Help - Contents", &main_window);
  ASSERT_NE(contents, 0u) << "the viewer never showed the contents";
  // Once the viewer has painted its page, which is when pictures load.
  QThread::msleep(500);
  const std::set<std::string> opened = opens.Names();
  EXPECT_TRUE(opened.count("thermeon.hlp")) << "the viewer never read its file";
  for (const char* picture_name : {"picture.png", "bare", "fifo", "."}) {
    EXPECT_EQ(opened.count(picture_name), 0u) << picture_name << " was opened";
  }
  EXPECT_FALSE(ProcessEnded(viewer_pid_));
}

// With no help file, the viewer's notice is a window of its own: not kept
// above the monitor, not modal, and the monitor takes its menu meanwhile.
TEST_F(HelpBesideACopy, TheViewersNoticeLeavesTheMonitorFree) {
  Install("");
  ASSERT_NO_FATAL_FAILURE(Start());
  unsigned long main_window = 0;
  const unsigned long notice = AskForContents("Thermeon! Help", &main_window);
  ASSERT_NE(notice, 0u) << "no notice from the viewer";
  EXPECT_NE(OwnerOf(notice), main_window) << "the notice is kept above the monitor";
  EXPECT_FALSE(Property(notice, "_NET_WM_STATE").contains("_NET_WM_STATE_MODAL"));
  EXPECT_FALSE(FrameOf(notice).intersects(FrameOf(main_window)))
      << "the notice covers the monitor: " << Describe(FrameOf(notice)) << " over "
      << Describe(FrameOf(main_window));

  Type(main_window, {"alt+o", "c"});
  const unsigned long configure = desktop_.FindWindow("Configure", kWaitMs);
  EXPECT_NE(configure, 0u) << "the monitor did not take its menu while the notice was up";
  EXPECT_EQ(desktop_.FindWindow("Thermeon! Help", 0), notice) << "the notice went";
  if (configure != 0) Type(configure, {"Escape"});
}

}  // namespace
