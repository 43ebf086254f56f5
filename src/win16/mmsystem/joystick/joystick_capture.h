// Capture of joystick 1 for one window: at every tick of a Qt timer on the
// capturing (GUI) thread it asks the driver for the latest position and
// posts it as MM_JOY1MOVE, keeping at most one of those messages pending. No
// driver choice here.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "win16/mmsystem/joystick/joystick_driver.h"
#include "win16/types.h"

class QObject;

namespace win16 {

// The poll period that period 0 asks for. A temperature needs no faster
// poll, and four wake-ups a second cost less than any cheaper wake-up
// could save; a new reading is still on the screen within a third of a
// second.
inline constexpr std::chrono::milliseconds kShortestJoyPeriod{250};

// At most this many MM_JOY1MOVE wait for the window at once. One: the last
// sample always wins, so a GUI thread held up (a long sound) finds the
// newest position and nothing older, and a command chosen meanwhile is
// followed by one sample at most, not by a backlog of them.
inline constexpr int kMaxPendingJoyMoves = 1;

// Where the capture's messages go: the program's queue in the service, a
// recorder in tests.
class JoyMessagePoster {
 public:
  virtual ~JoyMessagePoster() = default;
  // Posts `msg` for `hwnd` unless `cap` of them wait already, and has those
  // that wait carry the new wParam and lParam, so whichever is handled next
  // has the latest position, never a stale one.
  virtual void PostLatest(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int cap) = 0;
};

class JoystickCapture {
 public:
  // Takes an opened driver. Polls start with Start().
  JoystickCapture(std::unique_ptr<JoystickDriver> driver, JoyMessagePoster& poster, HWND hwnd,
                  std::chrono::milliseconds period, bool changed_only);
  // Stops the polls, then closes the driver. On the thread that started them.
  ~JoystickCapture();
  JoystickCapture(const JoystickCapture&) = delete;
  JoystickCapture& operator=(const JoystickCapture&) = delete;

  // Polls at every period from now on, from a Qt timer on the calling (GUI)
  // thread, which is the one that takes the messages: a poll wakes one
  // thread once, and its message is taken in the same wake-up. False, and
  // no polls, off the GUI thread of the stand-in's application.
  bool Start();

  // One poll: posts the driver's latest position, if it knows one (and,
  // when capturing changes only, if it differs from the last one posted).
  // Returns true when it posted or refreshed a pending message.
  bool PollOnce();

 private:
  std::unique_ptr<JoystickDriver> driver_;
  JoyMessagePoster& poster_;
  HWND hwnd_;
  std::chrono::milliseconds period_;
  bool changed_only_;
  std::optional<JoyPosition> last_posted_;
  std::unique_ptr<QObject> ticker_;  // the poll timer, once started
};

}  // namespace win16
