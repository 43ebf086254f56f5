/*
 * Defines the shared state and gives it its start values during static initialisation. A static
 * initialiser in another source file may run earlier and would then read zeros.
 */
#include "core/monitor_state.h"

#include "core/calibration.h"

int16_t Level2;
int16_t Level1;
int16_t Normal;
int16_t Temperature;
int16_t ShownTemperature;
int16_t ShowCelsius;
int16_t PortReading;
double CalibrateA;
int16_t PortInterface;
int16_t DisableAlarm;
int16_t UseWaveFile;
int16_t AlertLow;
int16_t AlertHigh;
int16_t Continuous;
int16_t SentAlert;
int16_t UserAlertedLow;
int16_t UserAlertedHigh;

void ResetMonitorState() {
  // With both alert levels at 999 the Level 1 band is empty, and the start temperature of 1 fires
  // neither alert.
  Level2 = 999;
  Level1 = 999;
  Normal = 999;
  Temperature = 1;
  ShownTemperature = 1;
  ShowCelsius = 0;
  PortReading = 1;
  CalibrateA = kDefaultCalibrateA;
  PortInterface = 1;
  DisableAlarm = 0;
  UseWaveFile = 0;
  AlertLow = 1;
  AlertHigh = 1;
  Continuous = 0;
  SentAlert = 0;
  UserAlertedLow = 0;
  UserAlertedHigh = 0;
}

namespace {
// Static initialisation gives the start values without a call from WinMain.
const bool kStateInitialised = (ResetMonitorState(), true);
}  // namespace
