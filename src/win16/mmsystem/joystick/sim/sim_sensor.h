// A simulated CPU sensor for trying the program without hardware: a
// temperature that wanders between about 30 and 80 degrees Celsius over a
// few minutes, reported through the thermistor port model. Chosen only on
// request, never as a fall-back.
#pragma once

#include <memory>

#include "win16/mmsystem/joystick/joystick_driver.h"

namespace win16 {

inline constexpr double kSimCoolestCelsius = 30.0;
inline constexpr double kSimHottestCelsius = 80.0;

// The simulated temperature `seconds` after capture started.
double SimCelsiusAt(double seconds);

std::unique_ptr<JoystickDriver> SimCreate();

}  // namespace win16
