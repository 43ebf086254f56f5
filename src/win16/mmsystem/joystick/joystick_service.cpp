// Implements joySetCapture, joyReleaseCapture and joyGetDevCaps. One capture
// at a time, as there is one joystick 1.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "win16/hot.h"
#include "win16/mmsystem/joystick/joystick.h"
#include "win16/mmsystem/joystick/joystick_capture.h"
#include "win16/mmsystem/joystick/joystick_drivers.h"
#include "win16/user/loop/message_queue.h"
#include "win16/user/user.h"

namespace win16 {
namespace {

class JoystickQueuePoster final : public JoyMessagePoster {
 public:
  WIN16_HOT void PostLatest(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int cap) override {
    PostLatestMessage(hwnd, msg, wParam, lParam, cap);
  }
};

JoystickQueuePoster g_joystick_poster;
std::mutex g_joystick_mutex;                          // guards what follows
std::unique_ptr<JoystickCapture> g_joystick_capture;  // joystick 1's capture, if any
JoystickFacts g_joystick_facts;                       // what the capture reads

// A program that ends with joystick 1 still captured must not leave the poll
// timer posting into a queue that static destruction has already taken
// down. Registered once the queue exists, this runs before the queue goes.
void JoystickReleaseAtExit() { joyReleaseCapture(JOYSTICKID1); }

void JoystickEnsureReleaseAtExit() {
  static const bool registered = [] {
    PendingMessageCount(nullptr, MM_JOY1MOVE);  // brings the queue into being first
    return std::atexit(JoystickReleaseAtExit) == 0;
  }();
  (void)registered;
}

LONG JoystickMillidegrees(double celsius) { return static_cast<LONG>(std::lround(celsius * 1000)); }

}  // namespace

}  // namespace win16

UINT joySetCapture(HWND hwnd, UINT uJoyID, UINT uPeriod, BOOL fChanged) {
  using namespace win16;
  if (uJoyID != JOYSTICKID1 || !IsWindow(hwnd)) return JOYERR_PARMS;
  std::lock_guard lock(g_joystick_mutex);
  if (g_joystick_capture) return JOYERR_NOCANDO;
  std::string why;
  std::unique_ptr<JoystickDriver> driver =
      JoystickOpenDriver(JoystickChoiceFromEnvironment(), &why);
  if (!driver) {
    std::fprintf(stderr, "thermeon: %s\n", why.c_str());
    return JOYERR_UNPLUGGED;
  }
  std::chrono::milliseconds period =
      std::max(std::chrono::milliseconds(uPeriod), kShortestJoyPeriod);
  JoystickEnsureReleaseAtExit();
  g_joystick_facts = driver->Facts();
  g_joystick_capture = std::make_unique<JoystickCapture>(std::move(driver), g_joystick_poster, hwnd,
                                                         period, fChanged != FALSE);
  // The poll timer ticks on the application's GUI thread alone.
  if (!g_joystick_capture->Start()) {
    g_joystick_capture.reset();
    return JOYERR_NOCANDO;
  }
  return JOYERR_NOERROR;
}

UINT joyReleaseCapture(UINT uJoyID) {
  using namespace win16;
  if (uJoyID != JOYSTICKID1) return JOYERR_PARMS;
  std::unique_ptr<JoystickCapture> released;
  {
    std::lock_guard lock(g_joystick_mutex);
    released = std::move(g_joystick_capture);
  }
  released.reset();  // stops the polls and closes the driver, outside the lock
  return JOYERR_NOERROR;
}

UINT joyGetDevCaps(UINT uJoyID, JOYCAPS* lpCaps, UINT cbCaps) {
  using namespace win16;
  if (uJoyID != JOYSTICKID1 || lpCaps == nullptr || cbCaps != sizeof(JOYCAPS)) return JOYERR_PARMS;
  std::lock_guard lock(g_joystick_mutex);
  if (!g_joystick_capture) return JOYERR_UNPLUGGED;
  *lpCaps = JOYCAPS{};
  // Words too long for the record are cut; the start line has them whole.
  const std::string& words = g_joystick_facts.words;
  std::memcpy(lpCaps->szPname, words.data(), std::min(words.size(), sizeof lpCaps->szPname - 1));
  if (g_joystick_facts.port_interface) lpCaps->wCaps |= JOYCAPS_PORTINTERFACE;
  if (g_joystick_facts.max_celsius) {
    lpCaps->wCaps |= JOYCAPS_TEMPMAX;
    lpCaps->lTempMax = JoystickMillidegrees(*g_joystick_facts.max_celsius);
  }
  if (g_joystick_facts.critical_celsius) {
    lpCaps->wCaps |= JOYCAPS_TEMPCRITICAL;
    lpCaps->lTempCritical = JoystickMillidegrees(*g_joystick_facts.critical_celsius);
  }
  return JOYERR_NOERROR;
}
