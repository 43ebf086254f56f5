/*
 * Queries joystick 1 once and keeps the answer in SensorCaps, from which alarm levels can later be
 * taken. LearnSensor must therefore run before TakeLevelsFromSensor.
 */
#include "shell/sensor.h"

#include <cstring>

#include "core/chip_levels.h"
#include "core/monitor_state.h"
#include "display/panel_description.h"

JOYCAPS SensorCaps;

void LearnSensor() {
  SensorCaps = JOYCAPS{};
  PortInterface = 1;
  if (joyGetDevCaps(JOYSTICKID1, &SensorCaps, sizeof SensorCaps) != JOYERR_NOERROR) {
    SensorCaps = JOYCAPS{};
  } else {
    PortInterface = (SensorCaps.wCaps & JOYCAPS_PORTINTERFACE) != 0 ? 1 : 0;
  }
  // Reads the destination's full size, so szPname must be at least that long.
  std::memcpy(szSensorName, SensorCaps.szPname, sizeof szSensorName);
}

void TakeLevelsFromSensor() {
  if (PortInterface == 1) return;
  // A limit without its capability bit stays empty, so a zeroed field never passes for a reading.
  std::optional<int32_t> max, critical;
  if ((SensorCaps.wCaps & JOYCAPS_TEMPMAX) != 0) max = SensorCaps.lTempMax;
  if ((SensorCaps.wCaps & JOYCAPS_TEMPCRITICAL) != 0) critical = SensorCaps.lTempCritical;
  const std::optional<AlarmLevels> levels = LevelsFromChipLimits(max, critical);
  if (!levels) return;  // no limits known: the alarm waits for the user's levels
  Level2 = levels->level2;
  Level1 = levels->level1;
  Normal = levels->normal;
}
