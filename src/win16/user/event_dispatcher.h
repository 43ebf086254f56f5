// The GUI thread's event dispatcher: the platform's own (which reads the
// desktop's events), entered only when Qt has something to do. While the
// thread waits for nothing but its wait ticks (wait_ticks.h) it sleeps in
// one poll() of its own and runs the tick without going through Qt.
#pragma once

#include <poll.h>

#include <QAbstractEventDispatcher>
#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "win16/user/wait_ticks.h"

class QSocketNotifier;
struct xcb_connection_t;

namespace win16 {

class EventDispatcher : public QAbstractEventDispatcher {
 public:
  EventDispatcher();
  ~EventDispatcher() override;

  // The GUI thread's dispatcher when it is one of these; OfGuiThread() only
  // when called on that thread.
  static EventDispatcher* Gui();
  static EventDispatcher* OfGuiThread();

  void AddTick(WaitTick* tick, std::chrono::milliseconds period);
  void RemoveTick(WaitTick* tick);

  // Whether Qt handled events, or was woken for some, since last asked:
  // only then can events of its own (a deferred delete) wait in its queue.
  bool TakeQtEntered();

  bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
  void registerSocketNotifier(QSocketNotifier* notifier) override;
  void unregisterSocketNotifier(QSocketNotifier* notifier) override;
  void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                     QObject* object) override;
  bool unregisterTimer(int timerId) override;
  bool unregisterTimers(QObject* object) override;
  QList<TimerInfo> registeredTimers(QObject* object) const override;
  int remainingTime(int timerId) override;
  void wakeUp() override;
  void interrupt() override;
  void startingUp() override;
  void closingDown() override;

 protected:
  void connectNotify(const QMetaMethod& signal) override;
  void disconnectNotify(const QMetaMethod& signal) override;

 private:
  struct Tick {
    WaitTick* tick;
    int64_t period_ns;
    int64_t due_ns;
  };

  QAbstractEventDispatcher& Platform();
  bool RunDueTicks(int64_t now);
  int MsUntilNextTick(int64_t now) const;
  int MsUntilNextQtTimer(int64_t now);
  bool PlatformProcess(QEventLoop::ProcessEventsFlags flags);
  void FlushDesktopRequests();
  bool WaitQuietly(QEventLoop::ProcessEventsFlags flags, int timeout_ms);
  void ListPollFds();

  QAbstractEventDispatcher* platform_ = nullptr;  // made once Qt's platform is
  int wake_fd_ = -1;
  std::atomic<bool> woken_{false};
  std::atomic<bool> interrupted_{false};
  std::vector<Tick> ticks_;
  std::vector<std::pair<int, QObject*>> qt_timers_;  // id, owner
  bool qt_timers_changed_ = true;
  int64_t next_qt_timer_ns_ = -1;  // when the soonest is due, -1 for none
  bool qt_entered_ = true;
  int watched_signals_ = 0;  // connections to aboutToBlock and awake
  bool x11_looked_up_ = false;
  xcb_connection_t* x11_ = nullptr;  // the desktop's connection, on X11
  int (*x11_flush_)(xcb_connection_t*) = nullptr;
  std::vector<QSocketNotifier*> notifiers_;
  std::vector<pollfd> poll_fds_;  // the wake-up's, then the notifiers'
};

}  // namespace win16
