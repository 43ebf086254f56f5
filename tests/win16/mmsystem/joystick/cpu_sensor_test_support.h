// What the CPU sensor's tests ask of a driver's positions.
#pragma once

#include <optional>

#include "win16/mmsystem/joystick/joystick_driver.h"
#include "win16/mmsystem/joystick/joystick_test_support.h"
#include "win16/mmsystem/joystick/thermistor_port.h"

namespace joytest {

// Recognises a driver's reading by running the expected temperature through the same conversion to
// a port position and comparing x exactly, so there is no tolerance, and an empty position matches
// no temperature.
inline bool ShowsCelsius(const std::optional<win16::JoyPosition>& position, double celsius) {
  return position && position->x == win16::ThermistorPositionForCelsius(celsius);
}

inline std::optional<win16::JoyPosition> PollUntilCelsius(win16::JoystickDriver& driver,
                                                          double celsius) {
  return PollUntil(driver, [celsius](auto& p) { return ShowsCelsius(p, celsius); });
}

// The predicate receives the optional itself, so here an empty poll is the awaited result.
inline std::optional<win16::JoyPosition> PollUntilSilent(win16::JoystickDriver& driver) {
  return PollUntil(driver, [](auto& p) { return !p; });
}

}  // namespace joytest
