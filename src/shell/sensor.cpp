#include "shell/sensor.h"

#include "core/monitor_state.h"

JOYCAPS SensorCaps;

void LearnSensor() {
  SensorCaps = JOYCAPS{};
  PortInterface = 1;
  if (joyGetDevCaps(JOYSTICKID1, &SensorCaps, sizeof SensorCaps) != JOYERR_NOERROR) {
    SensorCaps = JOYCAPS{};
    return;
  }
  PortInterface = (SensorCaps.wCaps & JOYCAPS_PORTINTERFACE) != 0 ? 1 : 0;
}
