#include "core/sample.h"

#include <cmath>

#include "core/calibration.h"
#include "core/monitor_state.h"

int16_t GetPortValue(int32_t lParam) {
  const uint16_t x = static_cast<uint16_t>(static_cast<uint32_t>(lParam) & 0xFFFFu);
  return static_cast<int16_t>(x >> 6);
}

double CalcResistance(double Reading) {
  const double q = ConversionCalibration() / 100000;
  const double r = 1 / q;
  return r * Reading - 1000;
}

double CalcTemperature(double Resistance) {
  // The original arithmetic library gave 0 for pow of a non-positive base
  // with this exponent; glibc gives NaN or infinity, so we say 0 ourselves.
  if (!(Resistance > 0)) return 0;
  const double base_term = std::pow(B, Resistance);
  const double power_term = std::pow(Resistance, C);
  if (!std::isfinite(base_term) || !std::isfinite(power_term)) return 0;
  const double t = A * base_term;
  return t * power_term;
}

double CelsiusToFahrenheit(double Celsius) { return Celsius * 9 / 5 + 32; }

int16_t TruncateTemperature(double Farenheit) {
  // Converting a double outside the 64-bit range is undefined behaviour;
  // such values cannot come from the model, but saturate rather than trap.
  constexpr double kLimit = 9223372036854775807.0;
  int64_t whole;
  if (std::isnan(Farenheit)) {
    whole = 0;
  } else if (Farenheit >= kLimit) {
    whole = INT64_MAX;
  } else if (Farenheit <= -kLimit) {
    whole = INT64_MIN;
  } else {
    whole = static_cast<int64_t>(Farenheit);
  }
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(whole) & 0xFFFFu));
}

void SplitDigits(int16_t value, int16_t htovalue[3]) {
  htovalue[0] = static_cast<int16_t>(value / 100);
  htovalue[1] = static_cast<int16_t>(value / 10 - htovalue[0] * 10);
  htovalue[2] = static_cast<int16_t>(value - htovalue[0] * 100 - htovalue[1] * 10);
}

bool ProcessSample(int32_t lParam, int16_t htovalue[3]) {
  PortReading = GetPortValue(lParam);
  const double calibration = ConversionCalibration();
  if (calibration == 0) {
    htovalue[0] = htovalue[1] = htovalue[2] = kNoReadingDigit;
    return false;
  }
  // A steady sensor sends the same reading poll after poll, and under the
  // same calibration it is the same temperature as last time: working it
  // out again would only bring the arithmetic library back into the cache.
  static int16_t last_reading = -1;  // no reading converted yet
  static double last_calibration = 0;
  static int16_t last_temperature = 0;
  static int16_t last_celsius = 0;
  if (PortReading != last_reading || calibration != last_calibration) {
    const double Resistance = CalcResistance(PortReading);
    const double Celsius = CalcTemperature(Resistance);
    const double Farenheit = CelsiusToFahrenheit(Celsius);
    last_temperature = TruncateTemperature(Farenheit);
    // Whole degrees the same way as Fahrenheit: toward zero.
    last_celsius = TruncateTemperature(Celsius);
    last_reading = PortReading;
    last_calibration = calibration;
  }
  Temperature = last_temperature;
  ShownTemperature = ShowCelsius == 1 ? last_celsius : last_temperature;
  SplitDigits(ShownTemperature, htovalue);
  return true;
}
