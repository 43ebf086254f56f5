/*
 * Clears the alert flags held in the monitor state once the temperature has dropped far enough.
 * Then, unless the alarm is disabled, fires the alert for the band the temperature lies in and
 * sets flags that hold back repeats on later samples.
 */
#include "core/alarm.h"

#include "core/monitor_state.h"

namespace {

// An alert re-arms once the temperature is below 98 % of its level. The test
// is made in floating point, as the levels may be negative.
constexpr double kRearmFraction = 0.02;

// At level 100, 97 re-arms and 99 does not, so jitter just around the level gives one alert.
bool BelowRearmPoint(int16_t temperature, int16_t level) {
  return temperature < level - level * kRearmFraction;
}

void GiveLevel1Warning(const AlarmEffects& effects) {
  if (UseWaveFile == 1) {
    effects.PlayCue(1);
  } else {
    effects.MessageBeep(kAlarmBeepWarning);
  }
}

void GiveLevel2Alarm(const AlarmEffects& effects) {
  if (UseWaveFile == 1) {
    effects.PlayCue(2);
  } else {
    effects.MessageBeep(kAlarmBeepAlarm);
  }
}

}  // namespace

void CheckAlarms(const AlarmEffects& effects) {
  const int16_t t = Temperature;

  if (BelowRearmPoint(t, Level1)) {
    SentAlert = 0;
    UserAlertedLow = 0;
  }
  if (BelowRearmPoint(t, Level2)) UserAlertedHigh = 0;

  if (DisableAlarm != 0) return;

  if (t >= Level1 && t < Level2) {
    if (SentAlert == 0) {
      effects.AnnounceAlert(1);
      GiveLevel1Warning(effects);
      SentAlert = 1;
    }
    if (AlertLow == 1 && UserAlertedLow == 0) {
      effects.SetActiveWindow(1);
      UserAlertedLow = 1;
    }
  }

  // UserAlertedHigh must be tested for the announcement before it is set; with Continuous, sound
  // and window activation repeat.
  if (t >= Level2 && (Continuous == 1 || UserAlertedHigh == 0)) {
    if (UserAlertedHigh == 0) effects.AnnounceAlert(2);
    GiveLevel2Alarm(effects);
    UserAlertedHigh = 1;
    if (AlertHigh == 1) effects.SetActiveWindow(2);
  }
}
