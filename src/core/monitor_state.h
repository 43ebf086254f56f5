// The monitor state: what every part of the program reads and writes between
// samples. Process-wide on purpose; the program is one window on one thread.
#pragma once

#include <cstdint>

extern int16_t Level2;            // alarm temperature, degrees Fahrenheit
extern int16_t Level1;            // warning temperature, degrees Fahrenheit
extern int16_t Normal;            // normal operating temperature, degrees F
extern int16_t Temperature;       // last temperature, whole degrees F
extern int16_t ShownTemperature;  // last temperature as the readout shows it, F or C
extern int16_t ShowCelsius;       // 1: the readout and the levels in degrees Celsius
extern int16_t PortReading;       // last port reading, 0..1023
extern double CalibrateA;         // port reading of the calibration plug
extern int16_t PortInterface;     // 1: joystick 1 is a port interface, so CalibrateA applies
extern int16_t DisableAlarm;      // nonzero: the alarm is switched off
extern int16_t UseWaveFile;       // 1: wave cues instead of beeps
extern int16_t AlertLow;          // 1: bring the window forward at Level 1
extern int16_t AlertHigh;         // 1: bring the window forward at Level 2
extern int16_t Continuous;        // 1: repeat the Level 2 alarm every sample
extern int16_t SentAlert;         // the Level 1 sound has been given
extern int16_t UserAlertedLow;    // the window was brought forward at Level 1
extern int16_t UserAlertedHigh;   // the Level 2 alarm has been given

// Puts every variable back to its value at program start; for tests and for
// a host that runs the monitor more than once in one process.
void ResetMonitorState();
