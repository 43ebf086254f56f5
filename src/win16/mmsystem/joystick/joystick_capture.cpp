// The capture's poll thread.
#include "win16/mmsystem/joystick/joystick_capture.h"

#include <utility>

#include "win16/mmsystem/joystick/joystick.h"

namespace win16 {

JoystickCapture::JoystickCapture(std::unique_ptr<JoystickDriver> driver, JoyMessagePoster& poster,
                                 HWND hwnd, std::chrono::milliseconds period, bool changed_only)
    : driver_(std::move(driver)),
      poster_(poster),
      hwnd_(hwnd),
      period_(period),
      changed_only_(changed_only) {}

JoystickCapture::~JoystickCapture() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void JoystickCapture::Start() {
  if (driver_->PolledByTest() || thread_.joinable()) return;
  thread_ = std::thread([this] { PollLoop(); });
}

bool JoystickCapture::PollOnce() {
  std::optional<JoyPosition> position = driver_->Poll();
  if (!position) return false;
  if (changed_only_ && last_posted_ == position) return false;
  if (poster_.PendingCount(hwnd_, MM_JOY1MOVE) >= kMaxPendingJoyMoves) return false;
  poster_.Post(hwnd_, MM_JOY1MOVE, position->buttons, MAKELPARAM(position->x, position->y));
  last_posted_ = position;
  return true;
}

void JoystickCapture::PollLoop() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point next = Clock::now();
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    PollOnce();
    lock.lock();
    // Ticks keep their rhythm, but after a stall (a suspended machine) the
    // next one comes a period later rather than as a burst of catch-ups.
    next += period_;
    Clock::time_point now = Clock::now();
    if (next < now) next = now + period_;
    wake_.wait_until(lock, next, [this] { return stopping_; });
  }
}

}  // namespace win16
