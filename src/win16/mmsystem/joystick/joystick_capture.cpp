// The capture's polls, run from the GUI thread's wait.
#include "win16/mmsystem/joystick/joystick_capture.h"

#include <utility>

#include "win16/hot.h"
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
  if (ticking_) RemoveWaitTick(this);  // no poll after this
  driver_.reset();
}

bool JoystickCapture::Start() {
  if (!ticking_) ticking_ = AddWaitTick(this, period_);
  return ticking_;
}

WIN16_HOT bool JoystickCapture::PollOnce() {
  std::optional<JoyPosition> position = driver_->Poll();
  if (!position) return false;
  if (changed_only_ && last_posted_ == position) return false;
  poster_.PostLatest(hwnd_, MM_JOY1MOVE, position->buttons, MAKELPARAM(position->x, position->y),
                     kMaxPendingJoyMoves);
  last_posted_ = position;
  return true;
}

}  // namespace win16
