// The GUI thread's dispatcher: wait ticks run without an event through Qt,
// and Qt's own timers, posts, socket notifiers and loop exits still come
// while the thread sleeps in the dispatcher's own wait.
#include "win16/user/event_dispatcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "win16/user/application.h"
#include "win16/user/wait_ticks.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class CountingTick : public win16::WaitTick {
 public:
  explicit CountingTick(std::function<void(int)> then = nullptr) : then_(std::move(then)) {}
  void Tick() override {
    ++runs;
    if (then_) then_(runs);
  }
  int runs = 0;

 private:
  std::function<void(int)> then_;
};

// Counts every event Qt delivers in the application.
class EventCounter : public QObject {
 public:
  EventCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~EventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  int seen = 0;

 protected:
  bool eventFilter(QObject*, QEvent*) override {
    ++seen;
    return false;
  }
};

void SettleQt() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Runs `loop` until it ends, or for 10 s at most; false when it did not end
// of itself. A Qt timer ends it then, so a wait that misses its wake-up
// fails instead of hanging.
bool RunLoop(QEventLoop& loop) {
  bool timed_out = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    timed_out = true;
    loop.exit();
  });
  guard.start(10s);
  loop.exec();
  // An exit seen only once the guard's time had come counts as not seen.
  return !timed_out && guard.remainingTime() > 0;
}

TEST(EventDispatcherTest, IsTheGuiThreadsAndTakesTicks) {
  win16::EnsureApplication();
  EXPECT_EQ(win16::EventDispatcher::OfGuiThread(), QAbstractEventDispatcher::instance());
  CountingTick tick;
  EXPECT_TRUE(win16::AddWaitTick(&tick, 10ms));
  win16::RemoveWaitTick(&tick);
  // Another thread has Qt's dispatcher of its own, where ticks cannot run.
  bool added_elsewhere = true;
  std::thread([&] { added_elsewhere = win16::AddWaitTick(&tick, 10ms); }).join();
  EXPECT_FALSE(added_elsewhere);
}

// What a Qt timer would cost at every poll is the point: a tick reaches no
// event filter, sends no timer event, runs nothing of Qt's.
TEST(EventDispatcherTest, TicksRunAtTheirPeriodWithoutAnEventThroughQt) {
  win16::EnsureApplication();
  SettleQt();
  QEventLoop loop;
  CountingTick tick([&](int runs) {
    if (runs == 10) loop.exit();
  });
  EventCounter events;
  ASSERT_TRUE(win16::AddWaitTick(&tick, 20ms));
  const auto start = Clock::now();
  EXPECT_TRUE(RunLoop(loop));
  const auto took = Clock::now() - start;
  win16::RemoveWaitTick(&tick);
  EXPECT_EQ(tick.runs, 10);
  EXPECT_EQ(events.seen, 0);
  // The first tick comes at the next 20 ms of the clock, the rest a period
  // apart: never a burst.
  EXPECT_GE(took, 9 * 20ms);
}

TEST(EventDispatcherTest, ATickRemovedByAnotherRunsNoMoreAndTheOthersGoOn) {
  win16::EnsureApplication();
  QEventLoop loop;
  CountingTick removed;
  CountingTick remover([&](int runs) {
    if (runs == 1) win16::RemoveWaitTick(&removed);
    if (runs == 4) loop.exit();
  });
  // Same period, so both come in the same round, the remover first.
  ASSERT_TRUE(win16::AddWaitTick(&remover, 15ms));
  ASSERT_TRUE(win16::AddWaitTick(&removed, 15ms));
  EXPECT_TRUE(RunLoop(loop));
  win16::RemoveWaitTick(&remover);
  EXPECT_EQ(remover.runs, 4);
  EXPECT_EQ(removed.runs, 0);
}

// Each case arms something of Qt's that must end the loop while the thread
// sleeps in the dispatcher's wait, long before the tick beside it is due.
// A helper thread is known to Qt before it acts and lives until the loop
// has ended: Qt's start and end of a thread of its own could wake the loop
// by themselves.
struct Helpers {
  std::vector<std::thread> threads;
  std::atomic<bool> loop_ended{false};

  void Run(std::function<void()> work) {
    threads.emplace_back([this, work = std::move(work)] {
      QThread::currentThread();
      std::this_thread::sleep_for(30ms);
      work();
      while (!loop_ended) std::this_thread::sleep_for(5ms);
    });
  }
};

struct QtWakeCase {
  const char* name;
  std::function<void(QEventLoop&, Helpers&)> arm;
};

void PrintTo(const QtWakeCase& wake, std::ostream* out) { *out << wake.name; }

class QtWakesTheWait : public testing::TestWithParam<QtWakeCase> {};

TEST_P(QtWakesTheWait, BeforeTheTick) {
  win16::EnsureApplication();
  SettleQt();
  QEventLoop loop;
  CountingTick tick;
  ASSERT_TRUE(win16::AddWaitTick(&tick, std::chrono::hours(24 * 365)));
  Helpers helpers;
  GetParam().arm(loop, helpers);
  EXPECT_TRUE(RunLoop(loop));
  helpers.loop_ended = true;
  for (auto& thread : helpers.threads) thread.join();
  win16::RemoveWaitTick(&tick);
  EXPECT_EQ(tick.runs, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EventDispatcherTest, QtWakesTheWait,
    testing::Values(QtWakeCase{"AQtTimer",
                               [](QEventLoop& loop, Helpers&) {
                                 QTimer::singleShot(30ms, Qt::PreciseTimer, &loop,
                                                    [&loop] { loop.exit(); });
                               }},
                    QtWakeCase{"AnEventPostedFromAnotherThread",
                               [](QEventLoop& loop, Helpers& helpers) {
                                 helpers.Run([&loop] {
                                   QMetaObject::invokeMethod(
                                       &loop, [&loop] { loop.exit(); }, Qt::QueuedConnection);
                                 });
                               }},
                    QtWakeCase{"ALoopEndedFromAnotherThread",
                               [](QEventLoop& loop, Helpers& helpers) {
                                 helpers.Run([&loop] { loop.exit(); });
                               }},
                    QtWakeCase{"ASocketNotifier",
                               [](QEventLoop& loop, Helpers& helpers) {
                                 static int ends[2];
                                 ASSERT_EQ(pipe(ends), 0);
                                 auto* notifier =
                                     new QSocketNotifier(ends[0], QSocketNotifier::Read, &loop);
                                 QObject::connect(notifier, &QSocketNotifier::activated, [&loop] {
                                   char byte;
                                   [[maybe_unused]] const ssize_t got = read(ends[0], &byte, 1);
                                   loop.exit();
                                 });
                                 helpers.Run([] {
                                   [[maybe_unused]] const ssize_t put = write(ends[1], "x", 1);
                                 });
                               }}),
    [](const testing::TestParamInfo<QtWakeCase>& info) { return info.param.name; });

// A Qt timer never fires early, though the dispatcher keeps its own idea of
// when it is due between two visits to Qt.
TEST(EventDispatcherTest, AQtTimerBesideATickFiresNoEarlierThanAsked) {
  win16::EnsureApplication();
  QEventLoop loop;
  CountingTick tick;
  ASSERT_TRUE(win16::AddWaitTick(&tick, 7ms));
  Clock::time_point fired;
  const auto start = Clock::now();
  QTimer::singleShot(95ms, Qt::PreciseTimer, &loop, [&] {
    fired = Clock::now();
    loop.exit();
  });
  EXPECT_TRUE(RunLoop(loop));
  win16::RemoveWaitTick(&tick);
  EXPECT_GE(fired - start, 95ms);
  EXPECT_GE(tick.runs, 5);  // the ticks went on meanwhile
}

}  // namespace
