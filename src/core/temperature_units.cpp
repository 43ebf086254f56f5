/*
 * Converts levels in integer arithmetic, rounding down to Fahrenheit and up to Celsius, so a whole
 * Celsius level survives the round trip: 37 is kept as 98, and 98 shows as 37.
 */
#include "core/temperature_units.h"

#include "core/monitor_state.h"

namespace {

// Division rounding toward minus and plus infinity, for negative levels too.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
// Negating before and after turns floor into ceiling: for 330 / 9, -330 floors to -37, giving 37.
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

}  // namespace

int FahrenheitLevelForMillicelsius(int64_t millicelsius) {
  // F = C * 9 / 5 + 32, in thousandths: (9 mC + 160000) / 5000.
  return static_cast<int>(FloorDiv(9 * millicelsius + 160000, 5000));
}

int FahrenheitLevelForCelsius(int celsius) {
  return FahrenheitLevelForMillicelsius(static_cast<int64_t>(celsius) * 1000);
}

int CelsiusForFahrenheitLevel(int fahrenheit) {
  return static_cast<int>(CeilDiv((static_cast<int64_t>(fahrenheit) - 32) * 5, 9));
}

const char* TemperatureUnit() { return ShowCelsius == 1 ? "\u00B0C" : "\u00B0F"; }

int ShownLevel(int16_t fahrenheit) {
  return ShowCelsius == 1 ? CelsiusForFahrenheitLevel(fahrenheit) : fahrenheit;
}

int FahrenheitLevelForShown(int shown) {
  return ShowCelsius == 1 ? FahrenheitLevelForCelsius(shown) : shown;
}
