// The virtual port interface on the machine's own CPU sensor: reports the X
// position a thermistor at the sensor's temperature would give under the
// default calibration.
#pragma once

#include <filesystem>
#include <memory>

#include "win16/mmsystem/joystick/joystick_driver.h"

namespace win16 {

// `sysfs_root` is normally /sys; tests give a fixture tree.
std::unique_ptr<JoystickDriver> CpuSensorCreate(const std::filesystem::path& sysfs_root);

}  // namespace win16
