// The capture's poll timer.
#include "win16/mmsystem/joystick/joystick_capture.h"

#include <QTimer>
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
  timer_.reset();  // no poll after this
  driver_.reset();
}

void JoystickCapture::Start() {
  if (timer_) return;
  timer_ = std::make_unique<QTimer>();
  // A coarse timer may come a few milliseconds early or late; that lets the
  // kernel fold our wake-up into others, and a temperature does not mind.
  timer_->setTimerType(Qt::CoarseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { PollOnce(); });
  timer_->start(period_);
}

bool JoystickCapture::PollOnce() {
  std::optional<JoyPosition> position = driver_->Poll();
  if (!position) return false;
  if (changed_only_ && last_posted_ == position) return false;
  poster_.PostLatest(hwnd_, MM_JOY1MOVE, position->buttons, MAKELPARAM(position->x, position->y),
                     kMaxPendingJoyMoves);
  last_posted_ = position;
  return true;
}

}  // namespace win16
