/*
 * Sends and closes desktop notifications over D-Bus without waiting for the service's reply. Both
 * operations go through Connect, which reuses one named connection and opens it again when it has
 * dropped. The id the service gives comes back through `done`, and the caller passes it in later
 * to replace or close that notification.
 */
#include "win16/user/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdlib>

namespace win16 {

namespace {

const char kConnectionName[] = "win16-desktop-notifications";
const char kService[] = "org.freedesktop.Notifications";
const char kPath[] = "/org/freedesktop/Notifications";
const char kInterface[] = "org.freedesktop.Notifications";

// The session bus named by the environment, or the per-user bus where the
// session manager puts one. Never a bus started on demand: a program that
// finds no bus sends nothing.
QString SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return QString::fromLocal8Bit(address);
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    const QString socket = QString::fromLocal8Bit(runtime) + QStringLiteral("/bus");
    // With XDG_RUNTIME_DIR=/run/user/1000 the result is unix:path=/run/user/1000/bus, provided
    // that path exists and is not a directory.
    if (!QFileInfo(socket).isDir() && QFileInfo::exists(socket))
      return QStringLiteral("unix:path=") + socket;
  }
  return {};
}

// Connected once and kept; made again after the bus went away.
bool Connect(QDBusConnection* bus) {
  *bus = QDBusConnection(QString::fromLatin1(kConnectionName));
  if (bus->isConnected()) return true;
  // Qt keeps a dropped connection under its name, and connectToBus would hand the dead one back;
  // the name has to be freed first.
  QDBusConnection::disconnectFromBus(QString::fromLatin1(kConnectionName));
  const QString address = SessionBusAddress();
  if (address.isEmpty()) return false;
  *bus = QDBusConnection::connectToBus(address, QString::fromLatin1(kConnectionName));
  return bus->isConnected();
}

QDBusMessage Call(const char* method) {
  return QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                        QString::fromLatin1(kInterface),
                                        QString::fromLatin1(method));
}

}  // namespace

void SendDesktopNotice(const DesktopNotice& notice, uint32_t replaces,
                       std::function<void(uint32_t id)> done) {
  QDBusConnection bus(QString{});
  if (!Connect(&bus)) {
    // Runs before SendDesktopNotice returns, unlike the answer from the bus, so the caller's own
    // state must be ready before the call.
    done(0);
    return;
  }
  // The menu entry gives the desktop the program's name and icon.
  const QString entry = QGuiApplication::desktopFileName();
  QVariantMap hints;
  // The urgency hint is a D-Bus byte, hence uchar; a plain int would be sent as a 32-bit integer.
  hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(notice.critical ? 2 : 1));
  if (!entry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), entry);
  QDBusMessage call = Call("Notify");
  // The order and types are the Notify method's signature: `entry` stands in the icon's place, the
  // empty list offers no actions, and -1 leaves the expiry time to the service.
  call << QString::fromStdString(notice.app_name) << replaces << entry
       << QString::fromStdString(notice.summary) << QString::fromStdString(notice.body)
       << QStringList{} << hints << -1;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                     const QDBusPendingReply<uint> reply = *finished;
                     // An error reply is not valid, so a refusal or an absent service also reaches
                     // the caller as 0.
                     done(reply.isValid() ? reply.value() : 0);
                     finished->deleteLater();
                   });
}

void CloseDesktopNotice(uint32_t id) {
  if (id == 0) return;
  QDBusConnection bus(QString{});
  if (!Connect(&bus)) return;
  QDBusMessage call = Call("CloseNotification");
  call << id;
  bus.asyncCall(call);
}

}  // namespace win16
