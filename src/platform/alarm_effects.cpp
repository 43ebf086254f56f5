#include "platform/alarm_effects.h"

#include <cstdio>

#include "core/monitor_state.h"
#include "platform/cues.h"
#include "win16/user/attention.h"
#include "win16/user/screen_reader.h"
#include "win16/windows.h"

namespace {

// What an alert says: the level reached and the temperature, in the
// readout's unit.
struct AlertText {
  char summary[40];
  char body[100];
};

AlertText AlertTextFor(int level) {
  const int16_t reached = level == 2 ? Level2 : Level1;
  AlertText text;
  std::snprintf(text.summary, sizeof text.summary, "Temperature at Level %d", level);
  std::snprintf(text.body, sizeof text.body,
                "The processor is at %d \xC2\xB0"
                "F, at or above Level %d (%d \xC2\xB0"
                "F).",
                Temperature, level, reached);
  return text;
}

// What the desktop says for an alert when it will not bring the window
// forward.
void SetAlarmNotice(HWND hwnd, int level) {
  const AlertText text = AlertTextFor(level);
  win16::SetAttentionNotice(
      hwnd, text.summary, text.body,
      level == 2 ? win16::AttentionUrgency::kCritical : win16::AttentionUrgency::kNormal);
}

}  // namespace

void ProgramAlarmEffects::PlayCue(int n) const { ::PlayCue(n); }

void ProgramAlarmEffects::MessageBeep(uint16_t type) const { ::MessageBeep(type); }

void ProgramAlarmEffects::SetActiveWindow(int level) const {
  SetAlarmNotice(hwndMain_, level);
  ::SetActiveWindow(hwndMain_);
}

void ProgramAlarmEffects::AnnounceAlert(int level) const {
  const AlertText text = AlertTextFor(level);
  win16::AnnounceAlert(hwndMain_, text.summary, text.body);
}
