// The interface every joystick driver implements, and the position it
// reports. Internal to the joystick service; the program never sees it.
#pragma once

#include <optional>
#include <string>

#include "win16/types.h"

namespace win16 {

// One report of joystick 1, on the scale MM_JOY1MOVE carries.
struct JoyPosition {
  WORD x = 0x8000;   // 0..65535, rising with the sensor's resistance
  WORD y = 0x8000;   // 0..65535; centred when the source has no Y axis
  WORD buttons = 0;  // bit n set while button n+1 is down (buttons 1..4)

  bool operator==(const JoyPosition&) const = default;
};

// What stands behind joystick 1, as joyGetDevCaps tells the program.
struct JoystickFacts {
  // What is read, in the words the start line on stderr uses:
  // "joystick device /dev/input/js0", "the simulated sensor".
  std::string words;
  // The positions come from a thermistor on a port interface, whose
  // calibration plug fits the conversion. A sensor read directly reports
  // positions under the default calibration, and calibrating it spoils them.
  bool port_interface = false;
  // The sensor's own limits in degrees Celsius, where its chip has them:
  // the temperature it should stay below, and the one it must never reach.
  std::optional<double> max_celsius;
  std::optional<double> critical_celsius;
};

// A source of positions for one capture. The capture creates it, calls Open
// once (which says on stderr, in one line, what it reads), then Poll at every tick of its poll
// timer (a Qt timer on the GUI thread), and destroys it once the timer has stopped; all on the GUI
// thread. A driver owns whatever threads it starts and joins them in its
// destructor, but for one still waiting on a source that does not answer,
// which it leaves to end on its own.
class JoystickDriver {
 public:
  virtual ~JoystickDriver() = default;

  // Connects to the source. On failure returns false and sets *why to one
  // line for the user saying what is wrong; the driver is then destroyed
  // without a single Poll. Runs on the capturing (GUI) thread, so it may
  // look at the source but must not wait for it.
  virtual bool Open(std::string* why) = 0;

  // The newest position the source has given, or nullopt while none is
  // known (nothing read yet, the source gone). Runs at every tick on the GUI
  // thread and must return at once: it may read a source that answers at
  // once, but must hand one that waits to a thread of its own, and never
  // touch the message queue. A position must come from the source, never be made
  // up.
  virtual std::optional<JoyPosition> Poll() = 0;

  // What the source is. Asked once, on the GUI thread, after Open succeeded
  // and before the first Poll; must not wait for the source.
  virtual JoystickFacts Facts() const = 0;
};

}  // namespace win16
