// An alert the desktop will not bring forward becomes one desktop
// notification, sent to a notification service of the test's own on a
// private session bus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QVariantMap>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/alarm.h"
#include "core/monitor_state.h"
#include "platform/alarm_effects.h"
#include "support/temp_dir.h"
#include "test_window.h"
#include "win16/user/attention_test.h"
#include "win16/user/user_test.h"

namespace {

const char kService[] = "org.freedesktop.Notifications";
const char kPath[] = "/org/freedesktop/Notifications";

void Pump() {
  constexpr UINT kSentinel = WM_USER + 0x301;
  PostMessage(nullptr, kSentinel, 0, 0);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) && msg.message != kSentinel) DispatchMessage(&msg);
}

template <typename Done>
bool PumpUntil(Done done, int timeout_ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeout_ms) return false;
    Pump();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void PumpFor(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    Pump();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// A dbus-daemon of the test's own, with no services to start on demand.
class PrivateBus {
 public:
  bool Start() {
    const std::string config = (dir_.path() / "bus.conf").string();
    std::ofstream(config) << "<busconfig><type>session</type>"
                             "<listen>unix:dir="
                          << dir_.path().string()
                          << "</listen><auth>EXTERNAL</auth>"
                             "<policy context=\"default\"><allow send_destination=\"*\"/>"
                             "<allow receive_sender=\"*\"/>"
                             "<allow own=\"*\"/></policy></busconfig>";
    daemon_.start("dbus-daemon", {"--nofork", "--print-address=1",
                                  QString::fromStdString("--config-file=" + config)});
    if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) return false;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    return !address_.isEmpty();
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  const QString& address() const { return address_; }

 private:
  TempDir dir_;
  QProcess daemon_;
  QString address_;
};

struct Received {
  QString app_name;
  uint replaces;
  QString summary;
  QString body;
  int urgency;
  QString desktop_entry;
};

// Answers Notify as a desktop's notification server would, numbering the
// notifications from 1 and keeping the number of one it replaces.
class FakeNotificationService : public QDBusVirtualObject {
 public:
  std::vector<Received> notified;
  std::vector<uint> closed;

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QList<QVariant> args = message.arguments();
    if (message.member() == QLatin1String("Notify") && args.size() == 8) {
      const QVariantMap hints = qdbus_cast<QVariantMap>(args[6]);
      notified.push_back({args[0].toString(), args[1].toUInt(), args[3].toString(),
                          args[4].toString(), hints.value("urgency").toInt(),
                          hints.value("desktop-entry").toString()});
      const uint id = args[1].toUInt() != 0 ? args[1].toUInt() : ++last_id_;
      connection.send(message.createReply(QVariant::fromValue(id)));
      return true;
    }
    if (message.member() == QLatin1String("CloseNotification") && args.size() == 1) {
      closed.push_back(args[0].toUInt());
      connection.send(message.createReply());
      return true;
    }
    return false;
  }

 private:
  uint last_id_ = 0;
};

class AlarmNotificationTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    bus_ = new PrivateBus;
    if (!bus_->Start()) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().toLocal8Bit().constData(), 1);
  }
  static void TearDownTestSuite() {
    QDBusConnection::disconnectFromBus("fake-notification-service");
    delete bus_;
    bus_ = nullptr;
  }

  void SetUp() override {
    if (bus_->address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private session bus";
    ResetMonitorState();
    Level1 = 150;
    Level2 = 200;
    main_ = windows_.CreateMain();
    ShowWindow(main_, SW_SHOWNORMAL);
    Pump();
    other_ = std::make_unique<QWidget>();
    other_->show();
    other_->activateWindow();
    Pump();
    DesktopRefusesActivation(true);
  }
  void TearDown() override { StopService(); }

  void StartService() {
    auto connection = QDBusConnection::connectToBus(bus_->address(), "fake-notification-service");
    ASSERT_TRUE(connection.registerVirtualObject(kPath, &service_));
    ASSERT_TRUE(connection.registerService(kService));
  }
  void StopService() {
    auto connection = QDBusConnection(QStringLiteral("fake-notification-service"));
    if (!connection.isConnected()) return;
    connection.unregisterService(kService);
    connection.unregisterObject(kPath);
  }

  // A desktop that prevents focus stealing: the main window's requests to
  // come forward go unanswered and the focus stays with the other program.
  void DesktopRefusesActivation(bool refuses) {
    const std::string title = win16::test::DescribeWindow(main_).title;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != other_.get() && w->windowTitle().toStdString() == title && w->windowHandle())
        w->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, refuses);
  }

  // One sample at `temperature` through the alarm, then waits until the
  // stand-in has decided whether the window came forward.
  void Sample(int16_t temperature) {
    Temperature = temperature;
    CheckAlarms(ProgramAlarmEffects(main_));
    ASSERT_TRUE(PumpUntil([] { return win16::test::PendingAttentionChecks() == 0; }));
  }
  // Waits for the service to have received `count` notifications in all.
  void ExpectNotified(size_t count) {
    EXPECT_TRUE(PumpUntil([&] { return service_.notified.size() >= count; }));
    PumpFor(50);
    EXPECT_EQ(service_.notified.size(), count);
  }

  static PrivateBus* bus_;
  TestWindows windows_;
  HWND main_ = nullptr;
  std::unique_ptr<QWidget> other_;  // another program's window, holding the focus
  FakeNotificationService service_;
};

PrivateBus* AlarmNotificationTest::bus_ = nullptr;

TEST_F(AlarmNotificationTest, RefusedAlertsSayTheLevelAndTheTemperatureOncePerAlert) {
  StartService();
  const std::string title = win16::test::DescribeWindow(main_).title;

  Sample(152);
  ExpectNotified(1);
  ASSERT_EQ(service_.notified.size(), 1u);
  const Received& warning = service_.notified[0];
  EXPECT_EQ(warning.summary, "Temperature at Level 1");
  EXPECT_EQ(warning.body,
            QString::fromUtf8("The processor is at 152 °F, at or above Level 1 (150 °F)."));
  EXPECT_EQ(warning.urgency, 1);
  EXPECT_EQ(warning.replaces, 0u);
  EXPECT_EQ(warning.app_name.toStdString(), title);
  EXPECT_EQ(warning.desktop_entry, "org.thermeon.Thermeon");
  EXPECT_FALSE(win16::test::DescribeWindow(main_).active);

  // The warning stays on the desktop until replaced by the alarm.
  Sample(205);
  ExpectNotified(2);
  ASSERT_EQ(service_.notified.size(), 2u);
  const Received& alarm = service_.notified[1];
  EXPECT_EQ(alarm.summary, "Temperature at Level 2");
  EXPECT_EQ(alarm.body,
            QString::fromUtf8("The processor is at 205 °F, at or above Level 2 (200 °F)."));
  EXPECT_EQ(alarm.urgency, 2);
  EXPECT_EQ(alarm.replaces, 1u);
}

TEST_F(AlarmNotificationTest, ARepeatedAlarmSaysNothingNewUntilTheTemperatureChanges) {
  StartService();
  Continuous = 1;
  for (int i = 0; i < 3; ++i) Sample(200);
  ExpectNotified(1);
  Sample(201);
  ExpectNotified(2);
  ASSERT_EQ(service_.notified.size(), 2u);
  EXPECT_EQ(service_.notified[1].body,
            QString::fromUtf8("The processor is at 201 °F, at or above Level 2 (200 °F)."));
  EXPECT_EQ(service_.notified[1].replaces, 1u);
}

TEST_F(AlarmNotificationTest, SamplesFasterThanTheDesktopShareOneFollowUpWithTheNewestNotice) {
  StartService();
  Continuous = 1;
  // Three samples inside one follow-up's wait, each a new temperature.
  for (int16_t t : {200, 201, 202}) {
    Temperature = t;
    CheckAlarms(ProgramAlarmEffects(main_));
  }
  EXPECT_EQ(win16::test::PendingAttentionChecks(), 1);
  ASSERT_TRUE(PumpUntil([] { return win16::test::PendingAttentionChecks() == 0; }));
  ExpectNotified(1);
  ASSERT_EQ(service_.notified.size(), 1u);
  EXPECT_EQ(service_.notified[0].body,
            QString::fromUtf8("The processor is at 202 °F, at or above Level 2 (200 °F)."));
}

TEST_F(AlarmNotificationTest, AWindowBroughtForwardNeedsNoNotification) {
  StartService();
  DesktopRefusesActivation(false);
  Sample(152);
  EXPECT_TRUE(win16::test::DescribeWindow(main_).active);
  // A refused alert afterwards is the first thing the service hears.
  other_->activateWindow();
  Pump();
  DesktopRefusesActivation(true);
  Sample(205);
  ExpectNotified(1);
  ASSERT_EQ(service_.notified.size(), 1u);
  EXPECT_EQ(service_.notified[0].summary, "Temperature at Level 2");
}

TEST_F(AlarmNotificationTest, NoServiceNoNotificationAndTheNextAlertTriesAgain) {
  Sample(152);
  PumpFor(200);  // the bus's refusal comes back
  StartService();
  EXPECT_TRUE(service_.notified.empty());

  // Same level and temperature after re-arming: not taken as already shown.
  Sample(100);
  Sample(152);
  ExpectNotified(1);
  ASSERT_EQ(service_.notified.size(), 1u);
  EXPECT_EQ(service_.notified[0].replaces, 0u);
}

TEST_F(AlarmNotificationTest, ComingToTheWindowTakesTheNotificationBack) {
  StartService();
  Sample(152);
  ExpectNotified(1);

  DesktopRefusesActivation(false);
  SetActiveWindow(main_);
  EXPECT_TRUE(PumpUntil([&] { return !service_.closed.empty(); }));
  EXPECT_EQ(service_.closed, std::vector<uint>{1});

  // The same alert again, after re-arming, is news again.
  other_->activateWindow();
  Pump();
  DesktopRefusesActivation(true);
  Sample(100);
  Sample(152);
  ExpectNotified(2);
  ASSERT_EQ(service_.notified.size(), 2u);
  EXPECT_EQ(service_.notified[1].replaces, 0u);
}

}  // namespace
