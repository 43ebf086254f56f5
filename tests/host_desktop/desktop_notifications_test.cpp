// The notification service's link to the session bus, against buses of the
// test's own: one that stopped answering holds nothing up, and is used as
// soon as it answers again.
#include "host_desktop/desktop_notifications.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "support/dbus_daemon.h"
#include "support/fake_notification_service.h"
#include "win16/application.h"

namespace {

// Sends a desktop notice over a private session bus that is stopped and then continued. The fake
// notification service lives in this same process on its own connection, so sender and service
// both need the event loop to turn. RunUntil turns it until the awaited answer is in, and gives up
// with false after 5 seconds.
bool RunUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 5000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

TEST(DesktopNotifications, ABusThatDoesNotAnswerHoldsNothingUpAndIsUsedOnceItDoes) {
  win16::EnsureApplication();
  DbusDaemon bus;
  ASSERT_TRUE(bus.Start()) << "no dbus-daemon to run a private session bus";
  FakeNotificationService service;
  QDBusConnection service_connection =
      QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "service");
  ASSERT_TRUE(service.Register(service_connection));
  // The session bus is looked up through this variable, so it must name the private daemon before
  // the first notice goes out.
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  const host_desktop::DesktopNotice notice{"Thermeon!", "Temperature at Level 2", "hot", true, ""};

  bus.Stop();
  std::optional<uint32_t> answer;
  host_desktop::SendDesktopNotice(notice, 0, [&](uint32_t id) { answer = id; });
  EXPECT_FALSE(answer.has_value()) << "the bus was waited on";
  bool ran_meanwhile = false;
  // Queued behind nothing but the event loop: it notes true only if the loop got to it before the
  // answer came.
  QTimer::singleShot(0, [&] { ran_meanwhile = !answer.has_value(); });
  ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(ran_meanwhile);
  EXPECT_EQ(*answer, 0u) << "nothing can have shown it";
  EXPECT_TRUE(service.notified.empty());

  bus.Continue();
  answer.reset();
  host_desktop::SendDesktopNotice(notice, 0, [&](uint32_t id) { answer = id; });
  ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, 1u);
  // One notice, not two: the first, already answered with 0, is not delivered late.
  ASSERT_EQ(service.notified.size(), 1u);
  EXPECT_EQ(service.notified[0].summary, "Temperature at Level 2");
  service.Unregister(service_connection);
  QDBusConnection::disconnectFromBus("service");
}

}  // namespace
