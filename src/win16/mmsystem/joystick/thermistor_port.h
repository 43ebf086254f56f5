// The port interface as the virtual drivers model it: a thermistor on the
// game port read under the default calibration (plug reading 500). Turns a
// temperature into the X position such a sensor would give.
#pragma once

#include "win16/types.h"

namespace win16 {

// Degrees Celsius the thermistor model gives for a port reading (0..1023)
// under the default calibration; 0 where the resistance is not positive.
double ThermistorCelsiusForReading(int reading);

// The X position whose port reading (X >> 6) shows `celsius` most closely.
// Beyond the readable range it gives the nearest end (readings 6 and 1023,
// about 276 and 11 degrees); a non-number gives the coldest end.
WORD ThermistorPositionForCelsius(double celsius);

}  // namespace win16
