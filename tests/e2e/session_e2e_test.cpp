// The real monitor and its help viewer in a broken session: a session bus
// that accepts connections and never answers or stops answering part of the
// way through a client's start, no session bus at all with a
// dbus-launch on the PATH, and an X server that stops answering while the
// monitor connects. Each comes up (or ends on a signal) all the same.
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "e2e/monitor_on_desktop.h"
#include "shell/monitor_process.h"
#include "support/dbus_daemon.h"
#include "support/fake_notification_service.h"
#include "support/stalling_bus.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWelcomeCaption = "Welcome to Thermeon! for Windows";
constexpr const char* kContentsCaption = "Thermeon! Help - Contents";

const fs::path kProgramDir = fs::path(THERMEON_EXECUTABLE).parent_path();

class BrokenSessionOnDesktop : public MonitorOnDesktopFixture {
 protected:
  // Answers the welcome notice, as the monitor shows it before its window.
  void AnswerWelcome() {
    const unsigned long welcome = desktop_.FindWindow(kWelcomeCaption, kWaitMs);
    ASSERT_NE(welcome, 0u) << "no welcome notice";
    ASSERT_TRUE(desktop_.Activate(welcome, kWaitMs));
    desktop_.Run("xdotool", {"key", "Return"});
    desktop_.Run("xdotool", {"keyup", "Return"});
  }

  // The help viewer started by hand on the help file, in the monitor's
  // environment; its contents window shows.
  void StartViewer() {
    QProcessEnvironment env = monitor_.processEnvironment();
    viewer_.setProcessEnvironment(env);
    viewer_.setProcessChannelMode(QProcess::ForwardedChannels);
    viewer_.start(QString::fromStdString((kProgramDir / "thermeon-help").string()),
                  {QString::fromStdString((kProgramDir / "thermeon.hlp").string())});
    ASSERT_TRUE(viewer_.waitForStarted(kWaitMs));
    ASSERT_NE(desktop_.FindWindow(kContentsCaption, kWaitMs), 0u) << "the viewer showed nothing";
  }

  // Ends the monitor, and the viewer where one was started, with SIGTERM.
  void ExpectBothEndOnSigterm() {
    if (viewer_.state() != QProcess::NotRunning) {
      viewer_.terminate();
      EXPECT_TRUE(viewer_.waitForFinished(kWaitMs)) << "the viewer did not end on SIGTERM";
    }
    monitor_.terminate();
    ASSERT_TRUE(monitor_.waitForFinished(kWaitMs)) << "the monitor did not end on SIGTERM";
    EXPECT_EQ(monitor_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(monitor_.exitCode(), 0);
  }

  // The joystick is open (the fixture waited for it), so the window with
  // its menu bar exists; its notice and the window itself show, the monitor
  // monitors, the viewer shows its contents, and both end on SIGTERM.
  void ComeUpAndEndOnASignal() {
    AnswerWelcome();
    ASSERT_NE(desktop_.FindWindow("Thermeon!", kWaitMs), 0u) << "no window titled Thermeon!";
    Feed(500);
    EXPECT_TRUE(WaitForReadout({0, 7, 7}).has_value()) << "the monitor does not monitor";
    StartViewer();
    ExpectBothEndOnSigterm();
  }

  void TearDown() override {
    if (viewer_.state() != QProcess::NotRunning) {
      viewer_.kill();
      viewer_.waitForFinished(3000);
    }
    MonitorOnDesktopFixture::TearDown();
  }

  QProcess viewer_;
};

class HungSessionBus : public BrokenSessionOnDesktop {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Start()) << "no dbus-daemon to run a private session bus";
    bus_.Stop();
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus_.address()));
    BrokenSessionOnDesktop::SetUp();
  }
  DbusDaemon bus_;
};

TEST_F(HungSessionBus, TheMonitorAndTheViewerComeUpAndEndOnASignal) { ComeUpAndEndOnASignal(); }

// A bus that stops answering part of the way through a client's start:
// wherever it stops, nothing of either program waits on it.
class StalledSessionBus : public BrokenSessionOnDesktop,
                          public testing::WithParamInterface<StallingBus::Stall> {
 protected:
  void SetUp() override {
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus_.address()));
    BrokenSessionOnDesktop::SetUp();
  }
  StallingBus bus_{GetParam()};
};

TEST_P(StalledSessionBus, TheMonitorAndTheViewerComeUpAndEndOnASignal) { ComeUpAndEndOnASignal(); }

INSTANTIATE_TEST_SUITE_P(Everywhere, StalledSessionBus,
                         testing::Values(StallingBus::Stall::kBeforeConnecting,
                                         StallingBus::Stall::kBeforeHandshake,
                                         StallingBus::Stall::kAfterFirstAnswer,
                                         StallingBus::Stall::kAfterHello),
                         [](const testing::TestParamInfo<StallingBus::Stall>& info) {
                           switch (info.param) {
                             case StallingBus::Stall::kBeforeConnecting:
                               return "BeforeItAcceptsTheConnection";
                             case StallingBus::Stall::kBeforeHandshake:
                               return "BeforeTheHandshake";
                             case StallingBus::Stall::kAfterFirstAnswer:
                               return "AfterItsFirstAnswer";
                             case StallingBus::Stall::kAfterHello:
                               return "AfterHello";
                           }
                           return "";
                         });

class NoSessionBus : public BrokenSessionOnDesktop {
 protected:
  void SetUp() override {
    if (fs::exists("/usr/bin/dbus-launch"))
      GTEST_SKIP() << "D-Bus runs /usr/bin/dbus-launch, not one from the PATH";
    // A dbus-launch that only says it was run. The test's own environment
    // names no session bus (support/test_main.cpp).
    const fs::path bin = home_.path() / "bin";
    fs::create_directory(bin);
    std::ofstream(bin / "dbus-launch")
        << "#!/bin/sh\necho \"$@\" >> '" << launched_.string() << "'\nexit 1\n";
    fs::permissions(bin / "dbus-launch", fs::perms::owner_all);
    environment_.insert("PATH", QString::fromStdString(bin.string()) + ":" + qgetenv("PATH"));
    BrokenSessionOnDesktop::SetUp();
  }
  void TearDown() override {
    // Not our child: the monitor started it.
    if (started_viewer_ > 0) kill(started_viewer_, SIGKILL);
    BrokenSessionOnDesktop::TearDown();
  }
  fs::path launched_ = home_.path() / "dbus-launch-was-run";
  int started_viewer_ = 0;
};

TEST_F(NoSessionBus, NeitherProgramStartsOne) {
  ASSERT_FALSE(monitor_.processEnvironment().contains("DBUS_SESSION_BUS_ADDRESS"));
  AnswerWelcome();
  const unsigned long window = desktop_.FindWindow("Thermeon!", kWaitMs);
  ASSERT_NE(window, 0u) << "no window titled Thermeon!";
  // The viewer as the monitor starts it, and as a user does.
  ASSERT_TRUE(desktop_.Activate(window, kWaitMs));
  desktop_.Run("xdotool", {"key", "--clearmodifiers", "alt+h", "c"});
  const unsigned long contents = desktop_.FindWindow(kContentsCaption, kWaitMs);
  ASSERT_NE(contents, 0u) << "the viewer never showed the contents";
  started_viewer_ =
      desktop_.Run("xdotool", {"getwindowpid", QString::number(contents)}).trimmed().toInt();
  StartViewer();
  EXPECT_FALSE(fs::exists(launched_))
      << "dbus-launch was run with: " << std::ifstream(launched_).rdbuf();
  ExpectBothEndOnSigterm();
}

// The alarm's notification clicked on a real desktop: the monitor, minimised
// so that the alarm can only ask for attention and send its notification,
// comes back and forward, with the click's startup id on its window, and
// the notification goes. The notification service is the test's own, on
// the monitor's session bus.
class NotificationOnDesktop : public BrokenSessionOnDesktop {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "e2e_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) new QCoreApplication(argc, argv);
    ASSERT_TRUE(bus_.Start()) << "no dbus-daemon to run a private session bus";
    service_connection_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QString::fromStdString(bus_.address()), kConnection));
    ASSERT_TRUE(service_.Register(*service_connection_));
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(bus_.address()));
    WriteSettings(
        "[Temperature]\nLevel 1=60\nLevel 2=70\n"
        "[Settings]\nContinuous=1\nInterrupt Level 2=1\n");
    sound_ = "null";
    BrokenSessionOnDesktop::SetUp();
  }
  void TearDown() override {
    BrokenSessionOnDesktop::TearDown();
    if (service_connection_ != nullptr) service_.Unregister(*service_connection_);
    service_connection_.reset();
    QDBusConnection::disconnectFromBus(kConnection);
  }

  // Runs the service (Qt's events) until `done`.
  bool ServeUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(kWaitMs);
    while (!done()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
  }

  QString Property(unsigned long window, const char* name) {
    return QString::fromUtf8(desktop_.Run("xprop", {"-id", QString::number(window), name}));
  }

  static constexpr const char* kConnection = "e2e-notification-service";
  DbusDaemon bus_;
  FakeNotificationService service_;
  std::unique_ptr<QDBusConnection> service_connection_;
};

TEST_F(NotificationOnDesktop, ClickingItRestoresTheWindowWithTheClicksStartupId) {
  AnswerWelcome();
  const unsigned long window = desktop_.FindWindow("Thermeon!", kWaitMs);
  ASSERT_NE(window, 0u) << "no window titled Thermeon!";
  desktop_.Run("xdotool", {"windowminimize", "--sync", QString::number(window)});
  ASSERT_TRUE(ServeUntil([&] { return Property(window, "WM_STATE").contains("Iconic"); }));

  Feed(500);  // 77 °F, above Level 2: the alarm asks for the window at every poll
  ASSERT_TRUE(ServeUntil([&] { return !service_.showing.empty(); })) << "no notification";
  const uint id = *service_.showing.begin();
  // An X11 service's token is a startup notification id, dated by its
  // "_TIME" part.
  const QString token = QStringLiteral("thermeon-e2e-click_TIME2147483647");
  service_.Click(*service_connection_, id, token);

  EXPECT_TRUE(ServeUntil([&] { return service_.showing.empty(); })) << "the notification stayed";
  EXPECT_TRUE(ServeUntil([&] { return !Property(window, "WM_STATE").contains("Iconic"); }))
      << "the window stayed minimised";
  EXPECT_TRUE(ServeUntil([&] {
    return desktop_.Run("xdotool", {"getactivewindow"}).trimmed().toULong() == window;
  })) << "the window did not come forward";
  EXPECT_TRUE(Property(window, "_NET_STARTUP_ID").contains(token))
      << Property(window, "_NET_STARTUP_ID").toStdString();
  ExpectBothEndOnSigterm();
}

// A stopped X server takes the connection and never answers it: Qt waits
// inside its start-up, far from the loop where a close happens. The signal
// ends the monitor all the same, once the close is overdue.
TEST(StoppedXServer, ASignalStillEndsTheMonitorThatWaitsOnIt) {
  if (!Desktop::Available()) GTEST_SKIP() << "no Xvfb on this machine";
  Desktop desktop;
  QString error;
  ASSERT_TRUE(desktop.Start(&error)) << error.toStdString();
  TempDir home;
  MonitorOptions options;
  const QProcessEnvironment env = desktop.Environment();
  for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM"})
    options.env[name] = env.value(name).toStdString();
  options.env["THERMEON_JOYSTICK"] = "sim";
  options.env["XDG_RUNTIME_DIR"] = home.path().string();
  options.env["XDG_CONFIG_HOME"] = (home.path() / "config").string();
  desktop.PauseServer(true);
  MonitorProcess monitor;
  ASSERT_TRUE(monitor.Start(options));
  // Once Qt's X11 platform is loaded the connection is being made.
  const std::string maps = "/proc/" + std::to_string(monitor.pid()) + "/maps";
  QDeadlineTimer deadline(kWaitMs);
  while (ReadWholeFile(maps).find("libQt6XcbQpa") == std::string::npos) {
    ASSERT_FALSE(deadline.hasExpired()) << "the monitor never loaded Qt's X11 platform";
    ASSERT_TRUE(monitor.Running());
    QThread::msleep(10);
  }
  monitor.Signal(SIGTERM);
  const auto ended = monitor.WaitForExit(kWaitMs);
  desktop.PauseServer(false);
  ASSERT_TRUE(ended.has_value()) << "SIGTERM did not end a monitor held by its X server";
  EXPECT_EQ(ended->signal, SIGTERM);
}

}  // namespace
