// The two-level alarm: after each sample, decides from Temperature, the
// levels and the flags whether to give the Level 1 warning, the Level 2
// alarm, and whether to bring the main window forward. It makes no platform
// call itself; the effects go through AlarmEffects.
#pragma once

#include <cstdint>

// Beep types handed to AlarmEffects::MessageBeep (the system's alert sounds).
inline constexpr uint16_t kAlarmBeepWarning = 0x0030;  // MB_ICONEXCLAMATION
inline constexpr uint16_t kAlarmBeepAlarm = 0x0010;    // MB_ICONHAND

// What the alarm can do to the world. The program's implementation plays the
// wave cues, beeps and activates the main window; tests record the calls.
class AlarmEffects {
 public:
  virtual ~AlarmEffects() = default;
  // Plays wave cue n (1 warning, 2 alarm) synchronously.
  virtual void PlayCue(int n) const = 0;
  // Gives the system's alert sound of the given type without blocking.
  virtual void MessageBeep(uint16_t type) const = 0;
  // Brings the main window to the front for the alert of `level` (1 the
  // warning, 2 the alarm), so the desktop can be told why.
  virtual void SetActiveWindow(int level) const = 0;
  // Tells screen readers that the alert of `level` has begun. Called before
  // its sound, and once per alert: a continuous alarm repeats its sound at
  // every sample but is announced when it begins.
  virtual void AnnounceAlert(int level) const = 0;
};

// Re-arms and fires the alerts for the current Temperature. Re-arming runs
// even while DisableAlarm is set, so the flags follow a falling temperature.
void CheckAlarms(const AlarmEffects& effects);
