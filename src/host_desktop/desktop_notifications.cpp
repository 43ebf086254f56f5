#include "host_desktop/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <map>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "host_desktop/session_bus.h"

namespace host_desktop {

namespace {

const char kConnectionName[] = "win16-desktop-notifications";
const char kService[] = "org.freedesktop.Notifications";
const char kPath[] = "/org/freedesktop/Notifications";
const char kInterface[] = "org.freedesktop.Notifications";
// The action a click on the notification itself invokes.
const char kClickAction[] = "default";

QString Name() { return QString::fromLatin1(kConnectionName); }

// The service's signals about its notifications. The sender is not named:
// naming it would have D-Bus look up its owner while the GUI thread waits.
class NoticeSignals : public QObject {
  Q_OBJECT

 public:
  DesktopNoticeEvents events;

 public slots:
  // Sent just before the click it belongs to, where the service gives one.
  void OnActivationToken(uint id, const QString& token) { tokens_[id] = token.toStdString(); }
  void OnActionInvoked(uint id, const QString& action) {
    const auto token = tokens_.extract(id);
    if (action == QLatin1String(kClickAction) && events.clicked)
      events.clicked(id, token.empty() ? std::string{} : token.mapped());
  }
  void OnNotificationClosed(uint id, uint) {
    tokens_.erase(id);
    if (events.closed) events.closed(id);
  }

 private:
  std::map<uint32_t, std::string> tokens_;
};

NoticeSignals& Signals() {
  static auto* watcher = new NoticeSignals;  // for the life of the process
  return *watcher;
}

void Subscribe(QDBusConnection& bus) {
  const QString service, path = QString::fromLatin1(kPath),
                         interface = QString::fromLatin1(kInterface);
  bus.connect(service, path, interface, QStringLiteral("ActivationToken"), &Signals(),
              SLOT(OnActivationToken(uint, QString)));
  bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), &Signals(),
              SLOT(OnActionInvoked(uint, QString)));
  bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), &Signals(),
              SLOT(OnNotificationClosed(uint, uint)));
}

// The connection to the session bus, made only once the bus has answered
// the check: connecting to one that never answers would hold the GUI thread
// for ever. Kept once made; asked for again after the bus went away.
using BusUse = std::function<void(QDBusConnection* bus)>;  // null: no bus

struct Link {
  enum class State { kUnknown, kChecking, kConnected } state = State::kUnknown;
  std::vector<BusUse> waiting;  // calls that arrived while the check ran
};

Link& TheLink() {
  static auto* link = new Link;  // for the life of the process
  return *link;
}

void FinishCheck(const std::optional<std::string>& address) {
  Link& link = TheLink();
  QDBusConnection bus(Name());
  link.state = Link::State::kUnknown;
  if (address) {
    bus = QDBusConnection::connectToBus(QString::fromStdString(*address), Name());
    if (bus.isConnected()) {
      Subscribe(bus);
      link.state = Link::State::kConnected;
    } else {
      QDBusConnection::disconnectFromBus(Name());
    }
  }
  for (BusUse& use : std::exchange(link.waiting, {}))
    use(link.state == Link::State::kConnected ? &bus : nullptr);
}

// The check may wait its whole time, so it waits on a thread of its own and
// hands its finding to the GUI thread.
void StartCheck() {
  TheLink().state = Link::State::kChecking;
  std::thread([addresses = SessionBusAddresses()] {
    const std::optional<std::string> address = FirstAnsweringBus(addresses);
    QMetaObject::invokeMethod(
        qApp, [address] { FinishCheck(address); }, Qt::QueuedConnection);
  }).detach();
}

// Calls `use` with the connection once there is one, or with null when there
// is no bus to use; at once when that is already known.
void WithBus(BusUse use) {
  Link& link = TheLink();
  if (link.state == Link::State::kConnected) {
    QDBusConnection bus(Name());
    if (bus.isConnected()) {
      use(&bus);
      return;
    }
    QDBusConnection::disconnectFromBus(Name());
    link.state = Link::State::kUnknown;
  }
  link.waiting.push_back(std::move(use));
  if (link.state == Link::State::kUnknown) StartCheck();
}

QDBusMessage Call(const char* method) {
  return QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                        QString::fromLatin1(kInterface),
                                        QString::fromLatin1(method));
}

}  // namespace

void SendDesktopNotice(const DesktopNotice& notice, uint32_t replaces,
                       std::function<void(uint32_t id)> done) {
  WithBus([notice, replaces, done = std::move(done)](QDBusConnection* bus) mutable {
    if (bus == nullptr) {
      done(0);
      return;
    }
    // The menu entry gives the desktop the program's name and icon.
    const QString entry = QGuiApplication::desktopFileName();
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(notice.critical ? 2 : 1));
    if (!entry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), entry);
    QStringList actions;
    if (!notice.click_label.empty())
      actions << QString::fromLatin1(kClickAction) << QString::fromStdString(notice.click_label);
    QDBusMessage call = Call("Notify");
    call << QString::fromStdString(notice.app_name) << replaces << entry
         << QString::fromStdString(notice.summary) << QString::fromStdString(notice.body) << actions
         << hints << -1;
    // D-Bus's usual time for an answer bounds the wait.
    auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                       const QDBusPendingReply<uint> reply = *finished;
                       finished->deleteLater();
                       done(reply.isValid() ? reply.value() : 0);
                     });
  });
}

void CloseDesktopNotice(uint32_t id) {
  if (id == 0) return;
  WithBus([id](QDBusConnection* bus) {
    if (bus == nullptr) return;
    QDBusMessage call = Call("CloseNotification");
    call << id;
    bus->asyncCall(call);
  });
}

void WatchDesktopNotices(DesktopNoticeEvents events) { Signals().events = std::move(events); }

}  // namespace host_desktop

#include "desktop_notifications.moc"
