// The calibration reading: the port reading the calibration plug gives
// becomes the divisor of the resistance formula, so that from then on that
// reading stands for 99 000 ohms. No dialog and no settings file here.
#pragma once

// Takes the last processed sample's PortReading as CalibrateA and gives the
// whole number to store for it (the reading itself). The reading is not
// checked: before any sample it is the start value 1.
int TakeCalibrationReading();
