// Implements SetTimer and KillTimer over Qt timers: a Qt timer only marks
// its timer due, and GetMessage turns that into WM_TIMER.
//
// Setting a timer again, as a program does to put off a timeout at every
// sample, only moves its due time: the Qt timer keeps running and, should it
// fire before the new due time, is armed again for the rest. So a restart
// costs no call into Qt and no allocation.
#include "win16/user/window/timers.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "win16/application.h"
#include "win16/hot.h"
#include "win16/user/window/window.h"

namespace win16 {

namespace {

// The original platform's timers ticked no faster than this.
constexpr UINT kShortestPeriodMs = 10;

using Clock = std::chrono::steady_clock;

struct Timer {
  HWND hwnd = nullptr;
  UINT id = 0;
  TIMERPROC proc = nullptr;
  bool due = false;
  std::chrono::milliseconds period{0};
  Clock::time_point next_due;   // when the timer is next due
  Clock::time_point armed_for;  // when the Qt timer fires next
  bool armed = false;           // from the first Arm on, as Fired() arms again
  QTimer qt;                    // single-shot, armed again each time

  void Arm(Clock::time_point now, Clock::duration wait) {
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait);
    qt.start(static_cast<int>(std::clamp<int64_t>(ms.count(), 0, INT32_MAX)));
    armed_for = now + ms;
    armed = true;
  }

  void Fired() {
    const Clock::time_point now = Clock::now();
    if (now < next_due) {
      Arm(now, next_due - now);  // set again since it was armed
      return;
    }
    due = true;
    // After a stall the timer comes a period later, never as a burst.
    next_due = now + period;
    Arm(now, period);
  }
};

// Never destroyed: Qt timers must not outlive the event dispatcher at exit.
WIN16_HOT std::vector<std::unique_ptr<Timer>>& Timers() {
  static auto* timers = new std::vector<std::unique_ptr<Timer>>;
  return *timers;
}

WIN16_HOT Timer* Find(HWND hwnd, UINT id) {
  for (auto& t : Timers()) {
    if (t->hwnd == hwnd && t->id == id) return t.get();
  }
  return nullptr;
}

// A timer without a window gets an id no other such timer has.
UINT FreeThreadTimerId() {
  UINT id = 1;
  while (Find(nullptr, id) != nullptr) ++id;
  return id;
}

}  // namespace

WIN16_HOT bool TakeDueTimer(const MessageFilter& filter, DWORD time, MSG* out) {
  if (!filter.AdmitsMessage(WM_TIMER)) return false;
  for (auto& t : Timers()) {
    if (!t->due || (filter.hwnd != nullptr && filter.hwnd != t->hwnd)) continue;
    t->due = false;
    // lParam cannot hold a procedure pointer here; DispatchMessage looks the
    // procedure up instead.
    *out = MSG{t->hwnd, WM_TIMER, static_cast<WPARAM>(t->id), 0, time, {0, 0}};
    return true;
  }
  return false;
}

TIMERPROC FindTimerProc(HWND hwnd, UINT id) {
  Timer* t = Find(hwnd, id);
  return t != nullptr ? t->proc : nullptr;
}

void KillWindowTimers(HWND hwnd) {
  auto& timers = Timers();
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [hwnd](const auto& t) { return t->hwnd == hwnd; }),
               timers.end());
}

}  // namespace win16

WIN16_HOT UINT SetTimer(HWND hwnd, UINT nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  win16::EnsureApplication();
  if (hwnd != nullptr && !IsWindow(hwnd)) return 0;
  UINT id = nIDEvent;
  win16::Timer* timer = win16::Find(hwnd, id);
  if (timer == nullptr) {
    if (hwnd == nullptr) id = win16::FreeThreadTimerId();
    auto t = std::make_unique<win16::Timer>();
    t->hwnd = hwnd;
    t->id = id;
    timer = t.get();
    timer->qt.setSingleShot(true);
    // Coarse, so Qt may move it by a twentieth of its wait onto a wake-up
    // the thread makes anyway (the joystick's polls): a timeout put off at
    // every sample then costs no wake-up of its own. One that comes early
    // is only armed again for the rest, so WM_TIMER is never early.
    timer->qt.setTimerType(Qt::CoarseTimer);
    QObject::connect(&timer->qt, &QTimer::timeout, [timer] { timer->Fired(); });
    win16::Timers().push_back(std::move(t));
  }
  // Setting an existing timer again restarts it with the new period.
  timer->proc = lpTimerFunc;
  timer->due = false;
  timer->period =
      std::chrono::milliseconds(std::clamp<UINT>(uElapse, win16::kShortestPeriodMs, INT32_MAX));
  const auto now = win16::Clock::now();
  timer->next_due = now + timer->period;
  if (!timer->armed || timer->armed_for > timer->next_due) timer->Arm(now, timer->period);
  // With a window the timer is known by the caller's id; the result only has
  // to be nonzero.
  return hwnd != nullptr ? (id != 0 ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT nIDEvent) {
  auto& timers = win16::Timers();
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const auto& t) { return t->hwnd == hwnd && t->id == nIDEvent; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  return TRUE;
}
