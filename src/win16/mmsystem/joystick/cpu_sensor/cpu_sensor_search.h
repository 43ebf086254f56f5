// Finds the machine's CPU temperature input in sysfs: the chip by its `name`
// file and the input by its label (hwmon numbers change between boots), then
// a CPU thermal zone by its `type`. Reads; never writes or waits.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace win16 {

struct CpuSensorInput {
  std::filesystem::path file;  // holds the temperature in millidegrees Celsius
  std::string description;     // for messages, such as "k10temp Tctl"
};

// The best input under `sysfs_root` (normally /sys) whose value reads as a
// temperature right now, or nullopt when there is none.
std::optional<CpuSensorInput> CpuSensorFind(const std::filesystem::path& sysfs_root);

// Degrees Celsius held in a sysfs temperature file, or nullopt when it
// cannot be read or does not hold a whole number of millidegrees.
std::optional<double> CpuSensorReadCelsius(const std::filesystem::path& file);

}  // namespace win16
