// Turns one joystick position report into a port reading, a resistance, a
// temperature and three readout digits. No drawing and no alarm here.
#pragma once

#include <cstdint>

// Constants of the thermistor model: Celsius = A * B^R * R^C, R in ohms.
inline constexpr double A = 1327.77941397;
inline constexpr double B = 0.99999436;
inline constexpr double C = -0.29618249;

// Digit value that stands for "no reading": outside 0..9, so the readout
// shows its out-of-range glyph in that cell.
inline constexpr int16_t kNoReadingDigit = -1;

// The port reading carried in the X position (low word of lParam): 0..1023.
int16_t GetPortValue(int32_t lParam);

// Sensor resistance in ohms for a port reading under the calibration in
// force (ConversionCalibration: CalibrateA for a port interface).
double CalcResistance(double Reading);

// Degrees Celsius for a resistance in ohms. A resistance of 0 or below, or a
// power that is not a finite number, gives 0.
double CalcTemperature(double Resistance);

// Degrees Fahrenheit for degrees Celsius, in the program's order: x 9, / 5, + 32.
double CelsiusToFahrenheit(double Celsius);

// Truncates toward zero through a 64-bit integer and keeps the low 16 bits,
// so values beyond the 16-bit range wrap (40000.9 becomes -25536).
int16_t TruncateTemperature(double Farenheit);

// Hundreds, tens and ones of a temperature, with signed division: -25 gives
// 0, -2, -5 and 1234 gives 12, 3, 4.
void SplitDigits(int16_t value, int16_t htovalue[3]);

// Turns one MM_JOY1MOVE's lParam into the port reading (PortReading), the
// temperature in whole degrees Fahrenheit (Temperature), the readout's
// temperature (ShownTemperature: in whole degrees Celsius, truncated toward
// zero, with ShowCelsius) and its three readout digits (htovalue); drawing and the alarm are the
// caller's. Returns false when the calibration leaves nothing to show (a CalibrateA of 0 on a port
// interface): PortReading is still taken, so the user can calibrate again, but Temperature keeps
// its value, every digit is kNoReadingDigit and the caller leaves the alarm alone.
bool ProcessSample(int32_t lParam, int16_t htovalue[3]);
