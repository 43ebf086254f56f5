// The unit the monitor shows its temperatures in, and whole-degree levels
// between the two scales. The settings file and the
// alarm keep levels in degrees Fahrenheit; a level given in degrees Celsius
// becomes the Fahrenheit level that fires by the time a Celsius readout
// shows it, and that level shows as the same Celsius number again.
#pragma once

#include <cstdint>

// The unit's symbol for the words that go with a number, "°F", or "°C"
// with ShowCelsius (UTF-8, static): the panel's legend.
const char* TemperatureUnit();

// The lowest whole Fahrenheit level at or below `millicelsius`: the readout
// reaches it no later than the temperature reaches `millicelsius`.
int FahrenheitLevelForMillicelsius(int64_t millicelsius);

// The Fahrenheit level for a whole Celsius level.
int FahrenheitLevelForCelsius(int celsius);

// The Celsius level a Fahrenheit level shows as: the smallest whole Celsius
// level that FahrenheitLevelForCelsius turns into it or above, so every
// Celsius level comes back as itself.
int CelsiusForFahrenheitLevel(int fahrenheit);

// A level (degrees Fahrenheit) in the unit the monitor shows, and a level
// given in that unit as the Fahrenheit level to keep.
int ShownLevel(int16_t fahrenheit);
int FahrenheitLevelForShown(int shown);
