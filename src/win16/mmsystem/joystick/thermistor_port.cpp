// The model is Celsius = A * B^R * R^C with R = reading * 100000 / 500 - 1000
// ohms, the same arithmetic and constants the monitor applies to each
// sample, so the position found here shows the temperature it stands for.
#include "win16/mmsystem/joystick/thermistor_port.h"

#include <cmath>

namespace win16 {

namespace {

constexpr double kThermistorA = 1327.77941397;
constexpr double kThermistorB = 0.99999436;
constexpr double kThermistorC = -0.29618249;
constexpr double kDefaultCalibration = 500.0;

// Readings 0..5 mean no positive resistance; 6 is the hottest real reading.
constexpr int kHottestReading = 6;
constexpr int kColdestReading = 1023;
constexpr int kReadingShift = 6;  // reading = X >> 6

}  // namespace

double ThermistorCelsiusForReading(int reading) {
  double q = kDefaultCalibration / 100000;
  double r = 1 / q;
  double resistance = r * reading - 1000;
  if (resistance <= 0) return 0;
  double celsius =
      kThermistorA * std::pow(kThermistorB, resistance) * std::pow(resistance, kThermistorC);
  return std::isfinite(celsius) ? celsius : 0;
}

WORD ThermistorPositionForCelsius(double celsius) {
  // Temperature falls as the reading rises: find the first reading at or
  // below `celsius`, then take it or its hotter neighbour, whichever is
  // closer.
  int lo = kHottestReading;
  int hi = kColdestReading;
  if (std::isnan(celsius)) lo = hi;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (ThermistorCelsiusForReading(mid) > celsius) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  int reading = lo;
  if (reading > kHottestReading && std::fabs(ThermistorCelsiusForReading(reading - 1) - celsius) <
                                       std::fabs(ThermistorCelsiusForReading(reading) - celsius)) {
    --reading;
  }
  // The middle of the reading's span of X positions.
  return static_cast<WORD>((reading << kReadingShift) + (1 << (kReadingShift - 1)));
}

}  // namespace win16
