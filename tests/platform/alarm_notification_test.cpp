// An alert the desktop will not bring forward becomes one desktop
// notification, sent to a notification service of the test's own on a
// private session bus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/alarm.h"
#include "core/monitor_state.h"
#include "platform/alarm_effects.h"
#include "support/dbus_daemon.h"
#include "support/fake_notification_service.h"
#include "support/scoped_env.h"
#include "support/win16/user_test.h"
#include "test_window.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"
#include "win16/mmsystem/wave/sound_driver.h"

namespace {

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

class AlarmNotificationTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    bus_ = new DbusDaemon;
    if (!bus_->Start()) return;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().c_str(), 1);
  }
  static void TearDownTestSuite() {
    QDBusConnection::disconnectFromBus("fake-notification-service");
    delete bus_;
    bus_ = nullptr;
  }

  void SetUp() override {
    if (bus_->address().empty()) GTEST_SKIP() << "no dbus-daemon to run a private session bus";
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
    // A sound output to be heard on, as the tests here are about the
    // window; an alert with none has a test of its own.
    win16::StartSoundRecording(win16::RecordingPace::kInstant);
  }
  void TearDown() override {
    StopService();
    win16::StopSoundRecording();
  }

  QDBusConnection ServiceConnection() {
    return QDBusConnection(QStringLiteral("fake-notification-service"));
  }
  void StartService() {
    auto connection = QDBusConnection::connectToBus(QString::fromStdString(bus_->address()),
                                                    "fake-notification-service");
    ASSERT_TRUE(service_.Register(connection));
  }
  void StopService() {
    auto connection = QDBusConnection(QStringLiteral("fake-notification-service"));
    if (!connection.isConnected()) return;
    service_.Unregister(connection);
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
    ASSERT_TRUE(PumpUntil([] { return win16::test::PendingAttentionFollowUps() == 0; }));
  }
  // Waits for the service to have received `count` notifications in all.
  void ExpectNotified(size_t count) {
    EXPECT_TRUE(PumpUntil([&] { return service_.notified.size() >= count; }));
    PumpFor(50);
    EXPECT_EQ(service_.notified.size(), count);
  }

  static DbusDaemon* bus_;
  TestWindows windows_;
  HWND main_ = nullptr;
  std::unique_ptr<QWidget> other_;  // another program's window, holding the focus
  FakeNotificationService service_;
};

DbusDaemon* AlarmNotificationTest::bus_ = nullptr;

TEST_F(AlarmNotificationTest, RefusedAlertsSayTheLevelAndTheTemperatureOncePerAlert) {
  StartService();
  const std::string title = win16::test::DescribeWindow(main_).title;

  Sample(152);
  ExpectNotified(1);
  ASSERT_EQ(service_.notified.size(), 1u);
  const NotifyCall& warning = service_.notified[0];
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
  const NotifyCall& alarm = service_.notified[1];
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
  EXPECT_EQ(win16::test::PendingAttentionFollowUps(), 1);
  ASSERT_TRUE(PumpUntil([] { return win16::test::PendingAttentionFollowUps() == 0; }));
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

TEST_F(AlarmNotificationTest, ASlowServiceNeverHasTwoOfOursOnTheDesktop) {
  // Answers come after the next refusal: each notice must wait for the id of
  // the last, then replace it.
  StartService();
  service_.answer_delay_ms = 900;
  Continuous = 1;
  for (int16_t t : {200, 201, 202, 203}) Sample(t);
  const QString newest =
      QString::fromUtf8("The processor is at 203 °F, at or above Level 2 (200 °F).");
  EXPECT_TRUE(PumpUntil(
      [&] { return service_.unanswered == 0 && service_.notified.back().body == newest; }));
  EXPECT_EQ(service_.most_showing, 1u);
  EXPECT_EQ(service_.showing, std::set<uint>{1});
  ASSERT_GE(service_.notified.size(), 2u);
  EXPECT_LT(service_.notified.size(), 4u) << "a notice the next one overtook was still sent";
  for (size_t i = 1; i < service_.notified.size(); ++i)
    EXPECT_EQ(service_.notified[i].replaces, 1u);
}

TEST_F(AlarmNotificationTest, ANotificationTakenBackBeforeItsIdCameIsClosedWhenItComes) {
  StartService();
  service_.answer_delay_ms = 600;
  Sample(152);
  ASSERT_TRUE(PumpUntil([&] { return service_.notified.size() == 1; }));
  ASSERT_EQ(service_.unanswered, 1);
  // The user comes to the window while the server has not answered yet.
  DesktopRefusesActivation(false);
  SetActiveWindow(main_);
  EXPECT_TRUE(PumpUntil([&] { return !service_.closed.empty(); }));
  EXPECT_EQ(service_.closed, std::vector<uint>{1});
  EXPECT_TRUE(service_.showing.empty());
}

TEST_F(AlarmNotificationTest, ClickingTheNotificationBringsTheWindowForwardAndClosesIt) {
  StartService();
  const std::string title = win16::test::DescribeWindow(main_).title;
  const struct {
    const char* name;
    QString token;  // the activation token the server gives with the click
    bool minimized;
  } kCases[] = {{"with a token", "token-for-the-click", false},
                {"without one", "", false},
                {"a minimised window", "another-token", true}};
  size_t sent = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.minimized) {
      ASSERT_TRUE(win16::test::MinimizeWindow(main_));
    }
    Sample(100);  // re-arms the alert
    Sample(152);
    ExpectNotified(++sent);
    ASSERT_EQ(service_.notified.size(), sent);
    EXPECT_EQ(service_.notified.back().actions,
              (QStringList{"default", QString::fromStdString("Show " + title)}));
    const uint id = *service_.showing.begin();
    EXPECT_FALSE(win16::test::DescribeWindow(main_).active);

    // The desktop lets the window forward for the click.
    DesktopRefusesActivation(false);
    service_.Click(ServiceConnection(), id, c.token);
    EXPECT_TRUE(PumpUntil([&] { return win16::test::DescribeWindow(main_).active; }));
    EXPECT_FALSE(win16::test::DescribeWindow(main_).minimized);
    EXPECT_TRUE(PumpUntil([&] { return service_.showing.empty(); }));
    EXPECT_EQ(service_.closed.back(), id);
    // The token was for this one activation, not for what starts later.
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));

    other_->activateWindow();
    Pump();
    DesktopRefusesActivation(true);
  }
}

TEST_F(AlarmNotificationTest, AClickOnSomeoneElsesNotificationDoesNothing) {
  StartService();
  Sample(152);
  ExpectNotified(1);
  DesktopRefusesActivation(false);
  service_.Click(ServiceConnection(), 77, "token");
  PumpFor(200);
  EXPECT_FALSE(win16::test::DescribeWindow(main_).active);
  EXPECT_TRUE(service_.closed.empty());
}

TEST_F(AlarmNotificationTest, OneTheUserDismissedIsNotSentAgainButANewReadingIs) {
  StartService();
  Continuous = 1;
  Sample(200);
  ExpectNotified(1);
  service_.Dismiss(ServiceConnection(), 1);
  PumpFor(100);
  Sample(200);
  ExpectNotified(1);
  Sample(201);
  ExpectNotified(2);
  ASSERT_EQ(service_.notified.size(), 2u);
  EXPECT_EQ(service_.notified[1].replaces, 0u) << "replaced a notification no longer there";
}

TEST_F(AlarmNotificationTest, AWindowThatGoesTakesItsNotificationWithIt) {
  StartService();
  Sample(152);
  ExpectNotified(1);
  DestroyWindow(main_);
  EXPECT_TRUE(PumpUntil([&] { return !service_.closed.empty(); }));
  EXPECT_EQ(service_.closed, std::vector<uint>{1});
}

// How often stderr said that there is no sound output.
int NoSoundLines(const std::string& said) {
  int lines = 0;
  for (size_t at = said.find("thermeon: no sound output"); at != std::string::npos;
       at = said.find("thermeon: no sound output", at + 1))
    ++lines;
  return lines;
}

TEST_F(AlarmNotificationTest, AnAlertNoSoundOutputCanGiveIsShownAndTheLossSaidOnce) {
  StartService();
  // No window comes forward: the notification is all the user gets.
  AlertLow = 0;
  AlertHigh = 0;
  // The automatic choice, with neither a sound server nor an ALSA device.
  ScopedEnv no_sound("THERMEON_SOUND", nullptr);
  ScopedEnv no_server("PULSE_SERVER", "unix:/nonexistent/thermeon-test/native");
  ScopedEnv no_alsa("ALSA_CONFIG_PATH", "/nonexistent/thermeon-test/alsa.conf");
  const QString kNoSound = QString::fromUtf8(", and there is no sound output.");
  size_t notified = 0;
  for (int16_t wave : {0, 1}) {
    SCOPED_TRACE(wave ? "wave cues" : "beeps");
    UseWaveFile = wave;
    win16::SelectSoundDriver(nullptr);
    testing::internal::CaptureStderr();
    Sample(100);  // re-arms both levels
    Sample(152);
    Sample(205);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(NoSoundLines(said), 1) << said;
    notified += 2;
    ExpectNotified(notified);
    ASSERT_EQ(service_.notified.size(), notified);
    const NotifyCall& warning = service_.notified[notified - 2];
    EXPECT_EQ(warning.summary, "Temperature at Level 1");
    EXPECT_EQ(warning.body, QString::fromUtf8("The processor is at 152 °F, at or above Level 1 "
                                              "(150 °F)") +
                                kNoSound);
    EXPECT_EQ(warning.urgency, 1);
    const NotifyCall& alarm = service_.notified[notified - 1];
    EXPECT_EQ(alarm.summary, "Temperature at Level 2");
    EXPECT_TRUE(alarm.body.endsWith(kNoSound)) << alarm.body.toStdString();
    EXPECT_EQ(alarm.urgency, 2);
    // Screen readers hear it too.
    const win16::test::AccessibleFacts facts = win16::test::DescribeClientAccessible(main_);
    ASSERT_EQ(facts.children.size(), 1u);
    EXPECT_NE(facts.children[0].description.find("no sound output"), std::string::npos);

    // An output again: the next alert is heard, and shown no more.
    win16::StartSoundRecording(win16::RecordingPace::kInstant);
    testing::internal::CaptureStderr();
    Sample(100);
    Sample(152);
    EXPECT_EQ(NoSoundLines(testing::internal::GetCapturedStderr()), 0);
    PumpFor(100);
    EXPECT_EQ(service_.notified.size(), notified);
    // A beep plays on the sound worker; no cue is loaded in this test.
    if (wave == 0) {
      EXPECT_TRUE(win16::WaitForRecordedSounds(1, std::chrono::seconds(5)))
          << "the alert was not heard";
    }
    win16::TakeRecordedSounds();
  }
}

}  // namespace
