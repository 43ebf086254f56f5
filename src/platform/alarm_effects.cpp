#include "platform/alarm_effects.h"

#include "platform/cues.h"
#include "win16/windows.h"

void ProgramAlarmEffects::PlayCue(int n) const { ::PlayCue(n); }

void ProgramAlarmEffects::MessageBeep(uint16_t type) const { ::MessageBeep(type); }

void ProgramAlarmEffects::SetActiveWindow() const { ::SetActiveWindow(hwndMain_); }
