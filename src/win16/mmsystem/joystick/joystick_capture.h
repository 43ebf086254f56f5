// Capture of joystick 1 for one window: a poll thread that asks the driver
// for the latest position at every tick and posts it as MM_JOY1MOVE, keeping
// only a few of those messages pending. No driver choice here.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "win16/mmsystem/joystick/joystick_driver.h"
#include "win16/types.h"

namespace win16 {

// The poll period that period 0 asks for. A temperature needs no faster
// polling, and 20 wake-ups a second keep monitoring far below 1 % of a core.
inline constexpr std::chrono::milliseconds kShortestJoyPeriod{50};

// At most this many MM_JOY1MOVE wait for the window at once: a GUI thread
// held up (a long sound, a slow dialog) finds a few fresh samples, not a
// backlog of stale ones.
inline constexpr int kMaxPendingJoyMoves = 3;

// Where the capture's messages go: the program's queue in the service, a
// recorder in tests. Both members are called from the poll thread.
class JoyMessagePoster {
 public:
  virtual ~JoyMessagePoster() = default;
  // How many messages `msg` for `hwnd` wait in the queue right now.
  virtual int PendingCount(HWND hwnd, UINT msg) = 0;
  virtual void Post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

class JoystickCapture {
 public:
  // Takes an opened driver. Polls start with Start().
  JoystickCapture(std::unique_ptr<JoystickDriver> driver, JoyMessagePoster& poster, HWND hwnd,
                  std::chrono::milliseconds period, bool changed_only);
  // Stops and joins the poll thread, then closes the driver.
  ~JoystickCapture();
  JoystickCapture(const JoystickCapture&) = delete;
  JoystickCapture& operator=(const JoystickCapture&) = delete;

  // Starts the poll thread, unless the driver's polls are driven by a test.
  void Start();

  // One poll: posts the driver's latest position, if it knows one and fewer
  // than kMaxPendingJoyMoves are pending (and, when capturing changes only,
  // if it differs from the last one posted). Returns true when it posted.
  // Called by the poll thread, or by a test for a test-driven driver.
  bool PollOnce();

 private:
  void PollLoop();

  std::unique_ptr<JoystickDriver> driver_;
  JoyMessagePoster& poster_;
  HWND hwnd_;
  std::chrono::milliseconds period_;
  bool changed_only_;
  std::optional<JoyPosition> last_posted_;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace win16
