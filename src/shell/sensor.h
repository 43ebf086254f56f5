// What joystick 1 is, as the joystick service tells it once it is captured:
// a port interface (which calibration fits) or a sensor read directly, the
// words naming it, and its chip's own limits.
#pragma once

#include "win16/mmsystem.h"

// What the joystick service said of joystick 1; all zero when the capture
// failed, and no words.
extern JOYCAPS SensorCaps;

// Asks the joystick service what stands behind joystick 1 and sets
// PortInterface and the panel's sensor words (szSensorName) from it. Without a capture nothing can
// be asked, and the monitor goes on as for the port interface it was made for.
void LearnSensor();

// On a sensor read directly whose chip publishes its limits, puts the
// levels in force at the chip's own (LevelsFromChipLimits). For a settings
// file without levels of its own; a port interface keeps the defaults.
void TakeLevelsFromSensor();
