#include "core/calibration.h"

#include <cstdint>

#include "core/monitor_state.h"

double ConversionCalibration() { return PortInterface == 1 ? CalibrateA : kDefaultCalibrateA; }

int TakeCalibrationReading() {
  CalibrateA = static_cast<double>(static_cast<int32_t>(PortReading));
  // Truncation toward zero; every reading 0..1023 is exact in a double.
  return static_cast<int>(CalibrateA);
}
