// The alarm's effects in the running program: wave cues, the system's
// beeps and bringing the main window forward, with a word to the desktop
// about why, and the same words to screen readers as an alert begins. An
// alert with no sound output to be heard on is said on stderr once, and
// shown as a desktop notification that says so.
#pragma once

#include "core/alarm.h"
#include "win16/types.h"

class ProgramAlarmEffects : public AlarmEffects {
 public:
  explicit ProgramAlarmEffects(HWND hwndMain) : hwndMain_(hwndMain) {}
  void PlayCue(int n) const override;
  void MessageBeep(uint16_t type) const override;
  void SetActiveWindow(int level) const override;
  void AnnounceAlert(int level) const override;

 private:
  HWND hwndMain_;  // the window an alert brings forward
};
