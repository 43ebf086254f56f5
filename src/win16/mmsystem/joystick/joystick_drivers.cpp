// The registration table: the one place that knows every driver, and the
// only one in the service with conditional compilation.
#include "win16/mmsystem/joystick/joystick_drivers.h"

#include <cstdio>
#include <cstdlib>

#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"
#include "win16/mmsystem/joystick/sim/sim_sensor.h"
#if defined(__linux__)
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_driver.h"
#include "win16/mmsystem/joystick/cpu_sensor/cpu_sensor_input.h"
#include "win16/mmsystem/joystick/linux_js/linux_js_driver.h"
#endif

namespace win16 {

namespace {

// Device numbers an empty request tries, js0 upwards.
constexpr int kJoystickDevicesToTry = 16;

using JoystickOpener = std::unique_ptr<JoystickDriver> (*)(const JoystickChoice&, std::string*);

struct JoystickBootstrap {
  const char* name;  // the THERMEON_JOYSTICK value; null: any other value, a path
  bool automatic;    // tried, in table order, when THERMEON_JOYSTICK is empty
  JoystickOpener open;
};

std::unique_ptr<JoystickDriver> JoystickOpened(std::unique_ptr<JoystickDriver> driver,
                                               std::string* why) {
  if (!driver->Open(why)) return nullptr;
  return driver;
}

#if defined(__linux__)
// A path names a sysfs temperature file by its name (temp<n>_input, temp),
// a joystick device or FIFO otherwise; a regular file is neither.
std::unique_ptr<JoystickDriver> JoystickOpenPath(const JoystickChoice& choice, std::string* why) {
  const std::filesystem::path path = choice.requested;
  if (CpuSensorIsTemperatureFileName(path)) {
    return JoystickOpened(CpuSensorCreateForFile(choice.sysfs_root, path), why);
  }
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) {
    *why = choice.requested +
           " is not a joystick device or a sysfs temperature file (an hwmon temp<n>_input or a "
           "thermal zone's temp)";
    return nullptr;
  }
  return JoystickOpened(LinuxJsCreate(choice.requested), why);
}

std::unique_ptr<JoystickDriver> JoystickOpenDevice(const JoystickChoice& choice, std::string* why) {
  if (!choice.requested.empty()) return JoystickOpenPath(choice, why);
  for (int i = 0; i < kJoystickDevicesToTry; ++i) {
    std::filesystem::path path = choice.device_dir / ("js" + std::to_string(i));
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    // The driver says which it opened: a stick may be no thermistor.
    if (auto driver = JoystickOpened(LinuxJsCreate(path), why)) return driver;
    // A device that is there but will not open (permissions, most often)
    // is worth a word before the search moves on to something else.
    std::fprintf(stderr, "thermeon: %s; trying the next sensor\n", why->c_str());
  }
  return nullptr;
}

std::unique_ptr<JoystickDriver> JoystickOpenCpuSensor(const JoystickChoice& choice,
                                                      std::string* why) {
  return JoystickOpened(CpuSensorCreate(choice.sysfs_root), why);
}
#endif

std::unique_ptr<JoystickDriver> JoystickOpenSim(const JoystickChoice&, std::string* why) {
  return JoystickOpened(SimCreate(), why);
}

std::unique_ptr<JoystickDriver> JoystickOpenScripted(const JoystickChoice&, std::string* why) {
  return JoystickOpened(ScriptedJoystickCreate(), why);
}

std::unique_ptr<JoystickDriver> JoystickOpenNone(const JoystickChoice&, std::string* why) {
  *why = "THERMEON_JOYSTICK is none: no sensor";
  return nullptr;
}

// Joystick devices come before the CPU sensor when nothing is requested: a
// real thermistor on the game port beats the processor's own sensor.
const JoystickBootstrap kJoystickDrivers[] = {
#if defined(__linux__)
    {nullptr, true, JoystickOpenDevice}, {"cpu", true, JoystickOpenCpuSensor},
#endif
    {"sim", false, JoystickOpenSim},     {"scripted", false, JoystickOpenScripted},
    {"none", false, JoystickOpenNone},
};

std::unique_ptr<JoystickDriver> JoystickOpenFirstAvailable(const JoystickChoice& choice,
                                                           std::string* why) {
  for (const JoystickBootstrap& entry : kJoystickDrivers) {
    if (!entry.automatic) continue;
    std::string ignored;  // an absent candidate is no news; the summary below is
    if (auto driver = entry.open(choice, &ignored)) return driver;
  }
  *why = "no joystick device in " + choice.device_dir.string() +
         " and no CPU temperature sensor under " + choice.sysfs_root.string() +
         "; set THERMEON_JOYSTICK to a device path, a sysfs temperature file, cpu or sim";
  return nullptr;
}

}  // namespace

JoystickChoice JoystickChoiceFromEnvironment() {
  JoystickChoice choice;
  if (const char* requested = std::getenv("THERMEON_JOYSTICK")) choice.requested = requested;
  if (const char* root = std::getenv("THERMEON_SYSFS_ROOT"); root && *root)
    choice.sysfs_root = root;
  return choice;
}

std::unique_ptr<JoystickDriver> JoystickOpenDriver(const JoystickChoice& choice, std::string* why) {
  if (choice.requested.empty()) return JoystickOpenFirstAvailable(choice, why);
  const JoystickBootstrap* device_path = nullptr;
  for (const JoystickBootstrap& entry : kJoystickDrivers) {
    if (entry.name == nullptr) {
      device_path = &entry;
    } else if (choice.requested == entry.name) {
      return entry.open(choice, why);
    }
  }
  if (device_path) return device_path->open(choice, why);
  *why = "THERMEON_JOYSTICK=" + choice.requested + " names no joystick driver";
  return nullptr;
}

}  // namespace win16
