#include "shell/sensor.h"

#include <cstring>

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
  std::memcpy(szSensorName, SensorCaps.szPname, sizeof szSensorName);
}
