// Driver for the Linux joystick device (/dev/input/jsN) and for a FIFO that
// speaks its protocol. Survives the device vanishing and reopens it when it
// comes back.
#pragma once

#include <memory>
#include <string>

#include "win16/mmsystem/joystick/joystick_driver.h"

namespace win16 {

std::unique_ptr<JoystickDriver> LinuxJsCreate(const std::string& path);

}  // namespace win16
