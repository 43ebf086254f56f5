// Driver for the Linux joystick device (/dev/input/jsN) and for a FIFO that
// speaks its protocol. Survives the device vanishing and reopens it when it
// comes back.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "win16/mmsystem/joystick/joystick_driver.h"

namespace win16 {

// While the device is gone, reopen attempts come at most this often: an
// unplugged stick or an absent FIFO writer costs a few system calls a second.
inline constexpr std::chrono::milliseconds kLinuxJsReopenInterval{250};

std::unique_ptr<JoystickDriver> LinuxJsCreate(const std::string& path);

}  // namespace win16
