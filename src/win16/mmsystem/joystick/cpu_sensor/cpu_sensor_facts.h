// What the processor's sensor is, for joyGetDevCaps: the words naming what
// is read, and the limits its chip publishes (hwmon temp<n>_max, _crit and
// _emergency; a thermal zone's passive, hot and critical trip points).
// Reads a few short attributes once, when the sensor has been chosen.
#pragma once

#include <optional>

#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_input.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_search.h"
#include "win16/mmsystem/joystick/joystick_driver.h"

namespace win16 {

// One input's limits in degrees Celsius. A limit that is missing, holds no
// number, or is not above 0 (some chips give 0 for a limit never set) is
// left out.
struct CpuSensorLimits {
  std::optional<double> max;       // temp<n>_max; a zone's lowest passive trip point
  std::optional<double> critical;  // temp<n>_crit, else _emergency; a zone's critical, else hot
};
CpuSensorLimits CpuSensorReadLimits(const CpuSensorInput& input);

// The choice as the program is told it: never a port interface; its words
// "coretemp Package id 0, /sys/class/hwmon/hwmon3/temp1_input"; the lowest
// limits among its inputs, since the hottest input is the one shown.
JoystickFacts CpuSensorFacts(const CpuSensorChoice& choice);

}  // namespace win16
