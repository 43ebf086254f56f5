// The calibration reading: the port reading the calibration plug gives
// becomes the divisor of the resistance formula, so that from then on that
// reading stands for 99 000 ohms. No dialog and no settings file here.
#pragma once

// The calibration every sensor read directly reports under, and the one
// the program starts with: the plug's reading of a typical port interface.
inline constexpr double kDefaultCalibrateA = 500.0;

// The calibration samples are converted with: CalibrateA for a port
// interface; for a sensor read directly (the processor's, a temperature
// file, the simulated one), which reports positions under the default
// calibration, the default, whatever CalibrateA holds.
double ConversionCalibration();

// Takes the last processed sample's PortReading as CalibrateA and gives the
// whole number to store for it (the reading itself). The reading is not
// checked: before any sample it is the start value 1.
int TakeCalibrationReading();
