// The virtual port interface on the machine's own CPU sensor: reports the X
// position a thermistor at the sensor's temperature would give under the
// default calibration. Says on stderr, once it has opened, which sensor it
// reads and from which file; follows the sensor when its device leaves and
// comes back.
#pragma once

#include <filesystem>
#include <memory>

#include "win16/mmsystem/joystick/joystick_driver.h"

namespace win16 {

// The best processor sensor under `sysfs_root` (normally /sys; tests give a
// fixture tree), found again there when it has gone.
std::unique_ptr<JoystickDriver> CpuSensorCreate(const std::filesystem::path& sysfs_root);

// The sysfs temperature file a user named; when its device has gone, the
// same chip and label (or zone type) is looked for under `sysfs_root`.
std::unique_ptr<JoystickDriver> CpuSensorCreateForFile(const std::filesystem::path& sysfs_root,
                                                       const std::filesystem::path& file);

}  // namespace win16
