// A screen reader's view of programs on a private desktop: a session bus of
// the test's own with the accessibility bus on it, and a small AT-SPI
// client (atspi_client.py) that reports the events and trees of the
// programs it watches.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// A session bus that lives as long as the object (dbus-run-session), with
// the accessibility bus launched on it.
class AccessibilityBus {
 public:
  // Empty when this machine has all it takes; else what is missing.
  static QString Missing();

  ~AccessibilityBus();

  // Starts both buses; false, with `error` set, when they do not come up.
  bool Start(QString* error);
  // The session bus for the programs that are to use it.
  const QString& address() const { return address_; }

 private:
  QProcess session_;
  qint64 launcher_ = 0;
  QString address_;
};

struct AccessibleEvent {
  QString type;  // "object:property-change:accessible-name", ...
  int detail1 = 0;
  QString role;  // the source's role, as AT-SPI names it
  QString name;
  QString description;
};

struct AccessibleNode {
  int depth = 0;  // 0 for the application
  QString role;
  QString name;
  QString description;
};

class ScreenReader {
 public:
  ~ScreenReader();

  // Watches the applications called `applications` on the session bus at
  // `bus_address`; true once its listeners are registered.
  bool Start(const QString& bus_address, const QStringList& applications);

  // The first event after the one the last call found that `wanted`
  // accepts, waiting for it if need be; nullopt if none comes in time.
  std::optional<AccessibleEvent> WaitForEvent(
      const std::function<bool(const AccessibleEvent&)>& wanted);
  // Every event received so far, in order.
  const std::vector<AccessibleEvent>& events() const { return events_; }

  // The watched applications' trees, depth first.
  std::vector<AccessibleNode> Tree();

 private:
  // Reads the client's next line; false when none comes in time.
  bool ReadLine(QString* line);
  void Keep(const QString& line);

  QProcess client_;
  std::vector<AccessibleEvent> events_;
  std::size_t next_ = 0;  // where WaitForEvent looks from
};
