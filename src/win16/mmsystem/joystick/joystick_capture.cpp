// The capture's poll timer.
#include "win16/mmsystem/joystick/joystick_capture.h"

#include <QObject>
#include <QTimerEvent>
#include <utility>

#include "win16/application.h"
#include "win16/hot.h"
#include "win16/mmsystem/joystick/joystick.h"

namespace win16 {

namespace {

// Calls the poll straight from the timer's event, without a signal and slot
// on top of each tick.
class PollTicker final : public QObject {
 public:
  PollTicker(JoystickCapture& capture, std::chrono::milliseconds period) : capture_(capture) {
    // A coarse timer may come a few milliseconds early or late; that lets
    // the thread fold the poll into wake-ups it makes anyway (Qt's own
    // coarse timers, the silence timer), and a temperature does not mind.
    startTimer(period, Qt::CoarseTimer);
  }

 protected:
  WIN16_HOT void timerEvent(QTimerEvent*) override { capture_.PollOnce(); }

 private:
  JoystickCapture& capture_;
};

}  // namespace

JoystickCapture::JoystickCapture(std::unique_ptr<JoystickDriver> driver, JoyMessagePoster& poster,
                                 HWND hwnd, std::chrono::milliseconds period, bool changed_only)
    : driver_(std::move(driver)),
      poster_(poster),
      hwnd_(hwnd),
      period_(period),
      changed_only_(changed_only) {}

JoystickCapture::~JoystickCapture() {
  ticker_.reset();  // no poll after this
  driver_.reset();
}

bool JoystickCapture::Start() {
  // A timer on any other thread would tick only where that thread runs a Qt
  // loop, which no thread of the program but the GUI thread does.
  if (!ticker_ && OnGuiThread()) ticker_ = std::make_unique<PollTicker>(*this, period_);
  return ticker_ != nullptr;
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
