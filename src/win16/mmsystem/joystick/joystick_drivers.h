// Which joystick driver a capture uses: the registration table and the
// THERMEON_JOYSTICK setting that picks from it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "win16/mmsystem/joystick/joystick_driver.h"

namespace win16 {

struct JoystickChoice {
  // THERMEON_JOYSTICK: "cpu", "sim", "scripted" (tests), "none", or else a
  // path: a sysfs temperature file (an hwmon temp<n>_input, a thermal zone's
  // temp) or a joystick device (a FIFO speaking its protocol works too).
  // Empty: the first joystick device, else the CPU sensor.
  std::string requested;
  // Where an empty request looks for js0, js1, ...
  std::filesystem::path device_dir = "/dev/input";
  // Where the CPU sensor looks for hwmon and thermal zones, and where a named
  // temperature file is looked for again once it has gone; THERMEON_SYSFS_ROOT.
  std::filesystem::path sysfs_root = "/sys";
};

JoystickChoice JoystickChoiceFromEnvironment();

// An opened driver for `choice`, or null with *why saying what is missing.
std::unique_ptr<JoystickDriver> JoystickOpenDriver(const JoystickChoice& choice, std::string* why);

}  // namespace win16
