#include "win16/user/event_dispatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <dlfcn.h>

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "win16/hot.h"
#include "win16/user/application.h"

namespace win16 {

namespace {

// Made once, before the application, which makes it the GUI thread's.
EventDispatcher* gui_dispatcher = nullptr;

WIN16_HOT int64_t NowNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The next multiple of `period_ns` after `now_ns`: ticks of one period land
// on the same instants, and so do Qt's coarse timers, which round to whole
// fractions of a second of the same clock.
WIN16_HOT int64_t NextOnGrid(int64_t now_ns, int64_t period_ns) {
  return (now_ns / period_ns + 1) * period_ns;
}

WIN16_HOT int CeilMs(int64_t ns) {
  if (ns <= 0) return 0;
  return static_cast<int>(std::min<int64_t>((ns + 999'999) / 1'000'000, INT32_MAX));
}

short PollEvents(QSocketNotifier::Type type) {
  switch (type) {
    case QSocketNotifier::Read:
      return POLLIN;
    case QSocketNotifier::Write:
      return POLLOUT;
    case QSocketNotifier::Exception:
      return POLLPRI;
  }
  return POLLIN;
}

bool IsWaitSignal(const QMetaMethod& signal) {
  return signal == QMetaMethod::fromSignal(&QAbstractEventDispatcher::aboutToBlock) ||
         signal == QMetaMethod::fromSignal(&QAbstractEventDispatcher::awake);
}

constexpr QEventLoop::ProcessEventsFlags kNoWait =
    ~QEventLoop::ProcessEventsFlags(QEventLoop::WaitForMoreEvents);

}  // namespace

EventDispatcher::EventDispatcher() : wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (wake_fd_ < 0) {
    std::perror("thermeon: eventfd");
    std::exit(1);
  }
  ListPollFds();
  gui_dispatcher = this;
}

EventDispatcher::~EventDispatcher() {
  if (gui_dispatcher == this) gui_dispatcher = nullptr;
  delete platform_;
  close(wake_fd_);
}

WIN16_HOT EventDispatcher* EventDispatcher::OfGuiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread()) return nullptr;
  return Gui();
}

WIN16_HOT EventDispatcher* EventDispatcher::Gui() { return gui_dispatcher; }

WIN16_HOT QAbstractEventDispatcher& EventDispatcher::Platform() {
  if (platform_ == nullptr) {
    // Qt makes its platform right after taking this dispatcher, and asks
    // nothing of it before.
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    if (integration == nullptr) qFatal("the event dispatcher was used before Qt's platform");
    platform_ = integration->createEventDispatcher();
  }
  return *platform_;
}

void EventDispatcher::AddTick(WaitTick* tick, std::chrono::milliseconds period) {
  const int64_t period_ns = std::max<int64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(period).count(), 1'000'000);
  ticks_.push_back(Tick{tick, period_ns, NextOnGrid(NowNs(), period_ns)});
}

void EventDispatcher::RemoveTick(WaitTick* tick) {
  // Only marked here: a tick may be removed from another's Tick().
  for (Tick& t : ticks_) {
    if (t.tick == tick) t.tick = nullptr;
  }
}

WIN16_HOT bool EventDispatcher::RunDueTicks(int64_t now) {
  bool ran = false;
  for (std::size_t i = 0; i < ticks_.size(); ++i) {
    if (ticks_[i].tick == nullptr || ticks_[i].due_ns > now) continue;
    // After a stall the tick comes once, then keeps to its grid.
    ticks_[i].due_ns = NextOnGrid(now, ticks_[i].period_ns);
    ticks_[i].tick->Tick();
    ran = true;
  }
  std::erase_if(ticks_, [](const Tick& t) { return t.tick == nullptr; });
  return ran;
}

WIN16_HOT int EventDispatcher::MsUntilNextTick(int64_t now) const {
  if (ticks_.empty()) return -1;
  int64_t due = ticks_.front().due_ns;
  for (const Tick& t : ticks_) due = std::min(due, t.due_ns);
  return CeilMs(due - now);
}

// Qt's timers change only when one is registered or removed here, or when
// Qt runs them: between those the soonest is known without asking Qt. Qt
// gives whole milliseconds rounded up, so one that is nearly due is asked
// for again, or it would take a wake-up of its own a moment after the tick
// it was due with.
WIN16_HOT int EventDispatcher::MsUntilNextQtTimer(int64_t now) {
  if (!qt_timers_changed_ && (next_qt_timer_ns_ < 0 || next_qt_timer_ns_ - now > 1'000'000)) {
    return next_qt_timer_ns_ < 0 ? -1 : CeilMs(next_qt_timer_ns_ - now);
  }
  qt_timers_changed_ = false;
  int soonest = -1;
  for (const auto& timer : qt_timers_) {
    const int ms = Platform().remainingTime(timer.first);
    if (ms >= 0 && (soonest < 0 || ms < soonest)) soonest = ms;
  }
  next_qt_timer_ns_ = soonest < 0 ? -1 : now + int64_t{soonest} * 1'000'000;
  return soonest;
}

WIN16_HOT bool EventDispatcher::PlatformProcess(QEventLoop::ProcessEventsFlags flags) {
  qt_timers_changed_ = true;
  qt_entered_ = true;
  return Platform().processEvents(flags & kNoWait);
}

WIN16_HOT bool EventDispatcher::WaitQuietly(QEventLoop::ProcessEventsFlags flags, int timeout_ms) {
  const nfds_t count = flags.testFlag(QEventLoop::ExcludeSocketNotifiers)
                           ? 1
                           : static_cast<nfds_t>(poll_fds_.size());
  FlushDesktopRequests();
  if (watched_signals_ > 0) emit aboutToBlock();
  const int ready = poll(poll_fds_.data(), count, timeout_ms);
  if (watched_signals_ > 0) emit awake();
  if (ready <= 0) return false;  // the timeout, or a signal
  if (poll_fds_[0].revents != 0) {
    uint64_t wakes;
    [[maybe_unused]] const ssize_t got = read(wake_fd_, &wakes, sizeof wakes);
    woken_ = true;
  }
  return std::any_of(poll_fds_.begin() + 1, poll_fds_.begin() + count,
                     [](const pollfd& entry) { return entry.revents != 0; });
}

WIN16_HOT bool EventDispatcher::processEvents(QEventLoop::ProcessEventsFlags flags) {
  if (watched_signals_ > 0) emit awake();
  const bool ticks = !flags.testFlag(QEventLoop::X11ExcludeTimers);
  int64_t now = NowNs();
  const bool ran = ticks && RunDueTicks(now);
  if (ran || !flags.testFlag(QEventLoop::WaitForMoreEvents)) {
    woken_ = false;
    return PlatformProcess(flags) || ran;
  }
  for (;;) {
    if (interrupted_.exchange(false)) return false;
    // Whatever woke the thread (a posted event, the desktop's events read
    // by Qt's own thread) is Qt's to handle.
    if (woken_.exchange(false)) return PlatformProcess(flags);
    const int qt_ms = ticks ? MsUntilNextQtTimer(now) : -1;
    if (qt_ms == 0) return PlatformProcess(flags);
    int timeout = ticks ? MsUntilNextTick(now) : -1;
    if (qt_ms > 0 && (timeout < 0 || qt_ms < timeout)) timeout = qt_ms;
    if (WaitQuietly(flags, timeout)) return PlatformProcess(flags);
    now = NowNs();
    if (ticks && RunDueTicks(now)) return true;
  }
}

WIN16_HOT bool EventDispatcher::TakeQtEntered() {
  const bool entered = qt_entered_ || woken_;
  qt_entered_ = false;
  return entered;
}

void EventDispatcher::registerSocketNotifier(QSocketNotifier* notifier) {
  notifiers_.push_back(notifier);
  ListPollFds();
  Platform().registerSocketNotifier(notifier);
}

void EventDispatcher::unregisterSocketNotifier(QSocketNotifier* notifier) {
  std::erase(notifiers_, notifier);
  ListPollFds();
  Platform().unregisterSocketNotifier(notifier);
}

// The wake-up's descriptor first, then the notifiers', so a wait without
// notifiers watches the first alone.
void EventDispatcher::ListPollFds() {
  poll_fds_.clear();
  poll_fds_.push_back(pollfd{wake_fd_, POLLIN, 0});
  for (QSocketNotifier* notifier : notifiers_) {
    poll_fds_.push_back(
        pollfd{static_cast<int>(notifier->socket()), PollEvents(notifier->type()), 0});
  }
}

void EventDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType,
                                    QObject* object) {
  qt_timers_.emplace_back(timerId, object);
  qt_timers_changed_ = true;
  Platform().registerTimer(timerId, interval, timerType, object);
}

bool EventDispatcher::unregisterTimer(int timerId) {
  std::erase_if(qt_timers_, [timerId](const auto& t) { return t.first == timerId; });
  qt_timers_changed_ = true;
  return Platform().unregisterTimer(timerId);
}

bool EventDispatcher::unregisterTimers(QObject* object) {
  std::erase_if(qt_timers_, [object](const auto& t) { return t.second == object; });
  qt_timers_changed_ = true;
  return Platform().unregisterTimers(object);
}

QList<QAbstractEventDispatcher::TimerInfo> EventDispatcher::registeredTimers(
    QObject* object) const {
  return platform_ != nullptr ? platform_->registeredTimers(object) : QList<TimerInfo>();
}

int EventDispatcher::remainingTime(int timerId) { return Platform().remainingTime(timerId); }

void EventDispatcher::wakeUp() {
  woken_ = true;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t put = write(wake_fd_, &one, sizeof one);
}

void EventDispatcher::interrupt() {
  interrupted_ = true;
  wakeUp();
}

// Qt's own code rarely listens to a dispatcher's signals; emitting them at
// every wake-up for nobody still costs a walk through Qt.
void EventDispatcher::connectNotify(const QMetaMethod& signal) {
  if (IsWaitSignal(signal)) ++watched_signals_;
}

void EventDispatcher::disconnectNotify(const QMetaMethod& signal) {
  // An invalid method: everything was disconnected at once.
  if (!signal.isValid()) {
    watched_signals_ = receivers(SIGNAL(aboutToBlock())) + receivers(SIGNAL(awake()));
  } else if (IsWaitSignal(signal) && watched_signals_ > 0) {
    --watched_signals_;
  }
}

// Qt writes the desktop's requests out once it has read the desktop's
// events; requests the program makes between two of its wake-ups (a window
// raised for an alarm) must not wait for the next time Qt has events. The
// flush is libxcb's, which Qt's X platform has loaded: the monitor does not
// link the library itself.
WIN16_HOT void EventDispatcher::FlushDesktopRequests() {
  if (!x11_looked_up_) {
    x11_looked_up_ = true;
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 != nullptr) {
      x11_ = x11->connection();
      x11_flush_ = reinterpret_cast<int (*)(xcb_connection_t*)>(dlsym(RTLD_DEFAULT, "xcb_flush"));
    }
  }
  if (x11_ != nullptr && x11_flush_ != nullptr) x11_flush_(x11_);
}

void EventDispatcher::startingUp() { Platform().startingUp(); }

void EventDispatcher::closingDown() {
  if (platform_ != nullptr) platform_->closingDown();
}

bool AddWaitTick(WaitTick* tick, std::chrono::milliseconds period) {
  EnsureApplication();
  EventDispatcher* dispatcher = EventDispatcher::OfGuiThread();
  if (dispatcher == nullptr) return false;
  dispatcher->AddTick(tick, period);
  return true;
}

void RemoveWaitTick(WaitTick* tick) {
  if (EventDispatcher* dispatcher = EventDispatcher::OfGuiThread()) dispatcher->RemoveTick(tick);
}

}  // namespace win16
