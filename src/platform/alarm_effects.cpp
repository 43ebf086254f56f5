#include "platform/alarm_effects.h"

#include <cstdio>

#include "core/monitor_state.h"
#include "core/temperature_units.h"
#include "platform/cues.h"
#include "win16/mmsystem.h"
#include "win16/user/attention.h"
#include "win16/user/screen_reader.h"
#include "win16/windows.h"

namespace {

// The alarm's last look for a sound output found none. Said once, when it
// is first found missing; looked for again at every alert, so a sound
// output that comes back is heard at the next one.
bool sound_missing = false;

// Before each of an alert's words and sounds: a few milliseconds at most,
// as the sound service remembers its last try for a few seconds.
bool SoundMissing() {
  const bool missing = waveOutGetNumDevs() == 0;
  if (missing && !sound_missing) {
    std::fputs("thermeon: no sound output: the alarm is not heard; tried again at each alert\n",
               stderr);
  }
  sound_missing = missing;
  return missing;
}

// What an alert says: the level reached and the temperature, in the
// readout's unit, and that it cannot be heard.
struct AlertText {
  char summary[40];
  char body[160];
};

AlertText AlertTextFor(int level) {
  const int16_t reached = level == 2 ? Level2 : Level1;
  const char* unit = TemperatureUnit();
  AlertText text;
  std::snprintf(text.summary, sizeof text.summary, "Temperature at Level %d", level);
  // Temperature is what the alarm compared; in Celsius the readout's own.
  const int16_t reading = ShowCelsius == 1 ? ShownTemperature : Temperature;
  std::snprintf(text.body, sizeof text.body,
                "The processor is at %d %s, at or above Level %d (%d %s)%s.", reading, unit, level,
                ShownLevel(reached), unit, sound_missing ? ", and there is no sound output" : "");
  return text;
}

win16::AttentionUrgency UrgencyOf(int level) {
  return level == 2 ? win16::AttentionUrgency::kCritical : win16::AttentionUrgency::kNormal;
}

// What the desktop says for an alert when it will not bring the window
// forward.
void SetAlarmNotice(HWND hwnd, int level) {
  const AlertText text = AlertTextFor(level);
  win16::SetAttentionNotice(hwnd, text.summary, text.body, UrgencyOf(level));
}

// An alert that cannot be heard is shown on the desktop whatever becomes
// of the window: the notification stands in for the sound.
void ShowSilentAlert(HWND hwnd, int level) {
  const AlertText text = AlertTextFor(level);
  win16::ShowAttentionNotice(hwnd, text.summary, text.body, UrgencyOf(level));
}

}  // namespace

void ProgramAlarmEffects::PlayCue(int n) const {
  // Cue 1 is the Level 1 warning, cue 2 the Level 2 alarm.
  if (SoundMissing()) ShowSilentAlert(hwndMain_, n);
  ::PlayCue(n);
}

void ProgramAlarmEffects::MessageBeep(uint16_t type) const {
  if (SoundMissing()) ShowSilentAlert(hwndMain_, type == kAlarmBeepAlarm ? 2 : 1);
  ::MessageBeep(type);
}

void ProgramAlarmEffects::SetActiveWindow(int level) const {
  SetAlarmNotice(hwndMain_, level);
  ::SetActiveWindow(hwndMain_);
}

void ProgramAlarmEffects::AnnounceAlert(int level) const {
  SoundMissing();  // so the words say whether it is heard
  const AlertText text = AlertTextFor(level);
  win16::AnnounceAlert(hwndMain_, text.summary, text.body);
}
