// A desktop's notification server of the test's own, to register on a
// private bus (dbus_daemon.h): it numbers notifications from 1, keeps the
// number of one it replaces, answers after `answer_delay_ms` (a slow
// server), and can click or dismiss one as the user would.
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>
#include <set>
#include <vector>

// One Notify call as the server received it.
struct NotifyCall {
  QString app_name;
  uint replaces;
  QString summary;
  QString body;
  int urgency;
  QString desktop_entry;
  QStringList actions;
};

// Keeps count of what is on the desktop: a notification shows when Notify
// arrives, whatever the answer's delay.
class FakeNotificationService : public QDBusVirtualObject {
 public:
  static constexpr char kService[] = "org.freedesktop.Notifications";
  static constexpr char kPath[] = "/org/freedesktop/Notifications";

  bool Register(QDBusConnection& connection) {
    return connection.registerVirtualObject(kPath, this) && connection.registerService(kService);
  }
  void Unregister(QDBusConnection& connection) {
    connection.unregisterService(kService);
    connection.unregisterObject(kPath);
  }

  std::vector<NotifyCall> notified;
  std::vector<uint> closed;
  std::set<uint> showing;   // on the desktop now
  size_t most_showing = 0;  // the most there ever were at once
  int answer_delay_ms = 0;
  int unanswered = 0;  // Notify calls not answered yet

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QList<QVariant> args = message.arguments();
    if (message.member() == QLatin1String("Notify") && args.size() == 8) {
      const QVariantMap hints = qdbus_cast<QVariantMap>(args[6]);
      notified.push_back({args[0].toString(), args[1].toUInt(), args[3].toString(),
                          args[4].toString(), hints.value("urgency").toInt(),
                          hints.value("desktop-entry").toString(), args[5].toStringList()});
      const uint replaces = args[1].toUInt();
      const uint id = showing.count(replaces) != 0 ? replaces : ++last_id_;
      showing.insert(id);
      most_showing = std::max(most_showing, showing.size());
      message.setDelayedReply(true);
      ++unanswered;
      QTimer::singleShot(answer_delay_ms,
                         [this, connection, reply = message.createReply(QVariant::fromValue(id))] {
                           --unanswered;
                           connection.send(reply);
                         });
      return true;
    }
    if (message.member() == QLatin1String("CloseNotification") && args.size() == 1) {
      closed.push_back(args[0].toUInt());
      showing.erase(args[0].toUInt());
      connection.send(message.createReply());
      return true;
    }
    return false;
  }

  // The user clicks notification `id`, as a server tells it: the activation
  // token first where it gives one, then the default action.
  void Click(const QDBusConnection& connection, uint id, const QString& token) {
    auto signal = [&](const char* name) {
      return QDBusMessage::createSignal(kPath, "org.freedesktop.Notifications", name);
    };
    if (!token.isEmpty()) connection.send(signal("ActivationToken") << id << token);
    connection.send(signal("ActionInvoked") << id << QStringLiteral("default"));
  }
  // The user dismisses notification `id`.
  void Dismiss(const QDBusConnection& connection, uint id) {
    showing.erase(id);
    connection.send(
        QDBusMessage::createSignal(kPath, "org.freedesktop.Notifications", "NotificationClosed")
        << id << 2u);
  }

 private:
  uint last_id_ = 0;
};
